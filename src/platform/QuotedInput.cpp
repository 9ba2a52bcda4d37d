#include "platform/QuotedInput.h"

#include <algorithm>

QString QuoteInput(QStringView text, qsizetype maxChars)
{
    maxChars = std::max<qsizetype>(maxChars, 1);
    qsizetype keep = text.size();
    if (keep > maxChars) {
        keep = maxChars;
        // The high half of a pair is dropped with the low half it would have lost.
        if (text[keep - 1].isHighSurrogate() && text[keep].isLowSurrogate())
            --keep;
    }
    QString quote = text.first(keep).toString();
    for (QChar &c : quote) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u' ';
    }
    if (keep < text.size())
        quote += QChar(0x2026);
    return quote;
}
