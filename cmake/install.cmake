# SPDX-License-Identifier: MIT
# What make install puts where, in three components that the Debian packages split: the
# program, its manual page, and the library as a CMake package (find_package(clockdrift
# CONFIG) gives clockdrift::digits) and as a pkg-config module (clockdrift-digits).
include(CMakePackageConfigHelpers)

if(CLOCKDRIFT_BUILD_PROGRAM)
    install(TARGETS clockdrift RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
    install(FILES ${PROJECT_BINARY_DIR}/man/clockdrift.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
            COMPONENT man)
endif()

# Under a folder of the project's own, so callers still include "digits/...".
install(TARGETS digits EXPORT clockdriftTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
install(FILES digits/digit_string.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/clockdrift/digits
        COMPONENT dev)

set(clockdrift_cmakedir ${CMAKE_INSTALL_LIBDIR}/cmake/clockdrift)
install(EXPORT clockdriftTargets NAMESPACE clockdrift:: DESTINATION ${clockdrift_cmakedir}
        COMPONENT dev)
configure_package_config_file(cmake/clockdriftConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/clockdriftConfig.cmake
                              INSTALL_DESTINATION ${clockdrift_cmakedir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/clockdriftConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/clockdriftConfig.cmake
              ${PROJECT_BINARY_DIR}/clockdriftConfigVersion.cmake
        DESTINATION ${clockdrift_cmakedir} COMPONENT dev)

# The .pc file names the prefix the tree is installed to, as written (plain /usr paths let
# pkg-config leave out the system folders), so it is made when installing: cmake --install
# --prefix may choose another prefix than the one configured. It is written straight to its
# place, never into the build, which sudo make install must leave as it found it.
file(READ cmake/clockdrift-digits.pc.in clockdrift_pc_template)
install(CODE "
    set(pc_prefix \"\${CMAKE_INSTALL_PREFIX}\")
    set(pc_libdir \"${CMAKE_INSTALL_LIBDIR}\")
    set(pc_includedir \"${CMAKE_INSTALL_INCLUDEDIR}\")
    set(PROJECT_VERSION \"${PROJECT_VERSION}\")
    set(pc \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig/clockdrift-digits.pc\")
    message(STATUS \"Installing: \$ENV{DESTDIR}\${pc}\")
    string(CONFIGURE [==[${clockdrift_pc_template}]==] content @ONLY)
    file(WRITE \"\$ENV{DESTDIR}\${pc}\" \"\${content}\")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${pc}\")
" COMPONENT dev)
