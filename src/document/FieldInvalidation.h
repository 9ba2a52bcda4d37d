#pragma once

#include <memory>

class FieldClass;

// Marks the field's isodose dose matrix out of date, and nothing else.
void InvalidateDosimetry(const std::shared_ptr<FieldClass> &field);
