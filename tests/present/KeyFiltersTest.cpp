/*
 * Checks the keystroke filters of numeric fields, where a true result means the key is refused and
 * only the key's first character counts. A table of keys runs through AllNumeric and PosNumeric.
 * Qt key events first become classic control codes through KeyTextForFilter, and NumericKeyRefused
 * picks the filter by field kind. A ScriptedAnswerer scope counts beeps, so each test can see that
 * only the signed filter beeps when it refuses.
 */
#include "present/KeyFilters.h"
#include "platform/ScriptedAnswerer.h"

#include <Qt>
#include <gtest/gtest.h>

namespace {

// One row of the key table: the expected refusal by each filter; the two differ only for the minus
// sign.
struct KeyCase
{
    const char *label;
    QString key;
    bool allNumericRefuses;
    bool posNumericRefuses;
};

// One-character string of a raw character code, for control keys such as 8 for backspace or 28 to
// 31 for the arrows.
QString Code(int code)
{
    return QString(QChar(code));
}

class KeyFilterTable : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(KeyFilterTable, AcceptsOnlyTheNumericKeysAndBeepsOnlyForSignedFields)
{
    const KeyCase &c = GetParam();
    // Opened before the first call so the beep count starts at zero for this key.
    ScriptedAnswerer::Scope answerer;
    EXPECT_EQ(AllNumeric(c.key), c.allNumericRefuses) << c.label;
    // The signed filter beeps exactly once per refusal: "a" gives 1 beep, "7" gives 0.
    EXPECT_EQ(answerer->beeps, c.allNumericRefuses ? 1 : 0) << c.label;
    EXPECT_EQ(PosNumeric(c.key), c.posNumericRefuses) << c.label;
    // PosNumeric never beeps.
    EXPECT_EQ(answerer->beeps, c.allNumericRefuses ? 1 : 0) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyFilterTable,
    ::testing::Values(
        KeyCase{"7", QStringLiteral("7"), false, false},
        KeyCase{"0", QStringLiteral("0"), false, false},
        KeyCase{"9", QStringLiteral("9"), false, false},
        KeyCase{"point", QStringLiteral("."), false, false},
        KeyCase{"backspace", Code(8), false, false}, KeyCase{"tab", Code(9), false, false},
        KeyCase{"left", Code(28), false, false}, KeyCase{"right", Code(29), false, false},
        KeyCase{"up", Code(30), false, false}, KeyCase{"down", Code(31), false, false},
        KeyCase{"minus", QStringLiteral("-"), false, true},
        KeyCase{"letter a", QStringLiteral("a"), true, true},
        KeyCase{"letter e", QStringLiteral("e"), true, true},
        KeyCase{"comma", QStringLiteral(","), true, true},
        KeyCase{"plus", QStringLiteral("+"), true, true}, KeyCase{"return", Code(13), true, true},
        KeyCase{"enter", Code(3), true, true}, KeyCase{"escape", Code(27), true, true},
        KeyCase{"forward delete", Code(127), true, true},
        KeyCase{"above 127", QString(QChar(0xE9)), true, true},
        KeyCase{"empty", QString(), true, true},
        // Only the first character counts.
        KeyCase{"digit first", QStringLiteral("5x"), false, false}));

struct KeyEventCase
{
    int qtKey;
    QString text;
    QString expected;
};

TEST(KeyTextForFilter, MapsControlKeysToTheirClassicCodes)
{
    // Enter maps to 3 while Return keeps 13, so the filters refuse both but can tell them apart;
    // the arrows carry no text and get 28 to 31 from the key code alone.
    const KeyEventCase cases[] = {
        {Qt::Key_Left, QString(), Code(28)},
        {Qt::Key_Right, QString(), Code(29)},
        {Qt::Key_Up, QString(), Code(30)},
        {Qt::Key_Down, QString(), Code(31)},
        {Qt::Key_Backspace, Code(8), Code(8)},
        {Qt::Key_Tab, Code(9), Code(9)},
        {Qt::Key_Return, Code(13), Code(13)},
        {Qt::Key_Enter, Code(13), Code(3)},
        {Qt::Key_Escape, Code(27), Code(27)},
        {Qt::Key_Delete, Code(127), Code(127)},
        {Qt::Key_7, QStringLiteral("7"), QStringLiteral("7")},
        {Qt::Key_Minus, QStringLiteral("-"), QStringLiteral("-")},
    };
    for (const KeyEventCase &c : cases)
        EXPECT_EQ(KeyTextForFilter(c.qtKey, c.text), c.expected) << c.qtKey;
    // The arrows, typed through the mapping, pass both filters.
    EXPECT_FALSE(PosNumeric(KeyTextForFilter(Qt::Key_Left, QString())));
}

TEST(NumericKeyRefused, DispatchesByFieldKind)
{
    ScriptedAnswerer::Scope answerer;
    // Signed fields go through AllNumeric and take the minus; positive ones go through PosNumeric,
    // which refuses it silently, so the count stays 0 until Return is refused in a signed field.
    EXPECT_FALSE(NumericKeyRefused(NumericFieldKind::Signed, Qt::Key_Minus, QStringLiteral("-")));
    EXPECT_TRUE(NumericKeyRefused(NumericFieldKind::Positive, Qt::Key_Minus, QStringLiteral("-")));
    EXPECT_EQ(answerer->beeps, 0);
    EXPECT_FALSE(NumericKeyRefused(NumericFieldKind::Positive, Qt::Key_Down, QString()));
    EXPECT_TRUE(NumericKeyRefused(NumericFieldKind::Signed, Qt::Key_Return, QStringLiteral("\r")));
    EXPECT_EQ(answerer->beeps, 1);
}

} // namespace
