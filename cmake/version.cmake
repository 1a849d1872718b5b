# SPDX-License-Identifier: MIT
# The version and the day it was released, here alone: the project, the manual page, the .pc
# file, the CMake package and the source tarball (export-source.sh runs this) are made of them.
set(CLOCKDRIFT_VERSION 1.2.0)
set(CLOCKDRIFT_DATE 2027-01-03)
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${CLOCKDRIFT_VERSION} ${CLOCKDRIFT_DATE}")
endif()
