#include "ui/main/ResultBoxLayout.h"

#include "present/ResultView.h"

#include <QFontMetrics>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

namespace {

constexpr int kMargin = 2; // pixels between the cause's text and the box's edges
// The cause's font: the smallest text the main window draws anywhere is 10 pixels (its labels);
// one pixel less still reads, and lets three lines of a long cause stand above the MU.
constexpr int kCausePixels = 9;
constexpr int kTimeGap = 4; // pixels between the MU and its time when they share a row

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

// `text` cut to `width` (pixels) with an ellipsis, at the end of a word where one fits, so
// that no word is shown half.
QString ElidedAtWord(const QString &text, const QFont &font, int width)
{
    const QString elided = QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
    if (elided == text || !elided.endsWith(QChar(0x2026)))
        return elided;
    QString kept = elided.chopped(1);
    if (kept.size() < text.size() && !text.at(kept.size()).isSpace()) {
        const qsizetype space = kept.lastIndexOf(QLatin1Char(' '));
        if (space > 0)
            kept.truncate(space);
    }
    return kept.trimmed() + QChar(0x2026);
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
    const bool hasTime = !view.timeLine.isEmpty();
    // The MU line and the time line under it, one pixel apart.
    const int stackedHeight = bigMetrics.height() + (hasTime ? 1 + timeMetrics.height() : 0);

    QFont small = big;
    small.setBold(false);
    small.setPixelSize(kCausePixels);
    const int smallHeight = QFontMetrics(small).height();
    const int causeWidth = size.width() - 2 * kMargin;
    const QStringList lines =
        view.cause.isEmpty() ? QStringList() : Wrapped(view.cause, small, causeWidth);
    // The time goes beside the MU when under it the cause would lose a line it needs.
    const int stackedRows = (size.height() - 1 - stackedHeight) / smallHeight;
    const bool timeBeside = hasTime && stackedRows < lines.size();
    const int resultHeight = timeBeside ? bigMetrics.height() : stackedHeight;

    int resultTop = size.height() / 2 + bigMetrics.ascent() / 2 - 2 - bigMetrics.ascent();
    if (!lines.isEmpty()) {
        // A cause too long for the box gives way to the result lines: its last line shown
        // ends in an ellipsis, and the tooltip gives it whole.
        const int rows = std::max(
            0, std::min(int(lines.size()), (size.height() - 1 - resultHeight) / smallHeight));
        const int causeHeight = rows * smallHeight;
        int top = 1;
        // The result lines in the middle of the space under the cause.
        resultTop = top + causeHeight + (size.height() - 1 - causeHeight - resultHeight) / 2;
        for (int i = 0; i < rows; ++i) {
            QString line = lines[i];
            if (i + 1 == rows && rows < lines.size())
                line = ElidedAtWord(lines.mid(i).join(QLatin1Char(' ')), small, causeWidth);
            texts.push_back(Line(line, small, kMargin, top, true));
            top += smallHeight;
        }
    }
    const int middle = size.width() / 2;
    const int lineWidth = bigMetrics.horizontalAdvance(view.line);
    if (!timeBeside) {
        texts.push_back(Line(view.line, big, middle - lineWidth / 2, resultTop));
        if (hasTime)
            texts.push_back(Line(view.timeLine, time,
                                 middle - timeMetrics.horizontalAdvance(view.timeLine) / 2,
                                 resultTop + bigMetrics.height() + 1));
        return texts;
    }
    // One row, centred, the time on the MU's baseline.
    const int rowWidth = lineWidth + kTimeGap + timeMetrics.horizontalAdvance(view.timeLine);
    const int left = middle - rowWidth / 2;
    texts.push_back(Line(view.line, big, left, resultTop));
    texts.push_back(Line(view.timeLine, time, left + lineWidth + kTimeGap,
                         resultTop + bigMetrics.ascent() - timeMetrics.ascent()));
    return texts;
}
