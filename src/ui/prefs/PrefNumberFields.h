#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class PrefsClass;

// The numbers typed into the preferences window: how each field's text is checked, what it
// stores in the preference record and how the record's value is shown. A text is accepted only
// when the whole of it is a number in the field's range (for a whole-number field, a whole
// number); the window stores an accepted number when its field is left or OK is pressed, and a
// refused one stores nothing.
struct PrefNumberField
{
    QString control; // the text field's name in the form
    // The setting as the window's user knows it, starting in lower case ("the startup Rx dose").
    QString name;
    QString unit; // unit of the value as typed ("cGy", "degrees"); empty for a count or fraction
    QString mask; // display mask of the stored value
    bool whole;   // only whole numbers are accepted
    double minimum;
    bool aboveMinimum; // true: the value must be above minimum; false: at least minimum
    double maximum;    // highest accepted value, included
    std::function<double(const PrefsClass &)> get;
    // Stores an accepted value; an Int32 preference takes only whole numbers.
    std::function<void(PrefsClass &, double)> set;
    // The text of the stored value; empty for the mask's formatting of get.
    std::function<QString(const PrefsClass &)> shown;
};

// Every numeric field of the window, in the order of the panes.
const std::vector<PrefNumberField> &PrefNumberFields();
// The field of that control, or null.
const PrefNumberField *FindPrefNumberField(const QString &control);

// The number a typed text gives when the field accepts it. A margin is accepted only when, with
// the other margins in use (gPrefs), it leaves a usable page on the paper in use
// (MarginsLeaveNoRoom): a slip such as 15 for 1.5 never prints a crushed sheet.
std::optional<double> AcceptedNumber(const PrefNumberField &field, const QString &text);
// The text the field shows for the record's value.
QString ShownNumber(const PrefNumberField &field, const PrefsClass &prefs);

// What the field accepts, as the user reads it: "a whole number from 0 to 360 degrees", "more
// than 0 up to 9999 cGy", "0 cm or more".
QString PrefNumberRange(const PrefNumberField &field);

// The message that refuses a typed text: the field named with its range (or, for a margin in
// its range that leaves no usable page, the sentence that says so), then what was typed and the
// value the preference keeps.
struct RefusedPrefNumber
{
    QString text;
    QString explanation;
};
RefusedPrefNumber RefusalOf(const PrefNumberField &field, const QString &typed,
                            const PrefsClass &prefs);
