// A tooltip that Qt wraps: the lines come back whole and in order from the rich text, markup
// characters in them are shown as they are, and no text gives no tooltip.

#include "ui/kit/ToolTipText.h"

#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

TEST(ToolTipText, KeepsEveryLineWholeAsRichText)
{
    struct Case
    {
        const char *what;
        QString lines;
    };
    const Case cases[] = {
        {"one line", QStringLiteral("The beam is not in the beam data.")},
        {"two causes", QStringLiteral("The dose rate \"fast\" is not in the beam data.\n"
                                      "The wedge \"W60\" is not in the beam data.")},
        {"markup characters", QStringLiteral("Depth <b>2</b> & 3 < 4 > 1")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString tip = WrappedToolTip(c.lines);
        // Rich text is what Qt's tooltip wraps; a plain line is drawn as wide as it is.
        EXPECT_TRUE(Qt::mightBeRichText(tip)) << tip.toStdString();
        QTextDocument document;
        document.setHtml(tip);
        EXPECT_EQ(document.toPlainText(), c.lines);
    }
}

TEST(ToolTipText, NoTextGivesNoTooltip)
{
    EXPECT_EQ(WrappedToolTip(QString()), QString());
}

} // namespace
