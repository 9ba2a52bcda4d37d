#pragma once

// The depth-dose graphs as frames (see GraphFrame.h). The axis graph plots the dose on the
// field's prescription axis, summed with the current patient's fields marked to mix, in per
// cent of its largest sample against depth below the skin, with a dose-at marker at the
// field's PDDDepth; the beam-data graph plots the beam's PDD or TMR table against square field
// size, one curve per tabulated depth.
//
// The doses come from GetMixedDose, which reads the factors the last CalcMU of each field
// left: callers calculate each field marked to mix and then the current field first.

#include "present/GraphFrame.h"

#include <QColor>
#include <QRect>
#include <memory>

class FieldClass;
class SetupClass;

// The axis graph of a photon field (depth range from the beam's PDD table, samples every
// 0.1 cm to 3.9 cm below the bolus surface and every cm beyond).
GraphFrame PhotonDepthDoseFrame(const std::shared_ptr<FieldClass> &field, const QRect &rect,
                                const QColor &background, const GraphTextMeasure &measure);
// The axis graph of an electron field (depth range from its cone's depth table, whole cm, at
// least 8; samples every 0.1 cm over the table).
GraphFrame ElectronDepthDoseFrame(const std::shared_ptr<FieldClass> &field, const QRect &rect,
                                  const QColor &background, const GraphTextMeasure &measure);
// View 0 of the depth-dose window: the axis graph of the set-up's field, or the no-selection
// page. Marks the mixed-dose ray crossings of every field of the current patient out of date
// first, so they follow the fields' present geometry.
GraphFrame AxisDepthDoseFrame(const std::shared_ptr<SetupClass> &setup, const QRect &rect,
                              const QColor &background, const GraphTextMeasure &measure);
// View 1: the beam's PDD (plotType 0) or TMR (plotType 1) table of a photon field, or the
// no-selection page; nothing for an electron field.
GraphFrame BeamDataFrame(int32_t plotType, const std::shared_ptr<SetupClass> &setup,
                         const QRect &rect, const QColor &background,
                         const GraphTextMeasure &measure);
