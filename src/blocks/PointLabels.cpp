#include "blocks/PointLabels.h"

#include <cstdint>

namespace {

// How far from the mark a name and its leader stand, pixels: the leader runs diagonally from 4
// to 8 pixels off the mark, the name begins 10 pixels across and 6 pixels up (or down) from it.
constexpr int kLeaderNear = 4;
constexpr int kLeaderFar = 8;
constexpr int kNameAcross = 10;
constexpr int kNameUp = 6;
// Farther rings tried before a name keeps its first place.
constexpr int kRings = 12;

QRect MarkBox(const QPoint &mark)
{
    return QRect(mark.x() - kPointMarkRoom, mark.y() - kPointMarkRoom, 2 * kPointMarkRoom + 1,
                 2 * kPointMarkRoom + 1);
}

// The place in one corner: dx, dy are +1 or -1 (right, down), ring the lines farther out.
PointLabelPlace Corner(const PointLabelRequest &r, int dx, int dy, int ring)
{
    PointLabelPlace place;
    const int away = ring * r.size.height();
    const int left = dx > 0 ? r.mark.x() + kNameAcross : r.mark.x() - kNameAcross - r.size.width();
    // Above: the baseline 6 pixels over the mark, as before; below: the box's top as far under.
    const int baseline =
        dy < 0 ? r.mark.y() - kNameUp - away : r.mark.y() + kNameUp + away + r.ascent;
    place.baseline = QPoint(left, baseline);
    place.box = QRect(left, baseline - r.ascent, r.size.width(), r.size.height());
    place.leaderFrom = QPoint(r.mark.x() + dx * kLeaderNear, r.mark.y() + dy * kLeaderNear);
    place.leaderTo = QPoint(r.mark.x() + dx * kLeaderFar, r.mark.y() + dy * kLeaderFar);
    // A name moved farther out is joined to its mark all the way to its near corner.
    if (ring > 0)
        place.leaderTo = QPoint(dx > 0 ? place.box.left() - 2 : place.box.right() + 2,
                                dy < 0 ? place.box.bottom() : place.box.top());
    return place;
}

} // namespace

std::vector<PointLabelPlace> PlacePointLabels(const std::vector<PointLabelRequest> &requests,
                                              const QRect &bounds)
{
    std::vector<QRect> taken;
    taken.reserve(requests.size() * 2);
    for (const PointLabelRequest &r : requests)
        taken.push_back(MarkBox(r.mark));
    std::vector<PointLabelPlace> places;
    places.reserve(requests.size());
    static const int corners[4][2] = {{1, -1}, {1, 1}, {-1, -1}, {-1, 1}};
    for (const PointLabelRequest &r : requests) {
        // The first free place; with none, the place that covers the least of what is drawn.
        PointLabelPlace chosen = Corner(r, 1, -1, 0);
        int64_t least = -1;
        for (int ring = 0; ring < kRings && least != 0; ++ring)
            for (const auto &corner : corners) {
                const PointLabelPlace place = Corner(r, corner[0], corner[1], ring);
                int64_t covered = 0;
                // A name cut off at the picture's edge is as bad as a covered one.
                if (bounds.isValid()) {
                    const QRect inside = bounds.intersected(place.box);
                    covered += int64_t(place.box.width()) * place.box.height() -
                               int64_t(inside.width()) * inside.height();
                }
                for (const QRect &box : taken) {
                    const QRect both = box.intersected(place.box);
                    if (!both.isEmpty())
                        covered += int64_t(both.width()) * both.height();
                }
                if (least < 0 || covered < least) {
                    chosen = place;
                    least = covered;
                }
                if (least == 0)
                    break;
            }
        taken.push_back(chosen.box);
        places.push_back(chosen);
    }
    return places;
}
