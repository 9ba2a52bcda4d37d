#pragma once
// The blocked road of the MU calculation: a photon field whose block is enabled for scatter
// integration, with an outline of 3 or more points and a blocked percentage above 0. The MU
// comes from the sector integration at the prescription point (TAR = zero-field TAR + SAR sum,
// phantom scatter = backscatter sum / refSp) instead of from an equivalent square of the jaws.

#include "dosimetry/MUFormula.h"

#include <memory>

class BeamClass;
struct MUFactors;
class FieldClass;

struct BlockedRoadResult
{
    // A factor product was formed (SAD or SSD set-up); false for any other set-up mode, which
    // gets no MU and no formula text.
    bool formed = false;
    // The layout of the road's factor list and formula text: BlockedSAD or BlockedSSD.
    MUFormulaLayout layout = MUFormulaLayout::BlockedSAD;
    double product = 0.0; // the product of the layout's factor list, left to right
    double MU = 0.0;      // RxDose / product when the product is greater than 0, else 0
    // SSD set-up: ((f + dm) / (f + d))², the inverse square carried in PDD (f calibssd, dm the
    // depth of maximum dose of the reference field, d the physical depth + the bolus, the depth
    // below the surface the beam enters); 0 otherwise.
    double inverseSquare = 0.0;
};

// Runs the sector integration at the prescription point (physDepth, calcDepth: cm without
// bolus, the depths of the MU calculation) and forms the blocked SAD or SSD factor product (the
// layout's MUFormulaTerms) from the factors already set for the field (calibration, isodose,
// off-axis, wedge, tray, miscellaneous, rate, user). isoEqSquare: equivalent square of the jaws
// at the isocentre (cm), where Sc is read. Writes TARd0, SARsum, BSF, Sc, Sp, TAR and, by
// set-up, TMR and SADFactor (SAD) or PDD, FFactor (the distance part of F alone:
// CalcFDistanceFactor) and SSDFactor (SSD) into factors.
BlockedRoadResult CalcBlockedFieldMU(const std::shared_ptr<FieldClass> &field,
                                     const std::shared_ptr<BeamClass> &beam, double physDepth,
                                     double calcDepth, double isoEqSquare, MUFactors &factors);

// True when the field takes the blocked road: block enabled, effFieldMode 1, 3 or more outline
// points and pctBlocked above 0.
bool TakesBlockedRoad(const FieldClass &field);
