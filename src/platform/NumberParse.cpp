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
    const QString s = text;
    int i = 0;
    const int n = int(s.size());
    while (i < n && (s[i] == u' ' || s[i] == u'\t'))
        ++i;
    std::string number;
    if (i < n && (s[i] == u'-' || s[i] == u'+'))
        number += char(s[i++].unicode());
    bool digits = false;
    while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
        number += char(s[i++].unicode());
        digits = true;
    }
    if (i < n && s[i] == u'.') {
        number += '.';
        ++i;
        while (i < n && s[i].unicode() < 128 && s[i].isDigit()) {
            number += char(s[i++].unicode());
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    // An exponent counts only when digits follow it: "2e" reads as 2.
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        int j = i + 1;
        std::string exponent = "e";
        if (j < n && (s[j] == u'-' || s[j] == u'+'))
            exponent += char(s[j++].unicode());
        bool exponentDigits = false;
        while (j < n && s[j].unicode() < 128 && s[j].isDigit()) {
            exponent += char(s[j++].unicode());
            exponentDigits = true;
        }
        if (exponentDigits)
            number += exponent;
    }
    // Always the C locale's point: Qt's application object hands the C library the user's
    // locale at start-up, where plain strtod would stop at the point of "0.95" under a
    // language whose decimal mark is a comma.
    // std::from_chars reads the same text to the same nearest double as strtod, both rounding
    // correctly, at a fraction of the cost; it takes no '+' and reports a result too large or
    // too small for a double instead of rounding it, and such texts are left to strtod.
    const char *begin = number.data();
    const char *end = begin + number.size();
    if (begin != end && *begin == '+')
        ++begin;
    double value = 0.0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error == std::errc() && stop == end)
        return value;
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtod_l(number.c_str(), nullptr, cLocale);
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
