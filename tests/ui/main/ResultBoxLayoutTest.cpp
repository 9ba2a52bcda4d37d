// Where the result box puts its texts, for causes of every length: the whole cause wrapped
// along the top of the box, the MU line and its time under it, nothing outside the box and
// nothing drawn over anything else.

#include "ui/main/ResultBoxLayout.h"
#include "present/ResultView.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

const QSize kResultBox(176, 52); // the main window's result box, pixels
// Causes of three lengths, each short enough to show whole.
const QString kHeldCause =
    QStringLiteral("X1 was held at 20.0 cm (typed 25.0 cm): the unit's limit.");
const QString kProductCause = QStringLiteral(
    "The factor product is 0 or negative (UDF .000, Sc .000, Sp .000); no MU can be given.");
const QString kMissingWedgeCause = QStringLiteral(
    "The wedge \"Universal 60 degree\" is not in the beam data of \"6 MV\"; it was counted as 1.");

// The box's texts for `view`, checked as every layout must be: each inside the box, as wide as
// its text at its own font, none over another; split into the cause's lines and the result's.
struct CheckedLayout
{
    QStringList cause;
    QStringList result;
    int smallestCausePixels = 0; // 0 without a cause line
};

CheckedLayout LayOutChecked(const ResultView &view, QSize box)
{
    CheckedLayout layout;
    const auto texts = LayOutResultBox(view, box, QApplication::font());
    for (size_t i = 0; i < texts.size(); ++i) {
        const ResultBoxText &t = texts[i];
        EXPECT_TRUE(QRect(QPoint(0, 0), box).contains(t.rect)) << t.text.toStdString();
        EXPECT_LE(QFontMetrics(t.font).horizontalAdvance(t.text), t.rect.width());
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(t.rect.intersects(texts[j].rect))
                << t.text.toStdString() << " | " << texts[j].text.toStdString();
        if (t.cause) {
            const int pixels = t.font.pixelSize();
            if (layout.smallestCausePixels == 0 || pixels < layout.smallestCausePixels)
                layout.smallestCausePixels = pixels;
        }
        (t.cause ? layout.cause : layout.result) << t.text;
    }
    return layout;
}

TEST(ResultBoxLayout, WrapsTheWholeCauseAboveTheResult)
{
    const QSize box = kResultBox;
    struct Case
    {
        const char *what;
        QString cause;
        QString timeLine;
    };
    const Case cases[] = {
        {"no cause", QString(), QString()},
        {"short cause", QStringLiteral("Note."), QString()},
        {"held jaw", kHeldCause, QString()},
        {"held jaw with a time", kHeldCause, QStringLiteral("(1.25 min)")},
        {"long cause", kProductCause, QString()},
        {"long cause with a time", kMissingWedgeCause, QStringLiteral("(12.50 min)")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ResultView view;
        view.present = true;
        view.line = QStringLiteral("MU = 300.8");
        view.timeLine = c.timeLine;
        view.cause = c.cause;
        const auto [cause, result, smallest] = LayOutChecked(view, box);
        EXPECT_EQ(cause.join(QLatin1Char(' ')), c.cause);
        QStringList expected{view.line};
        if (!c.timeLine.isEmpty())
            expected << c.timeLine;
        EXPECT_EQ(result, expected);
    }
}

// A cause too long for the box even in the smallest font gives way to the result: the MU line
// and its time stay whole, and the last line of the cause shown ends in an ellipsis.
TEST(ResultBoxLayout, ACauseTooLongForTheBoxNeverCoversTheResult)
{
    ResultView view;
    view.present = true;
    view.line = QStringLiteral("MU = 300.8");
    view.timeLine = QStringLiteral("(1.25 min)");
    view.cause =
        QStringLiteral("A very long cause that says far more than the box can hold. ").repeated(8);
    const QSize box = kResultBox;
    const auto texts = LayOutResultBox(view, box, QApplication::font());
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[texts.size() - 2].text, view.line);
    EXPECT_EQ(texts.back().text, view.timeLine);
    const ResultBoxText &lastCause = texts[texts.size() - 3];
    EXPECT_TRUE(lastCause.cause);
    EXPECT_TRUE(lastCause.text.endsWith(QChar(0x2026))) << lastCause.text.toStdString();
    for (const ResultBoxText &t : texts) {
        EXPECT_TRUE(QRect(QPoint(0, 0), box).contains(t.rect)) << t.text.toStdString();
        if (t.cause) {
            EXPECT_LE(t.rect.bottom(), texts[texts.size() - 2].rect.top());
        }
    }
}

// The cause is drawn readably: never below 9 pixels, the smallest text the main window draws
// anywhere (its labels are 10 and 12 pixels). A cause that fits the box at that size shows
// whole, the time standing beside the MU line when the cause needs its row; a longer one (the
// cobalt wedge estimate) shows its start, its last line ending in an ellipsis, and the result
// lines stay whole.
TEST(ResultBoxLayout, DrawsTheCauseReadablyWholeWhereItFits)
{
    const QSize box = kResultBox;
    const QString estimate = QStringLiteral(
        "The factor 0.730 of wedge \"W45\" of \"Co-60\" at 3.0 cm off axis toward its thin end "
        "was estimated without data (0.550 on the axis): the beam data give no off-axis table "
        "and no thin-end factor.");
    const QString minutes = QStringLiteral("Minutes = 3.28");
    const QString mu = QStringLiteral("MU = 300.8");
    struct Case
    {
        const char *what;
        QString line;
        QString timeLine;
        QString cause;
        bool whole; // the whole cause fits the box
    };
    const Case cases[] = {
        {"held jaw with a time", mu, QStringLiteral("(1.25 min)"), kHeldCause, true},
        {"factor product", mu, QString(), kProductCause, true},
        {"factor product with a time", mu, QStringLiteral("(1.25 min)"), kProductCause, true},
        {"missing wedge with a time", QStringLiteral("MU = 999.9"), QStringLiteral("(1.25 min)"),
         kMissingWedgeCause, true},
        {"cobalt wedge estimate", minutes, QString(), estimate, false},
        {"wedge estimate with a time", mu, QStringLiteral("(1.25 min)"), estimate, false},
    };
    constexpr int kReadablePixels = 9;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ResultView view;
        view.present = true;
        view.line = c.line;
        view.timeLine = c.timeLine;
        view.cause = c.cause;
        const auto [cause, result, smallest] = LayOutChecked(view, box);
        EXPECT_GE(smallest, kReadablePixels);
        QStringList expected{view.line};
        if (!c.timeLine.isEmpty())
            expected << c.timeLine;
        EXPECT_EQ(result, expected);
        const QString shown = cause.join(QLatin1Char(' '));
        if (c.whole) {
            EXPECT_EQ(shown, c.cause);
            continue;
        }
        // Three lines of the start: what the matter is, the rest in the tooltip.
        EXPECT_GE(cause.size(), 3);
        ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(c.cause.startsWith(shown.chopped(1).trimmed())) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("of wedge \"W45\""))) << shown.toStdString();
    }
}

// Without a field the box is empty.
TEST(ResultBoxLayout, DrawsNothingWithoutAField)
{
    ResultView view;
    view.cause = QStringLiteral("Anything");
    EXPECT_TRUE(LayOutResultBox(view, QSize(176, 52), QApplication::font()).empty());
}

} // namespace
