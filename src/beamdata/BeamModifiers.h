#pragma once

#include <QString>
#include <memory>

class BeamClass;

// Creation of a beam's modifiers (wedges, miscellaneous modifiers, trays, electron cutouts) and
// dose rates. Each is appended to its list with its position as index; names are not checked,
// so a repeated name is added and the look-ups (BeamDataLookups.h) then find the earlier one.

// Appends a modifier of kind `type` (ModifierClass::kWedge .. kCutout). `width` and `length`
// are texts stored as their numeric values (cm); `key` is a cutout's shape word, "none" for the
// other kinds. A null beam does nothing.
void AddNewModifier(const std::shared_ptr<BeamClass> &beam, int32_t type, const QString &name,
                    const QString &pictureName, double factor, const QString &key,
                    const QString &width, const QString &length);

// Appends a dose rate with its output factor (fraction) and nominal dose rate. A null beam does
// nothing.
void AddNewRate(const std::shared_ptr<BeamClass> &beam, const QString &name, double factor,
                double doseRate);
