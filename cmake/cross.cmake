# SPDX-License-Identifier: MIT
# Cross-compiling for one of Debian's architectures, as make test-cross does: with the compiler
# CLOCKDRIFT_TRIPLET names, the library folder CLOCKDRIFT_MULTIARCH, MPFR from the sysroot
# CLOCKDRIFT_SYSROOT, the tests under the qemu-user program CLOCKDRIFT_QEMU.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CLOCKDRIFT_TRIPLET CLOCKDRIFT_MULTIARCH
                                         CLOCKDRIFT_SYSROOT CLOCKDRIFT_QEMU)
if(NOT CLOCKDRIFT_TRIPLET OR NOT CLOCKDRIFT_MULTIARCH OR NOT IS_DIRECTORY "${CLOCKDRIFT_SYSROOT}")
    message(FATAL_ERROR "A cross build needs CLOCKDRIFT_TRIPLET, CLOCKDRIFT_MULTIARCH and the "
                        "folder CLOCKDRIFT_SYSROOT: make test-cross ARCH=<name> sets them")
endif()
set(triplet ${CLOCKDRIFT_TRIPLET})
set(libdir ${CLOCKDRIFT_MULTIARCH})
set(sysroot ${CLOCKDRIFT_SYSROOT})

set(CMAKE_SYSTEM_NAME Linux)
string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR ${triplet})
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${libdir})
# A consumer of a tree installed elsewhere names that tree as a root too.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${triplet} ${sysroot})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} ${sysroot}/usr/lib/${libdir}/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${sysroot})
set(CMAKE_CXX_FLAGS_INIT "-isystem ${sysroot}/usr/include/${libdir}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${sysroot}/usr/lib/${libdir}")

find_program(CLOCKDRIFT_QEMU_PROGRAM ${CLOCKDRIFT_QEMU} NO_CMAKE_FIND_ROOT_PATH)
if(CLOCKDRIFT_QEMU_PROGRAM)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CLOCKDRIFT_QEMU_PROGRAM} -L /usr/${triplet}
                                      -E LD_LIBRARY_PATH=${sysroot}/usr/lib/${libdir})
endif()
