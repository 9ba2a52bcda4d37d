#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class MachineClass;

// Reads one beam file into a new beam of the unit named `unitName` (found by its name or an
// alternate name): the keywords every beam shares (names, colours, calibration geometry, field
// and jaw limits, default angles, jaw names, unit kind and beam type), then the reader of the
// beam's kind (photon, cobalt-60 or electron). `lines` is the whole file with the read window
// over all of it; `digest` its MD5 digest. Nothing is created when the beam name is empty, the
// unit is not found, or the unit already has a beam of that name or alternate name.
void AddNewBeam(std::vector<std::shared_ptr<MachineClass>> &machines, const QString &unitName,
                const QStringList &lines, const QString &digest);
