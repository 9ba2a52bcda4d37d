/*
 * Sets up a one-line, unselectable label drawn in black without filling its own background.
 */
#include "ui/kit/Label.h"

Label::Label(QWidget *parent) : QLabel(parent)
{
    setWordWrap(false);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setAutoFillBackground(false);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}
