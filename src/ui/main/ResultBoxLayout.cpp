#include "ui/main/ResultBoxLayout.h"

#include "present/ResultView.h"

#include <QFontMetrics>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

namespace {

constexpr int kMargin = 2;             // pixels between the cause's text and the box's edges
constexpr int kLargestCausePixels = 9; // the cause's font, when it fits
constexpr int kSmallestCausePixels = 6;

QStringList Wrapped(const QString &text, const QFont &font, int width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// A line of `text` whose left end is at `left` and whose top is at `top`.
ResultBoxText Line(const QString &text, const QFont &font, int left, int top, bool cause = false)
{
    const QFontMetrics metrics(font);
    return {text, font, QRect(left, top, metrics.horizontalAdvance(text), metrics.height()), cause};
}

} // namespace

std::vector<ResultBoxText> LayOutResultBox(const ResultView &view, QSize size, const QFont &base)
{
    std::vector<ResultBoxText> texts;
    if (!view.present)
        return texts;
    QFont big = base;
    big.setPixelSize(14);
    big.setBold(true);
    big.setItalic(false);
    QFont time = big;
    time.setPixelSize(10);
    const QFontMetrics bigMetrics(big);
    const QFontMetrics timeMetrics(time);
    // The MU line and the time line under it, one pixel apart.
    const int resultHeight =
        bigMetrics.height() + (view.timeLine.isEmpty() ? 0 : 1 + timeMetrics.height());

    int resultTop = size.height() / 2 + bigMetrics.ascent() / 2 - 2 - bigMetrics.ascent();
    if (!view.cause.isEmpty()) {
        QFont small = big;
        small.setBold(false);
        QStringList lines;
        int causeHeight = 0; // pixels
        for (int pixels = kLargestCausePixels; pixels >= kSmallestCausePixels; --pixels) {
            small.setPixelSize(pixels);
            lines = Wrapped(view.cause, small, size.width() - 2 * kMargin);
            causeHeight = int(lines.size()) * QFontMetrics(small).height();
            if (1 + causeHeight + resultHeight <= size.height())
                break;
        }
        int top = 1;
        // The result lines in the middle of the space under the cause; a cause too long even
        // in the smallest font gives way to them (its last line shown ends in an ellipsis),
        // since the tooltip lists it whole.
        resultTop =
            std::min(top + causeHeight + (size.height() - 1 - causeHeight - resultHeight) / 2,
                     size.height() - resultHeight);
        const int smallHeight = QFontMetrics(small).height();
        for (int i = 0; i < lines.size() && top + smallHeight <= resultTop; ++i) {
            QString line = lines[i];
            if (i + 1 < lines.size() && top + 2 * smallHeight > resultTop)
                line = QFontMetrics(small).elidedText(lines.mid(i).join(QLatin1Char(' ')),
                                                      Qt::ElideRight, size.width() - 2 * kMargin);
            texts.push_back(Line(line, small, kMargin, top, true));
            top += smallHeight;
        }
    }
    const int middle = size.width() / 2;
    texts.push_back(
        Line(view.line, big, middle - bigMetrics.horizontalAdvance(view.line) / 2, resultTop));
    if (!view.timeLine.isEmpty())
        texts.push_back(Line(view.timeLine, time,
                             middle - timeMetrics.horizontalAdvance(view.timeLine) / 2,
                             resultTop + bigMetrics.height() + 1));
    return texts;
}
