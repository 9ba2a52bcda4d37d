#include "ui/kit/CheckBox.h"
#include "ui/kit/Label.h"
#include "ui/kit/RadioButton.h"

#include <QImage>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A surface painted in a colour no style uses, as a group box or tab page paints its own.
class PaintedSurface : public QWidget
{
public:
    static constexpr QRgb kColour = 0xFFFF00FF;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QColor(kColour)); }
};

// Labels, check boxes and radio buttons stand on group boxes and tab pages: each must leave the
// surface under it as it was, outside its text and box, instead of painting a patch of the
// window colour over it.
TEST(ControlBackground, TextControlsAreTransparent)
{
    struct Case
    {
        const char *kind;
        std::function<QWidget *(QWidget *)> make;
    } cases[] = {
        {"label",
         [](QWidget *parent) {
             auto *label = new Label(parent);
             label->setText(QStringLiteral("Dose:"));
             return label;
         }},
        {"check box",
         [](QWidget *parent) {
             auto *box = new CheckBox(parent);
             box->setText(QStringLiteral("to"));
             return box;
         }},
        {"radio button",
         [](QWidget *parent) {
             auto *button = new RadioButton(parent);
             button->setText(QStringLiteral("SAD"));
             return button;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        PaintedSurface surface;
        surface.resize(200, 40);
        QWidget *control = c.make(&surface);
        // The text is short and left-aligned, so the right part of the control is empty.
        control->setGeometry(10, 10, 160, 20);
        EXPECT_FALSE(control->autoFillBackground());
        const QImage picture = surface.grab().toImage();
        for (const QPoint &p : {QPoint(165, 12), QPoint(150, 20), QPoint(168, 28)})
            EXPECT_EQ(picture.pixel(p), PaintedSurface::kColour) << p.x() << "," << p.y();
    }
}

} // namespace
