#pragma once

#include <QStringList>
#include <memory>

class BeamClass;
class CountedBlockReader;

// Reads the electron keywords of a beam file into `beam` (after the common keywords): virtual
// source distance, energy parameters, cutouts, dose rates and cones with their depth-dose and
// SSD output-factor tables. `file` notes a cutout, rate, cone name, depth row or SSD row that
// is missing or holds fewer values than the counts say. A null beam does nothing.
void AddNewElectronBeam(const std::shared_ptr<BeamClass> &beam, CountedBlockReader &file);
