#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class PrefsClass;

// The numbers typed into the preferences window: how each field's text is checked, what it
// stores in the preference record and how the record's value is shown. A text is accepted only
// when the whole of it is a number in the field's range (for a whole-number field, a whole
// number); an accepted number is stored at once, a refused one stores nothing.
struct PrefNumberField
{
    QString control; // the text field's name in the form
    QString mask;    // display mask of the stored value
    bool whole;      // only whole numbers are accepted
    double minimum;
    bool aboveMinimum; // true: the value must be above minimum; false: at least minimum
    double maximum;    // highest accepted value, included
    std::function<double(const PrefsClass &)> get;
    // Stores an accepted value; an Int32 preference takes it rounded toward zero.
    std::function<void(PrefsClass &, double)> set;
    // The text of the stored value; empty for the mask's formatting of get.
    std::function<QString(const PrefsClass &)> shown;
};

// Every numeric field of the window, in the order of the panes.
const std::vector<PrefNumberField> &PrefNumberFields();
// The field of that control, or null.
const PrefNumberField *FindPrefNumberField(const QString &control);

// The number a typed text gives when the field accepts it.
std::optional<double> AcceptedNumber(const PrefNumberField &field, const QString &text);
// The text the field shows for the record's value.
QString ShownNumber(const PrefNumberField &field, const PrefsClass &prefs);
