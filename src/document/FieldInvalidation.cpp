/*
 * Clears only the given field's DoseMatrixValid flag; a null pointer is ignored.
 */
#include "document/FieldInvalidation.h"

#include "document/FieldClass.h"

void InvalidateDosimetry(const std::shared_ptr<FieldClass> &field)
{
    if (field)
        field->DoseMatrixValid = false;
}
