# SPDX-License-Identifier: MIT
# What make install puts where, in the three components the Debian packages split: the
# program, its page, and the library with its CMake package and pkg-config module.
include(CMakePackageConfigHelpers)
# CMake makes an install's folders under the installer's umask (under 077, root's alone): each
# component makes those it lacks itself, everyone's to read.
function(clockdrift_install_folders component)
    install(CODE "foreach(folder ${ARGN})
        set(path \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${folder}\")
        set(missing)
        while(NOT EXISTS \"\${path}\")
            list(PREPEND missing \"\${path}\")
            get_filename_component(path \"\${path}\" DIRECTORY)
        endwhile()
        foreach(made IN LISTS missing)
            file(MAKE_DIRECTORY \"\${made}\")
            file(CHMOD \"\${made}\" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
                 GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
        endforeach()
    endforeach()" COMPONENT ${component})
endfunction()

if(CLOCKDRIFT_BUILD_PROGRAM)
    clockdrift_install_folders(program ${CMAKE_INSTALL_BINDIR})
    clockdrift_install_folders(man ${CMAKE_INSTALL_MANDIR}/man1)
    install(TARGETS clockdrift RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
    install(FILES ${PROJECT_BINARY_DIR}/man/clockdrift.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
            COMPONENT man)
endif()
set(clockdrift_cmakedir ${CMAKE_INSTALL_LIBDIR}/cmake/clockdrift)
clockdrift_install_folders(dev ${CMAKE_INSTALL_LIBDIR}/pkgconfig ${clockdrift_cmakedir}
                           ${CMAKE_INSTALL_INCLUDEDIR}/clockdrift/digits)
install(TARGETS digits EXPORT clockdriftTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
install(FILES digits/digit_string.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/clockdrift/digits
        COMPONENT dev)

install(EXPORT clockdriftTargets NAMESPACE clockdrift:: DESTINATION ${clockdrift_cmakedir}
        COMPONENT dev)
configure_package_config_file(cmake/clockdriftConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/clockdriftConfig.cmake
                              INSTALL_DESTINATION ${clockdrift_cmakedir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/clockdriftConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/clockdriftConfig.cmake
        ${PROJECT_BINARY_DIR}/clockdriftConfigVersion.cmake DESTINATION ${clockdrift_cmakedir}
        COMPONENT dev)
# The .pc file finds its tree from where it lies, installed with another --prefix or moved;
# under /usr it names /usr, for pkg-config leaves system folders out only when named plainly.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(pc_prefix /usr)
else()
    file(RELATIVE_PATH pc_up ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
    string(REGEX REPLACE "/$" "" pc_up "${pc_up}")
    set(pc_prefix "\${pcfiledir}/${pc_up}")
endif()
configure_file(cmake/clockdrift-digits.pc.in ${PROJECT_BINARY_DIR}/clockdrift-digits.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/clockdrift-digits.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)
