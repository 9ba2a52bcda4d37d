#pragma once

#include <QLabel>

// A one-line, non-selectable text in the form; black text on a transparent background, so a
// label shows the group box, tab page or window picture it stands on instead of a patch of the
// window colour.
class Label : public QLabel
{
    Q_OBJECT
public:
    explicit Label(QWidget *parent = nullptr);
};
