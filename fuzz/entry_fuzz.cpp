// Entry reading on arbitrary bytes: the scanner stays inside its input, the stream reader takes
// exactly what the scanner takes, and the value is what strtold makes of the scanned text.
#include "clock/entry.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace {

void check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

bool sameValue(long double a, long double b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The scanner sees the fuzzer's own buffer, so reading one byte past it is caught.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t end = scanEntry(text);
    check(end <= size);

    std::istringstream in{std::string(text)};
    const Entry entry = readEntry(in);
    in.clear();
    const std::string rest{std::istreambuf_iterator<char>(in), {}};
    check(rest == text.substr(end));

    std::size_t start = 0;
    while (start < end && isBlank(text[start])) {
        ++start;
    }
    const std::string taken(text.substr(start, end - start));
    char* stop = nullptr;
    const long double expected = std::strtold(taken.c_str(), &stop);
    if (entry.kind == EntryKind::notNumber) {
        check(stop == taken.c_str());
    } else {
        check(stop != taken.c_str());
        check(sameValue(entry.value, expected));
        check((entry.kind == EntryKind::tooLarge) == std::isinf(expected));
        check(entry.kind != EntryKind::tooSmall || expected == 0);
    }
    return 0;
}
