#include "settings/WindowsStateClass.h"

void WindowsStateClass::Init()
{
    VekWndwTop = 46;
    VekWndwLeft = 1;
    PreviewWndwTop = 46;
    PreviewWndwLeft = 1;
}
