#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class BeamClass;
class MachineClass;

// Reads one beam file into a new beam record for the unit named `unitName`, not yet part of any
// unit: the keywords every beam shares (names, colours, calibration geometry, field and jaw
// limits, default angles, jaw names, unit kind and beam type), then the reader of the beam's
// kind (photon, cobalt-60 or electron). `lines` is the whole file with the read window over all
// of it; `digest` its MD5 digest. Each place where a counted block of the file (a table, a
// profile, a list) is cut short is appended to `problems`, naming the key and the line; a beam
// read with problems must not be used, since the missing values read as zeros. Null when the
// beam name is empty.
std::shared_ptr<BeamClass> ReadNewBeam(const QString &unitName, const QStringList &lines,
                                       const QString &digest, QStringList &problems);

// Appends `beam` to the unit named `unitName` (found by its name or an alternate name), as its
// last beam, and gives the unit the beam's kind. False, and nothing changes, when the beam is
// null, the unit is not found or it already has a beam of that name or alternate name.
bool AttachNewBeam(std::vector<std::shared_ptr<MachineClass>> &machines, const QString &unitName,
                   const std::shared_ptr<BeamClass> &beam);

// ReadNewBeam then AttachNewBeam. Nothing is read when the beam name is empty, the unit is not
// found, or the unit already has a beam of that name or alternate name; nothing is added when
// the file has problems, which are appended to `problems` when it is given. True when the beam
// was added.
bool AddNewBeam(std::vector<std::shared_ptr<MachineClass>> &machines, const QString &unitName,
                const QStringList &lines, const QString &digest, QStringList *problems = nullptr);
