#include "printing/SheetDrawing.h"

#include <QHashFunctions>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <unordered_map>

namespace {

constexpr int kWrapFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
// Tall enough for any wrapped text of a page.
constexpr int kUnboundedHeight = 1 << 20;

} // namespace

QFontMetrics SheetFontMetrics(const QPainter &g)
{
    return QFontMetrics(g.font());
}

namespace {

// What wrapping `text` to `width` in `font` covers, laid out at the origin. Every paragraph of
// a sheet is measured several times (to plan the page, to note where it lies, to draw it); the
// layout is the costly part, so each is made once and kept for the sheets that follow. The
// sheet's fonts are sized in points of the painter, so the bounds do not depend on the device.
QRect WrappedBoundsAtOrigin(const QFont &font, const QString &text, int width)
{
    struct Key
    {
        QString font;
        int width;
        QString text;
        bool operator==(const Key &other) const
        {
            return width == other.width && text == other.text && font == other.font;
        }
    };
    struct KeyHash
    {
        size_t operator()(const Key &key) const
        {
            return qHashMulti(0, key.font, key.width, key.text);
        }
    };
    // Enough for every paragraph of a long Print All; emptied when full, never stale, since a
    // key holds everything its bounds depend on.
    constexpr size_t kMostKept = 4096;
    static std::unordered_map<Key, QRect, KeyHash> kept;
    Key key{font.key(), width, text};
    if (const auto found = kept.find(key); found != kept.end())
        return found->second;
    const QRect bounds =
        QFontMetrics(font).boundingRect(QRect(0, 0, width, kUnboundedHeight), kWrapFlags, text);
    if (kept.size() >= kMostKept)
        kept.clear();
    kept.emplace(std::move(key), bounds);
    return bounds;
}

} // namespace

int WrappedTextHeight(const QPainter &g, const QString &text, int width)
{
    const QRect bounds = WrappedBoundsAtOrigin(g.font(), text, std::max(1, width));
    return std::max(SheetFontMetrics(g).height(), bounds.height());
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
    // Left-aligned text laid out in a rectangle moved by whole points lies moved by as much.
    const QRect bounds = WrappedBoundsAtOrigin(g.font(), text, std::max(1, width))
                             .translated(x, baseline - metrics.ascent());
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
