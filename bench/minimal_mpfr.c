/* SPDX-License-Identifier: MIT */
/* The floor for the program built on MPFR: as minimal.c, linked with MPFR and calling one of
   its functions, so that the dynamic loader loads and binds it as it must for the program. */
#include <mpfr.h>
#include <stdio.h>

int main(int argc, char** argv) {
    return argc > 1 && mpfr_get_emin() < 0 && fputs(argv[1], stdout) >= 0 && fflush(stdout) == 0
               ? 0
               : 1;
}
