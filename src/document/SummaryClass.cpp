/*
 * Empties the four summary texts, then measures the lengths the main window colours its runs with.
 */
#include "document/SummaryClass.h"

void SummaryClass::Init()
{
    line1.clear();
    setup.clear();
    modifiers.clear();
    Rx.clear();
    valid = false;
}

void SummaryClass::CalcLengths()
{
    len1 = int32_t(line1.size());
    lenSetup = int32_t(setup.size());
    lenModifiers = int32_t(modifiers.size());
    LenRx = int32_t(Rx.size());
}
