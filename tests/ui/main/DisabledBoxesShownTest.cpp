// A text box of the main window that the field shown does not let the user change looks as a
// disabled box looks: the style's greyed text on the window's background, never the black on
// the field's own colour that a box to type in has. Given back, it has the field's colours
// again.

#include "MainWindowTestSupport.h"

#include "core/Colors.h"
#include "ui/kit/CheckBox.h"

namespace {

class DisabledBoxesShown : public MainWindowTest
{
protected:
    // The field's course colours, which a box the user can type in shows.
    QColor CourseText() { return gCourseTextColor[size_t(Patient().fieldIndex)]; }
    QColor CourseBackground() { return gCourseColor[size_t(Patient().fieldIndex)]; }

    // Whether the box as drawn on the screen has a pixel of the field's background colour.
    bool DrawnOnCourseBackground(TextField *box)
    {
        return HasColour(box->grab().toImage(), CourseBackground());
    }

    void ExpectOffered(TextField *box, const QString &text)
    {
        EXPECT_TRUE(box->isEnabled());
        EXPECT_EQ(box->text(), text);
        EXPECT_EQ(box->palette().color(QPalette::Active, QPalette::Text), CourseText());
        EXPECT_EQ(box->palette().color(QPalette::Active, QPalette::Base), CourseBackground());
        EXPECT_TRUE(DrawnOnCourseBackground(box));
    }

    void ExpectNotOffered(TextField *box, const QString &text)
    {
        EXPECT_FALSE(box->isEnabled());
        EXPECT_EQ(box->text(), text);
        const QColor greyed = box->palette().color(QPalette::Disabled, QPalette::Text);
        EXPECT_NE(greyed, box->palette().color(QPalette::Active, QPalette::Text));
        EXPECT_NE(greyed, CourseText());
        EXPECT_NE(box->palette().color(QPalette::Disabled, QPalette::Base), CourseBackground());
        EXPECT_FALSE(DrawnOnCourseBackground(box));
    }
};

// Each box taken away and given back by the gesture that does it. Before, a box taken away
// still read black on the field's pale yellow, like a box to type in, and only its arrows greyed.
TEST_F(DisabledBoxesShown, ABoxTheFieldDoesNotOfferLooksDisabled)
{
    // 6 MV, SSD 100, Sym 15 x 15, 200 cGy at 10 cm, as a user types it.
    TypeOpenSixMVField(QStringLiteral("15"));
    Type(window->PY2(), QStringLiteral("15"));
    TimerTick();

    struct Case
    {
        const char *what;
        TextField *box;
        std::function<void()> takeAway, giveBack;
        const char *textBefore, *textTakenAway, *textGivenBack;
    } const cases[] = {
        // Under SAD the box shows the skin distance of the isocentre at 10 cm depth: 90 cm.
        {"the SSD under an SAD set-up", window->PSSDField(), [&] { Click(window->PSADBtn()); },
         [&] { Click(window->PSSDBtn()); }, "100.0", "90.0", "90.0"},
        {"the jaws under a locked field size", window->PX1(), [&] { Click(window->PFieldLock()); },
         [&] { Click(window->PFieldLock()); }, "15.0", "15.0", "15.0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ExpectOffered(c.box, QLatin1String(c.textBefore));
        c.takeAway();
        ExpectNotOffered(c.box, QLatin1String(c.textTakenAway));
        // A refresh with nothing changed leaves it so.
        window->RefreshFromModel();
        ExpectNotOffered(c.box, QLatin1String(c.textTakenAway));
        c.giveBack();
        ExpectOffered(c.box, QLatin1String(c.textGivenBack));
    }
}

} // namespace
