# The library as a CMake package (find_package(clockdrift CONFIG) gives clockdrift::digits)
# and as a pkg-config module (clockdrift-digits).
include(CMakePackageConfigHelpers)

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

# Paths in the .pc file are relative to its own place, so the installed tree can be moved
# (and DESTDIR staging works) without editing it.
file(RELATIVE_PATH clockdrift_pc_to_prefix
     ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
configure_file(cmake/clockdrift-digits.pc.in ${PROJECT_BINARY_DIR}/clockdrift-digits.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/clockdrift-digits.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)
