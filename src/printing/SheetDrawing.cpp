#include "printing/SheetDrawing.h"

#include <QPainter>
#include <algorithm>
#include <climits>

namespace {

constexpr int kWrapFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
// Tall enough for any wrapped text of a page.
constexpr int kUnboundedHeight = 1 << 20;

} // namespace

QFontMetrics SheetFontMetrics(const QPainter &g)
{
    return QFontMetrics(g.font());
}

int WrappedTextHeight(const QPainter &g, const QString &text, int width)
{
    const QFontMetrics metrics = SheetFontMetrics(g);
    const QRect bounds =
        metrics.boundingRect(QRect(0, 0, std::max(1, width), kUnboundedHeight), kWrapFlags, text);
    return std::max(metrics.height(), bounds.height());
}

int DrawWrappedText(QPainter &g, int x, int baseline, int width, const QString &text)
{
    const QFontMetrics metrics = SheetFontMetrics(g);
    const int height = WrappedTextHeight(g, text, width);
    g.drawText(QRect(x, baseline - metrics.ascent(), std::max(1, width), height), kWrapFlags, text);
    return height;
}

QRect WrappedTextRect(const QPainter &g, int x, int baseline, int width, const QString &text)
{
    const QFontMetrics metrics = SheetFontMetrics(g);
    const QRect bounds = metrics.boundingRect(
        QRect(x, baseline - metrics.ascent(), std::max(1, width), kUnboundedHeight), kWrapFlags,
        text);
    return QRect(bounds.left(), baseline - metrics.ascent(), bounds.width(),
                 WrappedTextHeight(g, text, width));
}

void FrameRect(QPainter &g, const QRect &rect, const QColor &colour, int pen)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    const int pw = std::min(pen, rect.width());
    const int ph = std::min(pen, rect.height());
    g.fillRect(QRect(rect.left(), rect.top(), rect.width(), ph), colour);
    g.fillRect(QRect(rect.left(), rect.top() + rect.height() - ph, rect.width(), ph), colour);
    g.fillRect(QRect(rect.left(), rect.top(), pw, rect.height()), colour);
    g.fillRect(QRect(rect.left() + rect.width() - pw, rect.top(), pw, rect.height()), colour);
}
