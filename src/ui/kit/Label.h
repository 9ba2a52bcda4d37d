#pragma once

#include <QLabel>

// A one-line, non-selectable text in the form; opaque, black text.
class Label : public QLabel
{
    Q_OBJECT
public:
    explicit Label(QWidget *parent = nullptr);
};
