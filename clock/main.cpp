#include "clock/clock_model.h"
#include "clock/entry.h"
#include "clock/keypress.h"

#include <cmath>
#include <iostream>

namespace {

void writeHeader() {
    std::cout << "This is a clock made jointly by Pellard and Kovrin which converts time at the "
                 "North Pole which is a circular orbit to an eliptical one using 30 digits of the "
                 "mathematical constant PI"
              << std::endl;
    std::cout << std::endl << std::endl;
    std::cout << "The maximum number of years that can be simulated is 20e+300 years." << std::endl;
    std::cout << std::endl << std::endl << std::endl;
    std::cout << "Enter the number of years to simulate: " << std::flush;
}

void writeMessage(const char* message) {
    std::cout << std::endl << message << std::endl;
}

// Each test stands alone, as the dialogue has always had it.
void answer(long double years) {
    if (years == 0) {
        writeMessage("The minimum number of years that can be simulated is 1...");
    }
    if (years < 0) {
        writeMessage("Negative number of years do not exist...");
    }
    if (years > 0) {
        printClockReport(years);
    }
}

// An entry that cannot be held never reaches the clock: it gets its own message.
void refuse(const Entry& entry) {
    if (entry.kind == EntryKind::notNumber) {
        writeMessage("The number of years must be a number...");
    } else if (std::signbit(entry.value)) {
        writeMessage("Negative number of years do not exist...");
    } else if (entry.kind == EntryKind::tooLarge) {
        writeMessage("The number of years is too large to simulate...");
    } else {
        writeMessage("The number of years is too small to simulate...");
    }
}

} // namespace

int main() {
    writeHeader();
    const Entry entry = readEntry(std::cin);
    if (entry.kind == EntryKind::number) {
        answer(entry.value);
    } else {
        refuse(entry);
    }
    waitForKey();
    return 0;
}
