# SPDX-License-Identifier: MIT
# Cross-building for big-endian IBM Z (s390x) Linux with Debian's cross compiler. MPFR and GMP
# come from Debian's s390x packages unpacked into CLOCKDRIFT_S390X_SYSROOT (make test-s390x
# does it), and the results run here under qemu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)

set(triplet s390x-linux-gnu)
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${triplet})

set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CLOCKDRIFT_S390X_SYSROOT)
set(sysroot ${CLOCKDRIFT_S390X_SYSROOT})
set(CMAKE_FIND_ROOT_PATH /usr/${triplet} ${sysroot})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} ${sysroot}/usr/lib/${triplet}/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${sysroot})
# gmp.h lies in the multiarch include folder, and libmpfr.so needs libgmp.so beside it.
set(CMAKE_CXX_FLAGS_INIT "-isystem ${sysroot}/usr/include/${triplet}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${sysroot}/usr/lib/${triplet}")

# Lets CTest (and test discovery) run the s390x executables.
find_program(CLOCKDRIFT_QEMU_S390X qemu-s390x NO_CMAKE_FIND_ROOT_PATH)
if(CLOCKDRIFT_QEMU_S390X)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CLOCKDRIFT_QEMU_S390X} -L /usr/${triplet}
                                      -E LD_LIBRARY_PATH=${sysroot}/usr/lib/${triplet})
endif()
