#pragma once

// The depth-dose graphs as frames (see GraphFrame.h). The axis graph plots the dose on the
// field's prescription axis, summed with the current patient's fields marked to mix, in per
// cent of its largest sample against depth below the skin, with a dose-at marker at the
// field's PDDDepth; the beam-data graph plots the beam's PDD or TMR table against square field
// size, one curve per tabulated depth.
//
// The doses come from GetMixedDose, which reads the factors the last CalcMU of each field
// left: callers calculate each field marked to mix and then the current field first, and hand
// those calculations to the graph, whose note line then says when an MU it rests on is invalid.
//
// The note line, under the title and the marker text, says what the curve rests on, one note
// after the other, each set on as many lines as the graph's width needs: an invalid MU (in
// red, with its first cause), a calculation depth unlike the physical one (the curve is the
// dose in water and the Rx line stands at the calculation depth), an electron cone's tabulated
// Dmax away from the curve's peak.

#include "dosimetry/FieldResult.h"
#include "present/GraphFrame.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class BeamClass;
class FieldClass;
class SetupClass;

// One calculation an axis graph's doses rest on: the field's place in the current patient
// (index) and what CalcAndStoreMU gave for it just before the drawing.
struct SummedFieldResult
{
    int32_t index = -1;
    FieldResult result;
};

// The note on the MU the axis graph of `field` rests on (InvalidMUNote with the first cause):
// of the field's own calculation when that MU is invalid, else of the first other field in
// `results` whose MU is invalid; empty when every MU is valid or no calculation is given.
QString SummedMUNote(const FieldClass &field, const std::vector<SummedFieldResult> &results);

// The note of a field prescribed at a depth whose calculation depth is unlike its physical one
// (cm, as the calculation takes them): the curve is the dose in water, and the Rx line stands at
// the calculation depth, not at the prescription point. Empty otherwise.
QString WaterDepthNote(const std::shared_ptr<FieldClass> &field,
                       const std::shared_ptr<BeamClass> &beam);

// The axis graph of a photon field (depth range from the beam's PDD table, samples every
// 0.1 cm to 3.9 cm below the bolus surface and every cm beyond).
// `results`: the calculations just made of the field and of the fields marked to mix.
GraphFrame PhotonDepthDoseFrame(const std::shared_ptr<FieldClass> &field, const QRect &rect,
                                const QColor &background, const GraphTextMeasure &measure,
                                const std::vector<SummedFieldResult> &results = {});
// The axis graph of an electron field (depth range from its cone's depth table, whole cm, at
// least 8; samples every 0.1 cm over the table).
GraphFrame ElectronDepthDoseFrame(const std::shared_ptr<FieldClass> &field, const QRect &rect,
                                  const QColor &background, const GraphTextMeasure &measure,
                                  const std::vector<SummedFieldResult> &results = {});
// View 0 of the depth-dose window: the axis graph of the set-up's field, or the no-selection
// page. Marks the mixed-dose ray crossings of every field of the current patient out of date
// first, so they follow the fields' present geometry.
GraphFrame AxisDepthDoseFrame(const std::shared_ptr<SetupClass> &setup, const QRect &rect,
                              const QColor &background, const GraphTextMeasure &measure,
                              const std::vector<SummedFieldResult> &results = {});
// View 1: the beam's PDD (plotType 0) or TMR (plotType 1) table of a photon field, or the
// no-selection page; nothing for an electron field.
GraphFrame BeamDataFrame(int32_t plotType, const std::shared_ptr<SetupClass> &setup,
                         const QRect &rect, const QColor &background,
                         const GraphTextMeasure &measure);
