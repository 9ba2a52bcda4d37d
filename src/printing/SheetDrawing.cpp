#include "printing/SheetDrawing.h"

#include <QHashFunctions>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>

namespace {

constexpr int kWrapFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
// Tall enough for any wrapped text of a page.
constexpr int kUnboundedHeight = 1 << 20;
// Marks a text with several length variants, which the painter's own layout picks among.
constexpr char16_t kLengthVariants = 0x9c;

// One paragraph wrapped to a width in a font, laid out once: its lines placed from the origin
// exactly where the painter's wrapped drawText (word wrap, left, top) places them, except that a
// number's leading point stays with its digits, and what they cover. Measuring and drawing read the
// same lines, so what was measured is what is drawn.
struct WrappedParagraph
{
    QTextLayout layout;
    QRectF cover;          // from the origin: as wide as the widest line, as high as the lines
    bool ownLines = false; // the lines above are drawn; else the painter lays the text out itself
};

// The text as the painter's wrapped drawText reads it: a carriage return or a tab is a blank,
// a line feed ends a line.
QString AsLaidOut(QString text)
{
    for (QChar &c : text) {
        if (c == u'\r' || c == u'\t')
            c = u' ';
        else if (c == u'\n')
            c = QChar::LineSeparator;
    }
    return text;
}

// Word wrap may break between a number's leading point and its digits: "x .97 tray" can end a
// line with "x ." and begin the next with "97 tray", which reads as another factor. Such a line
// is narrowed to end before the number instead, unless the number begins the line.
void KeepLeadingPointWithItsDigits(const QString &text, QTextLine &line)
{
    const int end = line.textStart() + line.textLength();
    if (end <= line.textStart() || end >= text.size() || !text[end].isDigit() ||
        text[end - 1] != u'.')
        return;
    int start = end - 1;
    while (start > line.textStart() && !text[start - 1].isSpace())
        --start;
    if (start > line.textStart())
        line.setLineWidth(line.cursorToX(start));
}

// Lays `text` out as the painter's wrapped drawText does: each line `width` wide, set on a
// whole point below the one before with the font's leading between them; a number's leading
// point is never left at a line's end.
void LayOut(WrappedParagraph &paragraph, const QFont &font, const QString &text, int width)
{
    const QFontMetricsF metrics(font);
    if (text.isEmpty()) {
        // An empty text draws nothing and stands one line high.
        paragraph.cover = QRectF(0, 0, 0, metrics.height());
        return;
    }
    if (text.contains(QChar(kLengthVariants)))
        return;
    paragraph.layout.setText(AsLaidOut(text));
    paragraph.layout.setFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    paragraph.layout.setTextOption(option);
    // The shaped glyphs are kept with the lines, so a draw does not shape the text again.
    paragraph.layout.setCacheEnabled(true);
    const qreal leading = metrics.leading();
    qreal height = -leading;
    qreal widest = 0;
    paragraph.layout.beginLayout();
    while (true) {
        QTextLine line = paragraph.layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        KeepLeadingPointWithItsDigits(paragraph.layout.text(), line);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        widest = std::max(widest, line.naturalTextWidth());
    }
    paragraph.layout.endLayout();
    paragraph.cover = QRectF(0, 0, widest, height);
    paragraph.ownLines = true;
}

// The paragraph of `text` wrapped to `width` in `font`. Every paragraph of a sheet is measured
// several times (to plan the page, to note where it lies) and drawn; the layout is the costly
// part, so each is made once and kept for the sheets that follow. The sheet's fonts are sized
// in points of the painter, so the lines do not depend on the device.
const WrappedParagraph &Wrapped(const QFont &font, const QString &text, int width)
{
    // The font itself is the key: its comparison covers everything a layout reads from it
    // (family, pixel size, weight, style, hinting, spacing), without writing it out as text.
    struct Key
    {
        QFont font;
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
    // Every paragraph of a Print All of 16 fields (some 160), and then some; a kept paragraph
    // holds about 40 bytes a character, so this keeps a few megabytes at most. Emptied when
    // full, never stale, since a key holds everything its lines depend on.
    constexpr size_t kMostKept = 512;
    static std::unordered_map<Key, std::unique_ptr<WrappedParagraph>, KeyHash> kept;
    Key key{font, width, text};
    if (const auto found = kept.find(key); found != kept.end())
        return *found->second;
    auto paragraph = std::make_unique<WrappedParagraph>();
    LayOut(*paragraph, font, text, width);
    if (!paragraph->ownLines && !text.isEmpty())
        paragraph->cover = QFontMetricsF(font).boundingRect(QRectF(0, 0, width, kUnboundedHeight),
                                                            kWrapFlags, text);
    if (kept.size() >= kMostKept)
        kept.clear();
    return *kept.emplace(std::move(key), std::move(paragraph)).first->second;
}

} // namespace

QFontMetrics SheetFontMetrics(const QPainter &g)
{
    return QFontMetrics(g.font());
}

int TextAdvance(const QPainter &g, const QString &text)
{
    struct Key
    {
        QFont font;
        QString text;
        bool operator==(const Key &other) const { return text == other.text && font == other.font; }
    };
    struct KeyHash
    {
        size_t operator()(const Key &key) const { return qHashMulti(0, key.font, key.text); }
    };
    // Short texts, a few dozen a job; emptied when full, never stale, since a key holds
    // everything its advance depends on.
    constexpr size_t kMostKept = 512;
    static std::unordered_map<Key, int, KeyHash> kept;
    Key key{g.font(), text};
    if (const auto found = kept.find(key); found != kept.end())
        return found->second;
    const int advance = SheetFontMetrics(g).horizontalAdvance(text);
    if (kept.size() >= kMostKept)
        kept.clear();
    kept.emplace(std::move(key), advance);
    return advance;
}

namespace {

// Height of the paragraph drawn in the painter's font: at least one line.
int HeightOf(const QPainter &g, const WrappedParagraph &paragraph)
{
    return std::max(SheetFontMetrics(g).height(), paragraph.cover.toAlignedRect().height());
}

} // namespace

int WrappedTextHeight(const QPainter &g, const QString &text, int width)
{
    return HeightOf(g, Wrapped(g.font(), text, std::max(1, width)));
}

namespace {

// Whether the kept lines of `paragraph` are what the painter's wrapped drawText would draw into
// `port`: not when the painter clips a word wider than the port, nor when it would set the
// lines right to left (a painter writing right to left, or one following the text's own
// direction on a text that begins right to left).
bool KeptLinesDraw(const QPainter &g, const WrappedParagraph &paragraph, const QRectF &port)
{
    if (!paragraph.ownLines || !port.contains(paragraph.cover.translated(port.topLeft())))
        return false;
    switch (g.layoutDirection()) {
    case Qt::LeftToRight:
        return true;
    case Qt::LayoutDirectionAuto:
        return !paragraph.layout.text().isRightToLeft();
    default:
        return false;
    }
}

// Where DrawWrappedText draws the paragraph at (x, baseline) wrapped to `width`.
QRectF Port(const QPainter &g, const WrappedParagraph &paragraph, int x, int baseline, int width)
{
    return QRectF(x, baseline - SheetFontMetrics(g).ascent(), std::max(1, width),
                  HeightOf(g, paragraph));
}

} // namespace

int DrawWrappedText(QPainter &g, int x, int baseline, int width, const QString &text)
{
    const WrappedParagraph &paragraph = Wrapped(g.font(), text, std::max(1, width));
    const QRectF port = Port(g, paragraph, x, baseline, width);
    if (text.isEmpty() || g.pen().style() == Qt::NoPen)
        return int(port.height());
    if (!KeptLinesDraw(g, paragraph, port)) {
        g.drawText(port.toRect(), kWrapFlags, text);
        return int(port.height());
    }
    for (int k = 0; k < paragraph.layout.lineCount(); ++k)
        paragraph.layout.lineAt(k).draw(&g, port.topLeft());
    return int(port.height());
}

bool DrawsFromKeptLines(const QPainter &g, int x, int baseline, int width, const QString &text)
{
    if (text.isEmpty())
        return false;
    const WrappedParagraph &paragraph = Wrapped(g.font(), text, std::max(1, width));
    return KeptLinesDraw(g, paragraph, Port(g, paragraph, x, baseline, width));
}

QRect WrappedTextRect(const QPainter &g, int x, int baseline, int width, const QString &text)
{
    const QFontMetrics metrics = SheetFontMetrics(g);
    const WrappedParagraph &paragraph = Wrapped(g.font(), text, std::max(1, width));
    // Left-aligned text laid out in a rectangle moved by whole points lies moved by as much.
    const QRect bounds = paragraph.cover.toAlignedRect().translated(x, baseline - metrics.ascent());
    return QRect(bounds.left(), baseline - metrics.ascent(), bounds.width(),
                 HeightOf(g, paragraph));
}

void DrawHairline(QPainter &g, const QColor &colour, int x1, int y1, int x2, int y2)
{
    g.setPen(QPen(colour, 0));
    const bool picture = g.device() && g.device()->devType() == QInternal::Image;
    // Unscaled pixels of a picture: one point of the line is one pixel.
    if ((x1 == x2 || y1 == y2) && picture && g.deviceTransform().isIdentity() &&
        !g.testRenderHint(QPainter::Antialiasing) && colour.alpha() == 255 &&
        g.compositionMode() == QPainter::CompositionMode_SourceOver) {
        g.fillRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                         QPoint(std::max(x1, x2), std::max(y1, y2))),
                   colour);
        return;
    }
    g.drawLine(x1, y1, x2, y2);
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
