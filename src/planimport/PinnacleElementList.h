#pragma once

#include "planimport/PinnacleElement.h"

#include <memory>
#include <vector>

// The parsed elements of one block level of a planning-server file, in file order.
class PinnacleElementList
{
public:
    std::vector<std::shared_ptr<PinnacleElement>> item;
};
