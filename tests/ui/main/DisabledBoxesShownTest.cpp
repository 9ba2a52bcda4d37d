// A text box of the main window that the field shown does not let the user change looks as a
// disabled box looks: the style's greyed text on the window's background, never the black on
// the field's own colour that a box to type in has. Given back, it has the field's colours
// again. The block thickness of an MLC shape shows nothing at all, since the doses take the
// MLC's transmission; the stored thickness is kept for the drawn block the shape may become.

#include "MainWindowTestSupport.h"

#include "core/Colors.h"
#include "ui/blockeditor/BlockWndw.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/PushButton.h"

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
// still read black on the field's pale yellow, like a box to type in, and only its arrows greyed;
// the thickness of an MLC shape read "7.5", a thickness nothing computed used.
TEST_F(DisabledBoxesShown, ABoxTheFieldDoesNotOfferLooksDisabled)
{
    // 6 MV, SSD 100, Sym 15 x 15, 200 cGy at 10 cm, as a user types it.
    TypeOpenSixMVField(QStringLiteral("15"), QStringLiteral("15"));
    ASSERT_DOUBLE_EQ(Field().block->thickness, 7.5);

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
        {"the block thickness under an MLC shape", window->PBlockThickness(),
         [&] {
             ReadMLCFieldAP();
             ASSERT_EQ(Field().block->mode, BlockClass::kShapeMLC);
         },
         [&] {
             ASSERT_TRUE(RunBlockEditor(window.get(), [](BlockWndw &e) {
                 Click(e.BlockBtn()); // "Draw manually"
                 Click(e.OKBtn());
             }));
             ASSERT_EQ(Field().block->mode, BlockClass::kShapeDrawn);
         },
         "7.5", "", "7.5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ExpectOffered(c.box, QLatin1String(c.textBefore));
        c.takeAway();
        ExpectNotOffered(c.box, QLatin1String(c.textTakenAway));
        // The stored thickness is the block's, whatever its box shows.
        EXPECT_DOUBLE_EQ(Field().block->thickness, 7.5);
        // A refresh with nothing changed leaves it so.
        window->RefreshFromModel();
        ExpectNotOffered(c.box, QLatin1String(c.textTakenAway));
        EXPECT_DOUBLE_EQ(Field().block->thickness, 7.5);
        c.giveBack();
        ExpectOffered(c.box, QLatin1String(c.textGivenBack));
    }
}

} // namespace
