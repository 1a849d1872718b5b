// SPDX-License-Identifier: MIT
// A program's own globals that happen to share the library's names: they must still link.
int carry = 41;
bool flag = false;

int ownCarry() {
    return flag ? 0 : carry + 1;
}
