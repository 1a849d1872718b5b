# SPDX-License-Identifier: MIT
# Cross-compiling for one of Debian's architectures with its cross compiler, as the preset cross
# does: CLOCKDRIFT_ARCH names a row of tools/architectures.txt, CLOCKDRIFT_SYSROOT a folder for
# MPFR and GMP, made by tools/sysroot.sh when it is not there. The tests run under qemu-user.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CLOCKDRIFT_ARCH CLOCKDRIFT_SYSROOT)
set(tools ${CMAKE_CURRENT_LIST_DIR}/../tools)
execute_process(COMMAND sh ${tools}/architectures.sh --of "${CLOCKDRIFT_ARCH}" processor triplet
                        multiarch qemu
                OUTPUT_VARIABLE row OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE found)
if(NOT CLOCKDRIFT_ARCH OR NOT found EQUAL 0)
    message(FATAL_ERROR "CLOCKDRIFT_ARCH (ARCH for the preset) must name a row of "
                        "${tools}/architectures.txt")
endif()
if(NOT EXISTS "${CLOCKDRIFT_SYSROOT}")
    execute_process(COMMAND sh ${tools}/sysroot.sh ${CLOCKDRIFT_ARCH} ${CLOCKDRIFT_SYSROOT}
                    COMMAND_ERROR_IS_FATAL ANY)
endif()
string(REPLACE " " ";" row "${row}")
list(GET row 0 processor)
list(GET row 1 triplet)
list(GET row 2 libdir)
list(GET row 3 qemu)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${processor})
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${libdir})

set(sysroot ${CLOCKDRIFT_SYSROOT})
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

# The sysroot brings MPFR for every architecture: i386, whose program is native, runs the
# whole suite again on it, and must not leave that out for want of it.
set(CLOCKDRIFT_REQUIRE_MPFR ON)

find_program(CLOCKDRIFT_QEMU ${qemu} NO_CMAKE_FIND_ROOT_PATH)
if(CLOCKDRIFT_QEMU)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CLOCKDRIFT_QEMU} -L /usr/${triplet}
                                      -E LD_LIBRARY_PATH=${sysroot}/usr/lib/${libdir})
endif()
