#pragma once

// Where the names of the points on a beam's-eye picture go (the prescription point and the dose
// points, on the block editor's canvas and on the calculation sheet), so that no name is drawn
// over another name or over a point's mark, also when the points lie close together. Pixels of
// the picture, y growing downward. No widgets: the callers draw.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

// One name to place: the point's mark (its centre) and the name's box, as the font measures it.
struct PointLabelRequest
{
    QPoint mark;
    QSize size; // advance and height of the name
    int ascent; // of the name's font
};

// Where one name went: the baseline's left end for drawText, the box it covers, and the short
// line joining the mark to it (from beside the mark toward the name's corner).
struct PointLabelPlace
{
    QPoint baseline;
    QRect box;
    QPoint leaderFrom, leaderTo;
};

// Half the side of the square each mark keeps free of names, pixels.
constexpr int kPointMarkRoom = 3;

// Places the names in order. Each goes above and to the right of its mark, as a name always
// stood, when that place is free of the names placed before and of every mark; else at the first
// free place among the other three corners, then the same corners a line (the name's height)
// farther out each time; a name with no free place takes the one that covers the
// least of the names and marks (points packed too densely for their names). With `bounds` (the
// picture), a place that leaves it is not free either.
std::vector<PointLabelPlace> PlacePointLabels(const std::vector<PointLabelRequest> &requests,
                                              const QRect &bounds = QRect());
