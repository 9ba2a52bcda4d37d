#pragma once

#include <cstdint>

// Saved positions (screen pixels) of the main and print-preview windows, and the last
// measured main screen they are clamped to.
class WindowsStateClass
{
public:
    int32_t VekWndwLeft = 0;
    int32_t VekWndwTop = 0;
    int32_t mainScreenAvailHeight = 0;
    int32_t mainScreenAvailLeft = 0;
    int32_t mainScreenAvailTop = 0;
    int32_t mainScreenAvailWidth = 0;
    int32_t mainScreenBottom = 0;
    int32_t mainScreenHeight = 0;
    int32_t mainScreenRight = 0;
    int32_t mainScreenWidth = 0;
    int32_t PreviewWndwLeft = 0;
    int32_t PreviewWndwTop = 0;

    // Both windows just below the menu bar at the left edge; the screen fields stay as they are.
    void Init();
};
