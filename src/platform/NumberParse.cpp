#include "platform/NumberParse.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <stdlib.h>
#include <string>

double Val(const QString &text)
{
    return Val(QStringView(text));
}

double Val(QStringView s)
{
    double value = 0.0;
    ReadNumber(s, value);
    return value;
}

namespace {

// Length of the number at the start of `s` as Val reads it: an optional sign, digits with at
// most one point (at least one digit in all), and an exponent only when digits follow it ("2e"
// is the number 2 and a letter). 0 when `s` does not begin with a number.
qsizetype NumberLength(QStringView s)
{
    const qsizetype n = s.size();
    // The number's characters lie side by side in the text: sign, digits, point, digits and an
    // exponent; `i` moves past each part that belongs to it.
    qsizetype i = 0;
    const auto isDigit = [&](qsizetype at) { return at < n && s[at] >= u'0' && s[at] <= u'9'; };
    if (i < n && (s[i] == u'-' || s[i] == u'+'))
        ++i;
    bool digits = false;
    while (isDigit(i)) {
        ++i;
        digits = true;
    }
    if (i < n && s[i] == u'.') {
        ++i;
        while (isDigit(i)) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    qsizetype end = i;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (s[j] == u'-' || s[j] == u'+'))
            ++j;
        if (isDigit(j)) {
            while (isDigit(j))
                ++j;
            end = j;
        }
    }
    return end;
}

// The value of `number`, a whole text NumberLength accepted (ASCII only).
double ConvertNumber(QStringView number)
{
    // Every character kept is ASCII; copied into a buffer on the stack for any ordinary
    // number, so reading one allocates nothing.
    const size_t length = size_t(number.size());
    char local[64];
    std::string heap;
    char *text = local;
    if (length >= sizeof local) {
        heap.resize(length + 1);
        text = heap.data();
    }
    for (size_t k = 0; k < length; ++k)
        text[k] = char(number[qsizetype(k)].unicode());
    text[length] = '\0';
    // Always the C locale's point: Qt's application object hands the C library the user's
    // locale at start-up, where plain strtod would stop at the point of "0.95" under a
    // language whose decimal mark is a comma.
    // std::from_chars reads the same text to the same nearest double as strtod, both rounding
    // correctly, at a fraction of the cost; it takes no '+' and reports a result too large or
    // too small for a double instead of rounding it, and such texts are left to strtod.
    const char *first = text;
    const char *last = text + length;
    if (*first == '+')
        ++first;
    double value = 0.0;
    const auto [stop, error] = std::from_chars(first, last, value);
    if (error == std::errc() && stop == last)
        return value;
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtod_l(text, nullptr, cLocale);
}

} // namespace

bool ReadNumber(QStringView s, double &value)
{
    value = 0.0;
    const qsizetype n = s.size();
    qsizetype begin = 0;
    while (begin < n && (s[begin] == u' ' || s[begin] == u'\t'))
        ++begin;
    const qsizetype length = NumberLength(s.sliced(begin));
    if (length == 0)
        return false;
    value = ConvertNumber(s.sliced(begin, length));
    return true;
}

bool ReadWholeNumber(QStringView text, double &value)
{
    value = 0.0;
    const QStringView s = text.trimmed();
    if (s.isEmpty() || NumberLength(s) != s.size())
        return false;
    value = ConvertNumber(s);
    // An exponent too large for a double reads as infinity, which no quantity can hold.
    return std::isfinite(value);
}

int32_t ToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}
