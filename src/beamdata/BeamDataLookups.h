#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class MachineClass;

// Index of the unit whose name or one of whose alternate names equals `name` exactly (letter
// case counts); -1 when none does. Empty entries are passed over.
int32_t GetMachineIndex(const std::vector<std::shared_ptr<MachineClass>> &machines,
                        const QString &name);

// Index in the unit's beam list of the beam whose name or an alternate name equals `name`
// exactly; -1 when the unit is missing, has no beams or none matches. Modality is not looked at.
int32_t GetBeamIndex(const std::shared_ptr<MachineClass> &machine, const QString &name);

class BeamClass;

// A stored name that names nothing: empty, or the word "none" in any letter case ("None",
// "NONE"). A field's unit, beams, wedge, tray, miscellaneous modifier, cone, cutout, rate and
// dynamic-wedge angle and the preferences' default names all use this one meaning, so a menu
// shows "none" exactly when the calculation uses no modifier. Spaces count: " none" is a name,
// which the beam data lack. Real names are matched by the exact look-ups below.
bool IsNoneName(const QString &name);

// Modifier, rate and cone look-ups by the name a field stores: the index (= position) of the
// first matching record in list order, compared byte for byte (letter case and spaces count);
// -1 when the beam is null, the list is empty or nothing matches. A caller that gets -1 uses a
// neutral factor of 1.

// A wedge (type 1) whose name, or one of whose alternate names, equals `name`.
int32_t GetWedgeIndex(const std::shared_ptr<BeamClass> &beam, const QString &name);
// A tray (type 3) named `name`; other kinds of the same name are passed over.
int32_t GetTrayIndex(const std::shared_ptr<BeamClass> &beam, const QString &name);
// A miscellaneous modifier (type 2) named `name`.
int32_t GetMiscIndex(const std::shared_ptr<BeamClass> &beam, const QString &name);
// An electron cutout (type 4) named `name`.
int32_t GetCutoutIndex(const std::shared_ptr<BeamClass> &beam, const QString &name);
// A dose rate named `name`.
int32_t GetRateIndex(const std::shared_ptr<BeamClass> &beam, const QString &name);
// An electron cone named `name`.
int32_t GetConeIndex(const std::shared_ptr<BeamClass> &beam, const QString &name);
