#pragma once

// Where the result box puts its texts: the cause of the result along the top, wrapped to the
// box's width in a readable font, and the MU (or minutes) line with its treatment
// time under it or beside it, in the space the cause leaves. Computed apart from the painting so
// that what is drawn can be checked without reading pixels.

#include <QFont>
#include <QRect>
#include <QString>
#include <vector>

struct ResultView;

// One line of text of the box, in its font; `rect` is the line's box (left end, the font's
// ascent above the baseline and its descent below), in the canvas's pixels.
struct ResultBoxText
{
    QString text;
    QFont font;
    QRect rect;
    bool cause = false; // a line of the cause
};

// The lines of `view` in a box of `size` (pixels) drawn with `base` as the canvas's font; empty
// without a field. The cause is wrapped at word boundaries (anywhere inside a word longer than
// the box) in a 9-pixel font, never smaller so that it stays readable; when under the MU line
// the time would take a row the cause needs, the time stands beside the MU. A cause longer than
// the box holds shows its start, its last line shown ending in an ellipsis.
std::vector<ResultBoxText> LayOutResultBox(const ResultView &view, QSize size, const QFont &base);
