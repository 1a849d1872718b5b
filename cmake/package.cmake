# make package: one Debian package with the program, its manual page and the library for
# developers. Dependencies come from dpkg-shlibdeps.
set(CLOCKDRIFT_MAINTAINER "clockdrift maintainers <maintainers@clockdrift.invalid>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_PACKAGE_NAME clockdrift)
set(CPACK_PACKAGE_VENDOR clockdrift)
set(CPACK_PACKAGE_CONTACT "${CLOCKDRIFT_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "clockdrift asks for a number of years and reports how far two clocks drift apart over that time, every figure computed in x87 extended precision. The package also holds the digit-string addition library, with its CMake package and pkg-config file.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CLOCKDRIFT_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Components let the package take the compressed manual page in place of the plain one.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL program debian-man dev)
set(CPACK_DEBIAN_PACKAGE_NAME clockdrift)
include(CPack)
