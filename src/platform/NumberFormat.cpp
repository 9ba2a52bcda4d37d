#include "platform/NumberFormat.h"

#include "platform/NumberParse.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace {

struct Decimal
{
    std::string intDigits;  // no leading zeros; empty for zero
    std::string fracDigits; // exact decimal fraction of the shortest round-trip text
};

// The shortest text that reads back as the same double, split into its digits; rounding on
// it rounds the number the user sees, not its binary neighbour. Taken from the scientific form
// (at most 17 significant digits and a three-digit exponent, so the buffer always suffices)
// and shifted by the exponent, so any finite magnitude, 1e308 or 5e-324 alike, gets all its
// digits.
Decimal ToDecimal(double magnitude)
{
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    Decimal d;
    if (result.ec != std::errc())
        return d; // cannot happen for a finite double: the form needs at most 24 characters
    const std::string text(buffer, result.ptr);
    const size_t e = text.find('e');
    std::string digits;
    for (size_t i = 0; i < e; ++i) {
        if (text[i] != '.')
            digits.push_back(text[i]);
    }
    // The value is 0.<digits> x 10^(exponent + 1): the first `intLength` digits are whole.
    const long intLength = std::strtol(text.c_str() + e + 1, nullptr, 10) + 1;
    if (intLength <= 0) {
        d.fracDigits = std::string(size_t(-intLength), '0') + digits;
    } else if (size_t(intLength) >= digits.size()) {
        d.intDigits = digits + std::string(size_t(intLength) - digits.size(), '0');
    } else {
        d.intDigits = digits.substr(0, size_t(intLength));
        d.fracDigits = digits.substr(size_t(intLength));
    }
    const size_t firstNonZero = d.intDigits.find_first_not_of('0');
    d.intDigits =
        firstNonZero == std::string::npos ? std::string() : d.intDigits.substr(firstNonZero);
    return d;
}

// Rounds to `places` fraction digits, half away from zero (the magnitude is rounded up).
void RoundTo(Decimal &d, size_t places)
{
    if (d.fracDigits.size() <= places) {
        d.fracDigits.append(places - d.fracDigits.size(), '0');
        return;
    }
    bool roundUp = d.fracDigits[places] >= '5';
    d.fracDigits.resize(places);
    if (!roundUp)
        return;
    std::string all = d.intDigits + d.fracDigits;
    int i = int(all.size()) - 1;
    while (i >= 0 && all[i] == '9') {
        all[i] = '0';
        --i;
    }
    if (i >= 0)
        all[i] += 1;
    else
        all.insert(all.begin(), '1');
    size_t intLength = all.size() - places;
    d.intDigits = all.substr(0, intLength);
    d.fracDigits = all.substr(intLength);
    size_t firstNonZero = d.intDigits.find_first_not_of('0');
    d.intDigits =
        firstNonZero == std::string::npos ? std::string() : d.intDigits.substr(firstNonZero);
}

bool IsPlaceholder(QChar c)
{
    return c == u'#' || c == u'0';
}

} // namespace

QString FormatNumber(double value, const QString &mask)
{
    // Split the mask: literal prefix, integer placeholders, point, fraction placeholders,
    // literal suffix. Sign characters may stand in the prefix or the suffix.
    int firstPlaceholder = -1;
    int lastPlaceholder = -1;
    int point = int(mask.indexOf(u'.'));
    for (int i = 0; i < mask.size(); ++i) {
        if (IsPlaceholder(mask[i]) || mask[i] == u'.' || mask[i] == u',') {
            if (firstPlaceholder < 0)
                firstPlaceholder = i;
            lastPlaceholder = i;
        }
    }
    if (firstPlaceholder < 0) {
        firstPlaceholder = int(mask.size());
        lastPlaceholder = int(mask.size()) - 1;
    }
    QString prefix = mask.left(firstPlaceholder);
    QString suffix = mask.mid(lastPlaceholder + 1);
    QString intMask;
    QString fracMask;
    if (point >= firstPlaceholder && point <= lastPlaceholder) {
        intMask = mask.mid(firstPlaceholder, point - firstPlaceholder);
        fracMask = mask.mid(point + 1, lastPlaceholder - point);
    } else {
        intMask = mask.mid(firstPlaceholder, lastPlaceholder - firstPlaceholder + 1);
        point = -1;
    }

    int minIntDigits = int(intMask.count(u'0'));
    bool grouping = intMask.contains(u',');
    int fracPlaces = 0;
    int minFracDigits = 0;
    for (QChar c : fracMask) {
        if (IsPlaceholder(c)) {
            ++fracPlaces;
            if (c == u'0')
                minFracDigits = fracPlaces;
        }
    }

    // A value that is not a number shows as "NaN", an infinite one as "INF" with its sign,
    // in the place of the digits: a dose document never shows a made-up number instead.
    const bool finite = std::isfinite(value);
    Decimal d = finite ? ToDecimal(std::fabs(value)) : Decimal();
    RoundTo(d, size_t(fracPlaces));
    std::string frac = d.fracDigits;
    while (int(frac.size()) > minFracDigits && frac.back() == '0')
        frac.pop_back();
    std::string digits = d.intDigits;
    if (int(digits.size()) < minIntDigits)
        digits = std::string(size_t(minIntDigits) - digits.size(), '0') + digits;
    // A whole number shown by optional digits alone still reads as a number: 0 with "##" is "0".
    if (digits.empty() && frac.empty())
        digits.push_back('0');

    QString integerText = QString::fromStdString(digits);
    if (grouping) {
        for (int i = int(integerText.size()) - 3; i > 0; i -= 3)
            integerText.insert(i, u',');
    }
    QString body = integerText;
    if (!frac.empty())
        body += u'.' + QString::fromStdString(frac);
    if (!finite)
        body = std::isnan(value) ? QStringLiteral("NaN") : QStringLiteral("INF");

    bool negative = value < 0 && (!finite || !d.intDigits.empty() ||
                                  d.fracDigits.find_first_not_of('0') != std::string::npos);
    QString sign = negative ? QStringLiteral("-") : QString();

    auto placeSign = [&](QString &literal, bool &placed) {
        for (int i = 0; i < literal.size(); ++i) {
            if (literal[i] == u'-' || literal[i] == u'+') {
                QString replacement = negative
                                          ? QStringLiteral("-")
                                          : (literal[i] == u'+' ? QStringLiteral("+") : QString());
                literal.replace(i, 1, replacement);
                placed = true;
                return;
            }
        }
    };
    bool placed = false;
    placeSign(prefix, placed);
    if (!placed)
        placeSign(suffix, placed);
    if (!placed)
        prefix = sign + prefix;
    return prefix + body + suffix;
}

QString MaskShowingValue(double value, const QString &mask)
{
    constexpr int kMostDecimals = 6;
    QString shown = mask;
    const qsizetype point = shown.indexOf(QLatin1Char('.'));
    int decimals = point < 0 ? 0 : int(shown.size() - point - 1);
    while (decimals < kMostDecimals && std::isfinite(value) &&
           Val(FormatNumber(value, shown)) != value) {
        if (decimals == 0)
            shown += QLatin1Char('.');
        shown += QLatin1Char('0');
        ++decimals;
    }
    return shown;
}
