#pragma once

#include <cstdint>

// The jaw a user has just edited, as the field-size check and the main window's pending typed
// jaw name it. Kept in core because the block editor's jaw drag, the field-size check and the
// main window all pass it to one another.
namespace JawCode {
inline constexpr int32_t None = 0;
inline constexpr int32_t X1 = 1;
inline constexpr int32_t X2 = 2;
inline constexpr int32_t Y1 = 3;
inline constexpr int32_t Y2 = 4;
} // namespace JawCode
