#pragma once

#include <QStringList>
#include <memory>

class BeamClass;

// Reads the electron keywords of a beam file into `beam` (after the common keywords): virtual
// source distance, energy parameters, cutouts, dose rates and cones with their depth-dose and
// SSD output-factor tables. A null beam does nothing.
void AddNewElectronBeam(const std::shared_ptr<BeamClass> &beam, const QStringList &lines);
