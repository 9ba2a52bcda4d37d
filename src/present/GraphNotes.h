#pragma once

// What the windows that draw a field's dose (the depth-dose graph, the isodose picture) say
// about the MU their cGy rest on, computed without widgets.

#include <QString>
#include <cstdint>

// The note on an invalid MU: "MU invalid: " and the cause, "Treatment time" in place of "MU" on
// a cobalt-60 beam, "MU of mixed field N" when the MU is that of another field summed in, N its
// number in the field list (index + 1); 0 names the drawn field's own MU.
QString InvalidMUNote(const QString &cause, bool cobalt, int32_t mixedFieldNumber = 0);
