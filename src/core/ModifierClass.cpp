#include "core/ModifierClass.h"

void ModifierClass::Init()
{
    wedgeAngle = 0.0;
    enabled = false;
    index = 0;
    maxFieldWidth = 40.0;
    maxFieldLength = 40.0;
    name.clear();
    pictureName.clear();
    modifierPicture = QImage();
    // 0 matches none of kWedge to kCutout, so a filter by kind passes over the record.
    type = 0;
    altNames.clear();
}
