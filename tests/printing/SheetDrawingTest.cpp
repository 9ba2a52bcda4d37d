// The sheet's wrapped text: the measures kept from one layout to the next equal what the font's
// own layout gives each time, wherever the text is placed and however often it is asked for, and
// the text drawn from the kept lines is the painter's own wrapped text, on a picture and in a PDF,
// except that a number's leading point is never left at the end of a line.

#include "printing/SheetDrawing.h"
#include "printing/CalcSheet.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextLayout>
#include <functional>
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
        {QStringLiteral("First line\nsecond line\twith a tab\r\nthird"), 10, false, 300, 20, 40},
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

// A text's kept advance is the font's own, in each of the sheet's fonts and on each device the
// sheet is drawn on, the first time and when asked again.
TEST(SheetDrawing, KeptAdvanceEqualsTheFontsOwn)
{
    const QString texts[] = {QStringLiteral("Patient: ______________"),
                             QStringLiteral("ID: 0042-17"),
                             QStringLiteral("(F)"),
                             QStringLiteral("MU = 301 (TPS = 299, MU/TPS = 1.007)"),
                             QStringLiteral("X1"),
                             QStringLiteral("Gantry"),
                             QStringLiteral("fi ffl \u00e9t\u00e9"),
                             QString()};
    const struct
    {
        int points;
        bool bold;
    } fonts[] = {{10, false}, {10, true}, {12, false}, {12, true}, {20, false}};
    QImage picture(10, 10, QImage::Format_RGB32);
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&bytes);
    pdf.setResolution(1200);
    for (QPaintDevice *device :
         {static_cast<QPaintDevice *>(&picture), static_cast<QPaintDevice *>(&pdf)}) {
        QPainter g(device);
        for (int pass = 0; pass < 2; ++pass)
            for (const auto &font : fonts)
                for (const QString &text : texts) {
                    g.setFont(SheetFont(font.points, font.bold));
                    EXPECT_EQ(TextAdvance(g, text), QFontMetrics(g.font()).horizontalAdvance(text))
                        << text.toStdString() << " in " << font.points << (font.bold ? " bold" : "")
                        << ", pass " << pass;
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

// Texts and widths the sheet's wrapped text meets: paragraphs of several lines, bold and plain,
// line feeds and tabs, a word wider than its width (the painter clips it to the port), a single
// word, and the empty text (nothing drawn). The widths are ones at which the painter's word wrap
// keeps every number whole; where it would not, the sheet breaks elsewhere (tested below).
struct DrawCase
{
    QString text;
    int points;
    bool bold;
    int width; // points
    int x, baseline;
    bool fromKeptLines; // drawn from the lines laid out once, not laid out again
};

std::vector<DrawCase> DrawCases()
{
    const QString paragraph = QStringLiteral(
        "MU=200.0 Rx / [1.00 calib x 1.00 frac x 1.000 TMR {((.998 TAR0 + .050 SAR) / 1.047 BSF} "
        "x 1.042 Sc x 1.012 Sp x 1.030 SADf x 1.00 OAR x 1.00 wedge x 1.00 tray x 1.00 misc]");
    return {
        {paragraph, 10, false, 480, 40, 60, true},
        {paragraph, 10, true, 190, 13, 130, true},
        {paragraph, 12, true, 333, 7, 17, true},
        {QStringLiteral("First line\nsecond line\twith a tab\r\nthird"), 10, false, 300, 20, 40,
         true},
        {QStringLiteral("Point #1 (calc): dose=147.7 INVALID: the radius lies outside the table"),
         10, false, 90, 30, 50, true},
        {QStringLiteral("Rx"), 10, false, 420, 72, 100, true},
        // Wider than its port: the painter clips it, so the painter draws it.
        {QStringLiteral("Supercalifragilisticexpialidocious and more"), 10, false, 40, 10, 20,
         false},
        {QString(), 10, false, 420, 72, 100, false},
    };
}

// A picture with one case drawn by `draw` in the case's font.
QImage DrawnOnPicture(const DrawCase &c, const std::function<void(QPainter &)> &draw)
{
    QImage image(560, 260, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter g(&image);
    g.setFont(SheetFont(c.points, c.bold));
    g.setPen(QColor(0, 0, 160));
    draw(g);
    return image;
}

// A PDF file with every case drawn by `draw` on one page, in points as the sheets are.
QByteArray DrawnInPdf(const std::function<void(QPainter &, const DrawCase &)> &draw)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(1200);
        QPainter g(&pdf);
        g.scale(pdf.logicalDpiX() / 72.0, pdf.logicalDpiY() / 72.0);
        for (const DrawCase &c : DrawCases()) {
            g.setFont(SheetFont(c.points, c.bold));
            g.setPen(Qt::black);
            draw(g, c);
        }
    }
    // The file's own creation time is the only thing two writings may differ in.
    return QString::fromLatin1(bytes)
        .remove(QRegularExpression(QStringLiteral("/CreationDate \\(D:[^)]*\\)")))
        .toLatin1();
}

// The painter's own wrapped text in the port DrawWrappedText draws into.
void PaintersOwn(QPainter &g, const DrawCase &c)
{
    const int top = c.baseline - QFontMetrics(g.font()).ascent();
    g.drawText(QRect(c.x, top, std::max(1, c.width), WrappedTextHeight(g, c.text, c.width)),
               kWrapFlags, c.text);
}

TEST(SheetDrawing, TextDrawnFromTheKeptLinesIsThePaintersOwnWrappedText)
{
    for (const DrawCase &c : DrawCases()) {
        SCOPED_TRACE(
            QStringLiteral("width %1, %2").arg(c.width).arg(c.text.left(20)).toStdString());
        const QImage own = DrawnOnPicture(c, [&c](QPainter &g) {
            EXPECT_EQ(DrawsFromKeptLines(g, c.x, c.baseline, c.width, c.text), c.fromKeptLines);
            PaintersOwn(g, c);
        });
        // Twice: the second draw reads the lines kept from the first.
        for (int pass = 0; pass < 2; ++pass) {
            const QImage kept = DrawnOnPicture(
                c, [&c](QPainter &g) { DrawWrappedText(g, c.x, c.baseline, c.width, c.text); });
            EXPECT_EQ(kept, own) << "pass " << pass;
        }
        if (!c.text.isEmpty()) {
            EXPECT_NE(own, DrawnOnPicture(c, [](QPainter &) {})) << "something was drawn";
        }
    }
}

TEST(SheetDrawing, PdfWrittenFromTheKeptLinesIsThePaintersOwnToTheByte)
{
    const QByteArray own = DrawnInPdf(PaintersOwn);
    const QByteArray kept = DrawnInPdf([](QPainter &g, const DrawCase &c) {
        DrawWrappedText(g, c.x, c.baseline, c.width, c.text);
    });
    ASSERT_GT(own.size(), 1000);
    EXPECT_EQ(kept, own);
}

// Word wrap alone may break "x .97 tray" after the point and print "x ." and "97 tray" on two
// lines, which reads as a tray factor of 97. The sheet keeps the point with its digits.
TEST(SheetDrawing, ANumbersLeadingPointStaysWithItsDigits)
{
    const QString formula = QStringLiteral(
        "MU=200.0 Rx / [1.00 calib x 1.00 frac x 1.000 TMR {(.998 TAR0 + .050 SAR) / 1.047 BSF} "
        "x 1.042 Sc x 1.012 Sp x 1.030 SADf x 1.00 OAR x .97 wedge x .95 tray x 1.00 misc]");
    const QFont font = SheetFont(10, false);
    // The widths (points) at which the font's own word wrap splits a number after its point
    // (every word narrower than the line, so the sheet draws its own lines).
    std::vector<int> splitting;
    for (int width = 150; width <= 600 && splitting.size() < 8; ++width) {
        QTextLayout plain(formula, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        plain.setTextOption(option);
        plain.beginLayout();
        bool split = false;
        for (QTextLine line = plain.createLine(); line.isValid(); line = plain.createLine()) {
            line.setLineWidth(width);
            const int end = line.textStart() + line.textLength();
            split = split ||
                    (end < formula.size() && formula[end].isDigit() && formula[end - 1] == u'.');
        }
        plain.endLayout();
        if (split)
            splitting.push_back(width);
    }
    ASSERT_FALSE(splitting.empty()) << "no width splits a number: the case shows nothing";

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("wrap.pdf"));
    {
        QPdfWriter pdf(path);
        pdf.setResolution(1200);
        QPainter g(&pdf);
        g.scale(pdf.logicalDpiX() / 72.0, pdf.logicalDpiY() / 72.0);
        g.setFont(font);
        for (size_t k = 0; k < splitting.size(); ++k) {
            if (k > 0)
                pdf.newPage();
            ASSERT_TRUE(DrawsFromKeptLines(g, 20, 40, splitting[k], formula));
            DrawWrappedText(g, 20, 40, splitting[k], formula);
        }
    }
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"),
                 {QStringLiteral("-layout"), path, QStringLiteral("-")});
    ASSERT_TRUE(reader.waitForFinished(60000));
    const QStringList pages =
        QString::fromUtf8(reader.readAllStandardOutput()).split(QChar(u'\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), qsizetype(splitting.size()));
    for (size_t k = 0; k < splitting.size(); ++k) {
        SCOPED_TRACE("width " + std::to_string(splitting[k]));
        const QString words = pages[qsizetype(k)].simplified();
        for (const char *number : {"{(.998 TAR0", " .050 SAR", " .97 wedge", " .95 tray"})
            EXPECT_TRUE(words.contains(QLatin1String(number)))
                << number << " in " << words.toStdString();
        // Every word drawn, none lost to the narrowed line.
        EXPECT_EQ(words, formula.simplified());
    }
}

// A hairline along x or y is filled as a rectangle on a picture: the same pixels as the painter's
// own hairline, for lines either way round, a single point, lines running off the picture, and
// on a scaled picture or a painter with a transform (drawn with the pen there).
TEST(SheetDrawing, HairlinesArePixelForPixelThePaintersOwn)
{
    const struct
    {
        int x1, y1, x2, y2;
        bool shows; // some of it lies on the picture of 40 x 40 unscaled pixels
    } lines[] = {
        {5, 1, 5, 20, true},   {5, 20, 5, 1, true},     {1, 7, 30, 7, true},  {30, 7, 1, 7, true},
        {3, 3, 3, 3, true},    {-5, 4, 40, 4, true},    {6, -3, 6, 50, true}, {0, 0, 0, 39, true},
        {39, 0, 39, 39, true}, {0, 39, 39, 39, true},   {2, 3, 17, 12, true}, {17, 12, 2, 3, true},
        {40, 5, 40, 9, false}, {-4, -4, -4, -1, false},
    };
    const QColor colours[] = {QColor(176, 176, 176), QColor(0, 0, 0), QColor(20, 120, 240)};
    const struct
    {
        qreal pixelRatio;
        qreal scale;
    } devices[] = {{1.0, 1.0}, {2.0, 1.0}, {1.0, 1.5}};
    const QColor ground(230, 240, 210);
    for (const auto &device : devices)
        for (const QColor &colour : colours)
            for (const auto &l : lines) {
                SCOPED_TRACE(::testing::Message()
                             << l.x1 << "," << l.y1 << " to " << l.x2 << "," << l.y2 << " ratio "
                             << device.pixelRatio << " scale " << device.scale);
                auto draw = [&](bool own) {
                    QImage image(40, 40, QImage::Format_RGB32);
                    image.setDevicePixelRatio(device.pixelRatio);
                    image.fill(ground);
                    QPainter g(&image);
                    g.setRenderHint(QPainter::Antialiasing, false);
                    g.scale(device.scale, device.scale);
                    if (own) {
                        g.setPen(QPen(colour, 0));
                        g.drawLine(l.x1, l.y1, l.x2, l.y2);
                    } else {
                        DrawHairline(g, colour, l.x1, l.y1, l.x2, l.y2);
                        EXPECT_EQ(g.pen(), QPen(colour, 0));
                    }
                    return image;
                };
                const QImage own = draw(true);
                EXPECT_EQ(draw(false), own);
                QImage blank(40, 40, QImage::Format_RGB32);
                blank.setDevicePixelRatio(device.pixelRatio);
                blank.fill(ground);
                // On the unscaled picture: the rest stands off a scaled one's smaller area.
                if (device.pixelRatio == 1.0 && device.scale == 1.0) {
                    EXPECT_EQ(own != blank, l.shows);
                }
            }
}

} // namespace
