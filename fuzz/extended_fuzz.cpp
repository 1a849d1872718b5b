// SPDX-License-Identifier: MIT
// The two extended backends on the same entry text: the same kind of answer and the same bits,
// for the decimal text the entry reader hands over, however long or odd the entry.
#include "entry/entry.h"
#include "extended/backend.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EntryScan scan;
    takeEntry(scan, {reinterpret_cast<const char*>(data), size});
    if (!scan.digits) {
        return 0;
    }
    const DecimalText text = decimalText(scan);
    const Extended native = nativeBackend.fromDecimal(text.data());
    const Extended mpfr = mpfrBackend.fromDecimal(text.data());
    check(native == mpfr);
    check(nativeBackend.toDouble(native) == mpfrBackend.toDouble(mpfr));
    return 0;
}
