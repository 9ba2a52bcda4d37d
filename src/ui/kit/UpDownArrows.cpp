/*
 * Draws two stacked bevel buttons with arrows in the current style and turns left clicks into the
 * Up or Down callbacks. The press records in m_pressed which half is held, so paintEvent draws
 * that half sunken until release. m_controlHeld is recorded before the callback runs, so the
 * handler can read ControlHeld().
 */
#include "ui/kit/UpDownArrows.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

UpDownArrows::UpDownArrows(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void UpDownArrows::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int half = height() / 2;
    // With an odd height the lower half gets the extra pixel: 21 gives halves of 10 and 11.
    const QRect halves[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
    for (int i = 0; i < 2; ++i) {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = halves[i];
        if ((i == 0 && m_pressed == 1) || (i == 1 && m_pressed == -1))
            button.state |= QStyle::State_Sunken;
        else
            button.state |= QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &painter, this);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = halves[i].adjusted(2, 2, -2, -2);
        style()->drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
                               &arrow, &painter, this);
    }
}

void UpDownArrows::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    // This split matches the painted halves; with a height of 21, y below 10 selects the upper
    // arrow.
    const bool upper = event->position().y() < height() / 2;
    m_pressed = upper ? 1 : -1;
    m_controlHeld = event->modifiers() & Qt::ControlModifier;
    update();
    if (upper) {
        if (Up)
            Up();
    } else if (Down) {
        Down();
    }
}

void UpDownArrows::mouseReleaseEvent(QMouseEvent *)
{
    m_pressed = 0;
    update();
}
