#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class FieldClass;

// One patient document with its fields.
class PatientClass
{
public:
    std::vector<std::shared_ptr<FieldClass>> field;
    int32_t fieldIndex = 0; // the patient's current field
};
