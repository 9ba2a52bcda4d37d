#pragma once

#include <memory>
#include <vector>

class PinnacleElement;

// The parsed elements of one block level of a planning-server file.
class PinnacleElementList
{
public:
    std::vector<std::shared_ptr<PinnacleElement>> item;
};
