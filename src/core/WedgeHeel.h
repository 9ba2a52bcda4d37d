#pragma once

#include <cstdint>

// A field's wedge orientation: the jaw the wedge's heel (thick end) points to. Kept below the
// field record because the dynamic-wedge table, a beam-data record, reads it too.
namespace WedgeHeel {
inline constexpr int32_t X1 = 0;
inline constexpr int32_t X2 = 1;
inline constexpr int32_t Y1 = 2;
inline constexpr int32_t Y2 = 3;
} // namespace WedgeHeel
