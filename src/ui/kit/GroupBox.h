#pragma once

#include <QGroupBox>

// A captioned frame of the form; it delivers no events. Its children are placed in its own
// coordinates, which the form builder derives from window coordinates.
class GroupBox : public QGroupBox
{
    Q_OBJECT
public:
    explicit GroupBox(QWidget *parent = nullptr);
};
