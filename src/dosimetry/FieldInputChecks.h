#pragma once

#include <QStringList>

class FieldClass;

// The entered values that make a field's MU meaningless, each named for the user: an SSD, a
// field-size distance or a jaw opening of 0 or less, or a negative prescription depth. They are
// kept as entered; each adds one line to `warnings`, so the MU is shown invalid with its cause.
// (A user factor of 0 or less is named by the factor-product check, which lists the UDF.)
void AppendInputWarnings(const FieldClass &field, QStringList &warnings);
