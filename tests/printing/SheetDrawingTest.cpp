// The sheet's wrapped text: the measures kept from one layout to the next equal what the font's
// own layout gives each time, wherever the text is placed and however often it is asked for.

#include "printing/SheetDrawing.h"
#include "printing/CalcSheet.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Flags of the sheet's wrapped text: wrapped at word boundaries, from the top left.
constexpr int kWrapFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

TEST(SheetDrawing, WrappedTextMeasuresEqualTheFontsOwnLayout)
{
    const QString paragraph = QStringLiteral(
        "Photon beam of 6 MV on the Sample Linac, set up isocentric at 100 cm with the jaws "
        "X1 10.0 X2 10.0 Y1 10.0 Y2 10.0 cm, blocked to an equivalent square of 15.2 cm.");
    const struct
    {
        QString text;
        int points;
        bool bold;
        int width; // points
        int x, baseline;
    } cases[] = {
        {paragraph, 10, false, 420, 72, 300}, // three lines or so
        {paragraph, 10, false, 420, 90, 517}, // the same, placed elsewhere
        {paragraph, 10, true, 180, 36, 40},   // bold and narrow: many lines
        {paragraph, 12, true, 1, 0, 12},      // a word a line
        {QStringLiteral("Rx"), 10, false, 420, 72, 100},
        {QString(), 10, false, 420, 72, 100}, // empty: still one line high
        {QStringLiteral("Supercalifragilisticexpialidocious"), 10, false, 40, 10, 20},
    };
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter g(&scratch);
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto &c : cases) {
            SCOPED_TRACE(QStringLiteral("pass %1, width %2, %3")
                             .arg(pass)
                             .arg(c.width)
                             .arg(c.text.left(20))
                             .toStdString());
            g.setFont(SheetFont(c.points, c.bold));
            const QFontMetrics metrics(g.font());
            const int top = c.baseline - metrics.ascent();
            const QRect plain =
                metrics.boundingRect(QRect(c.x, top, c.width, 1 << 20), kWrapFlags, c.text);
            const int plainHeight = std::max(metrics.height(), plain.height());
            EXPECT_EQ(WrappedTextHeight(g, c.text, c.width), plainHeight);
            EXPECT_EQ(WrappedTextRect(g, c.x, c.baseline, c.width, c.text),
                      QRect(plain.left(), top, plain.width(), plainHeight));
        }
    }
}

// The drawn text covers what the measures say: drawn twice (the second time from kept
// measures) it leaves the same pixels, inside the measured rectangle.
TEST(SheetDrawing, WrappedTextDrawsInsideItsMeasuredRectangle)
{
    const QString paragraph = QStringLiteral(
        "Dose point 3 lies 4.0 cm off axis at 10.0 cm depth under the block's edge; its dose is "
        "taken from the scatter of the open part and the block's transmission.");
    auto draw = [&paragraph](QRect *measured) {
        QImage image(600, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter g(&image);
        g.setFont(SheetFont(10, false));
        g.setPen(Qt::black);
        *measured = WrappedTextRect(g, 20, 30, 300, paragraph);
        const int height = DrawWrappedText(g, 20, 30, 300, paragraph);
        EXPECT_EQ(height, measured->height());
        return image;
    };
    QRect first, second;
    const QImage a = draw(&first);
    const QImage b = draw(&second);
    EXPECT_EQ(first, second);
    EXPECT_EQ(a, b);
    // More than one line, and every inked pixel inside the rectangle (a pixel of margin for
    // the glyphs' antialiasing).
    EXPECT_GT(first.height(), 2 * QFontMetrics(SheetFont(10, false)).height() - 1);
    const QRect allowed = first.adjusted(-1, -1, 1, 1);
    int inked = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != QColor(Qt::white).rgb()) {
                ++inked;
                EXPECT_TRUE(allowed.contains(x, y)) << x << ", " << y;
            }
    EXPECT_GT(inked, 0);
}

} // namespace
