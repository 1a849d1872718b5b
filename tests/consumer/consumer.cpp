#include "digits/digit_string.h"

int main() {
    carry = 0;
    return Add("95", "7") == "102" && carry == 1 ? 0 : 1;
}
