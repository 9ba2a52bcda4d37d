// The names of the points on a beam's-eye picture stay clear of each other and of the marks,
// also when the points lie close together, and a lone name keeps its usual place.

#include "blocks/PointLabels.h"

#include <gtest/gtest.h>

namespace {

// Names 20 x 12 pixels with an ascent of 9, as a short name in a 12-pixel font.
PointLabelRequest Name(int x, int y)
{
    return {QPoint(x, y), QSize(20, 12), 9};
}

QRect MarkBox(const QPoint &mark)
{
    return QRect(mark.x() - kPointMarkRoom, mark.y() - kPointMarkRoom, 2 * kPointMarkRoom + 1,
                 2 * kPointMarkRoom + 1);
}

TEST(PointLabels, ALoneNameStandsAboveRightOfItsMark)
{
    const auto places = PlacePointLabels({Name(100, 100)});
    ASSERT_EQ(places.size(), 1u);
    // drawText at (x + 10, y - 6), the leader from (x + 4, y - 4) to (x + 8, y - 8).
    EXPECT_EQ(places[0].baseline, QPoint(110, 94));
    EXPECT_EQ(places[0].box, QRect(110, 85, 20, 12));
    EXPECT_EQ(places[0].leaderFrom, QPoint(104, 96));
    EXPECT_EQ(places[0].leaderTo, QPoint(108, 92));
}

TEST(PointLabels, NamesOfNearbyPointsCoverNoNameAndNoMark)
{
    struct Case
    {
        const char *what;
        std::vector<QPoint> marks;
    } const cases[] = {
        {"two on one spot", {{100, 100}, {100, 100}}},
        {"a row 3 pixels apart", {{100, 100}, {103, 100}, {106, 100}, {109, 100}}},
        {"a column 5 pixels apart", {{100, 100}, {100, 105}, {100, 110}, {100, 115}}},
        {"a cluster of nine",
         {{90, 90},
          {95, 90},
          {100, 90},
          {90, 95},
          {95, 95},
          {100, 95},
          {90, 100},
          {95, 100},
          {100, 100}}},
        {"a mark under the first name's place", {{100, 100}, {115, 90}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<PointLabelRequest> requests;
        for (const QPoint &mark : c.marks)
            requests.push_back(Name(mark.x(), mark.y()));
        const auto places = PlacePointLabels(requests);
        ASSERT_EQ(places.size(), c.marks.size());
        for (size_t a = 0; a < places.size(); ++a) {
            EXPECT_EQ(places[a].baseline.y() - 9, places[a].box.top());
            for (const QPoint &mark : c.marks)
                EXPECT_FALSE(places[a].box.intersects(MarkBox(mark)))
                    << "name " << a << " covers the mark at " << mark.x() << "," << mark.y();
            for (size_t b = a + 1; b < places.size(); ++b)
                EXPECT_FALSE(places[a].box.intersects(places[b].box))
                    << "names " << a << " and " << b;
        }
    }
}

} // namespace
