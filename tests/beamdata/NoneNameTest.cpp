// What a stored name that names nothing looks like. The menus, the field binding, the warnings,
// the set-up picture, the field list and the MU all ask this one question, so a field never
// shows "none" on screen while its MU counts a modifier, nor the other way round.

#include "beamdata/BeamDataLookups.h"

#include <gtest/gtest.h>

TEST(NoneName, EmptyOrTheWordNoneInAnyLetterCase)
{
    struct Case
    {
        const char *name;
        bool none;
    } const cases[] = {
        {"none", true}, {"None", true},   {"NONE", true},    {"nOnE", true},
        {"", true},     {" none", false}, {"none ", false},  {"nothing", false},
        {"non", false}, {"nones", false}, {"Tray A", false}, {"0", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsNoneName(QString::fromUtf8(c.name)), c.none) << '"' << c.name << '"';
}
