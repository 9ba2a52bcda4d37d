/*
 * Resets a cone's scalars and name, leaving its four lists untouched.
 */
#include "core/ConeClass.h"

void ConeClass::Init()
{
    Dmax = 0.0;
    factor = 0.0;
    index = 0;
    length = 0.0;
    width = 0.0;
    xField = 0.0;
    yField = 0.0;
    numDepths = 0;
    numSSDs = 0;
    name.clear();
}
