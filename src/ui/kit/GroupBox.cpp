/*
 * Builds the form's captioned frame, which never takes the keyboard focus.
 */
#include "ui/kit/GroupBox.h"

GroupBox::GroupBox(QWidget *parent) : QGroupBox(parent)
{
    setFocusPolicy(Qt::NoFocus);
}
