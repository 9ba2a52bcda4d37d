#include "settings/NumberEntryChecks.h"

#include "platform/NumberParse.h"

#include <cmath>

namespace {

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The grammar the number reader takes, required to cover the whole (trimmed) text.
bool IsWholeNumber(const QString &text)
{
    const QString s = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s[i] == u'-' || s[i] == u'+'))
        ++i;
    bool digits = false;
    while (i < n && IsAsciiDigit(s[i])) {
        ++i;
        digits = true;
    }
    if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && IsAsciiDigit(s[i])) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return false;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        if (i < n && (s[i] == u'-' || s[i] == u'+'))
            ++i;
        bool exponentDigits = false;
        while (i < n && IsAsciiDigit(s[i])) {
            ++i;
            exponentDigits = true;
        }
        if (!exponentDigits)
            return false;
    }
    return i == n;
}

} // namespace

bool IsPosNumeric(const QString &text, double &value)
{
    if (!IsWholeNumber(text)) {
        value = 0.0;
        return false;
    }
    // Read from the text that was checked: the number reader skips only spaces and TABs, so a
    // leading line end or no-break space would otherwise read as 0.
    value = Val(text.trimmed());
    // An exponent too large for a double reads as infinity, which no setting can hold.
    return std::isfinite(value) && value >= 0.0;
}

bool IsPosInteger(const QString &text, int32_t &value)
{
    if (!IsWholeNumber(text)) {
        value = 0;
        return false;
    }
    const double v = Val(text.trimmed());
    value = ToInt32(v);
    return v >= 0.0 && v == double(value);
}
