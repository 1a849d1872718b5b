# SPDX-License-Identifier: MIT
# The parent project's install, into a folder of its own below BUILD, installs nothing.
set(tree ${BUILD}/installed)
file(REMOVE_RECURSE ${tree})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${tree} RESULT_VARIABLE status)
file(GLOB_RECURSE installed LIST_DIRECTORIES true ${tree}/*)
if(NOT status EQUAL 0 OR installed)
    message(FATAL_ERROR "The parent project's install (status ${status}) installed: ${installed}")
endif()
