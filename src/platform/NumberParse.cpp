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

bool ReadNumber(QStringView s, double &value)
{
    value = 0.0;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n && (s[i] == u' ' || s[i] == u'\t'))
        ++i;
    // The number's characters lie side by side in the text: sign, digits, point, digits and an
    // exponent; `end` moves past each part that belongs to it.
    const qsizetype begin = i;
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
        return false;
    qsizetype end = i;
    // An exponent counts only when digits follow it: "2e" reads as 2.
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
    // Every character kept is ASCII; copied into a buffer on the stack for any ordinary
    // number, so reading one allocates nothing.
    const size_t length = size_t(end - begin);
    char local[64];
    std::string heap;
    char *number = local;
    if (length >= sizeof local) {
        heap.resize(length + 1);
        number = heap.data();
    }
    for (size_t k = 0; k < length; ++k)
        number[k] = char(s[begin + qsizetype(k)].unicode());
    number[length] = '\0';
    // Always the C locale's point: Qt's application object hands the C library the user's
    // locale at start-up, where plain strtod would stop at the point of "0.95" under a
    // language whose decimal mark is a comma.
    // std::from_chars reads the same text to the same nearest double as strtod, both rounding
    // correctly, at a fraction of the cost; it takes no '+' and reports a result too large or
    // too small for a double instead of rounding it, and such texts are left to strtod.
    const char *first = number;
    const char *last = number + length;
    if (*first == '+')
        ++first;
    const auto [stop, error] = std::from_chars(first, last, value);
    if (error == std::errc() && stop == last)
        return true;
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    value = strtod_l(number, nullptr, cLocale);
    return true;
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
