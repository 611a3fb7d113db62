#pragma once
// The stream format a numeric edit transfer writes and reads with. The default writes plain
// decimal integers and reals with 17 significant digits, trailing zeros dropped.

#include <cstdint>

namespace zt::dlg {

struct EditNumberFormat {
    // Replaces all format flags of the stream, when writing and when reading.
    std::uint16_t flags = 0;
    // Each applied only when greater than 0, and only when writing.
    std::int64_t precision = 17;
    std::int64_t width = 0;
    char fill = 0;
};

}  // namespace zt::dlg
