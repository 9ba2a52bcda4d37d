/*
 * Brings a profile back to zero depth, zero points and its starting drawing colour.
 */
#include "core/ProfileClass.h"

void ProfileClass::Init()
{
    depth = 0.0;
    numPoints = 0;
    rgb = QColor(128, 0, 0);
}
