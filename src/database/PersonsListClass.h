#pragma once

#include "database/PersonClass.h"

#include <cstdint>
#include <memory>
#include <vector>

// A staff list (doctors, residents or planners) in file or table order; never sorted here.
// numPersons equals the number of entries whenever an operation has returned.
class PersonsListClass
{
public:
    int32_t numPersons = 0;
    std::vector<std::shared_ptr<PersonClass>> persons;

    void Init();
};
