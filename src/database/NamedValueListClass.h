#pragma once

#include "database/NamedValueClass.h"

#include <cstdint>
#include <memory>
#include <vector>

// The learned field labels in file or table order; numItems equals the number of entries
// whenever an operation has returned.
class NamedValueListClass
{
public:
    int32_t numItems = 0;
    std::vector<std::shared_ptr<NamedValueClass>> items;

    void Init();
};
