/* SPDX-License-Identifier: MIT */
/* The least a program can do that writes what clockdrift writes: the bytes come in as the
   first argument and go out in one call. The floor the whole run is measured against. */
#include <stdio.h>

int main(int argc, char** argv) {
    return argc > 1 && fputs(argv[1], stdout) >= 0 && fflush(stdout) == 0 ? 0 : 1;
}
