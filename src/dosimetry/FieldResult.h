#pragma once

// What the monitor-unit calculation of one field gives back: the MU, whether it can be trusted
// and why not, every factor it used with the formula text built from them, and the read-outs
// derived from the same calculation. Screens, the field list and the printed sheet read this
// value; nothing of it is kept between calculations.

#include "dosimetry/MUFormula.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// The factors of one calculation. Every factor is a dimensionless ratio (a fraction, never per
// cent) unless its line says otherwise; a factor the road did not use stays at its default.
struct MUFactors
{
    double isodose = 0.0; // prescription isodose as a fraction (RxIsodose / 100), else 1
    double calib = 0.0;   // cGy per MU at calibration; cobalt-60: cGy per minute
    double rate = 0.0;    // dose-rate factor
    double misc = 0.0;    // miscellaneous modifier factor
    double wedge = 0.0;   // wedge factor at the prescription point
    double tray = 0.0;    // tray factor
    double cutout = 0.0;  // electron cutout factor
    double OAR = 0.0;     // off-axis ratio at the prescription point
    double user = 1.0;    // the field's user factor (UDF)
    double EPDD = 0.0;    // electron depth dose as a fraction (the cone's per cent / 100)
    double EOutput = 0.0; // electron output factor at the field's SSD
    double Sc = 0.0;      // collimator scatter, at the jaws' square at the isocentre
    double Sp = 0.0;      // phantom scatter (blocked roads: backscatter sum / refSp)
    double Ss = 0.0;      // phantom scatter at the skin square (open SSD road)
    // Depth dose as a fraction: the table's per cent / 100 on the open SSD road; on the
    // blocked SSD road (TARd0 + SARsum) x ((f + dm) / (f + d))² / BSF.
    double PDD = 0.0;
    double TMR = 0.0;       // tissue-maximum ratio (blocked SAD road: TAR / BSF)
    double TAR = 0.0;       // tissue-air ratio of the blocked roads: TARd0 + SARsum
    double SADFactor = 0.0; // inverse square from the calibration point to the isocentre
    double SSDFactor = 0.0; // inverse square from the calibration SSD to the field's SSD
    double FFactor = 0.0;   // the F factor of an SSD set-up at another SSD than calibssd
    double TARd0 = 0.0;     // zero-area tissue-air ratio at the prescription depth
    double SARsum = 0.0;    // sector mean of the scatter-air ratio at the prescription point
    double BSF = 0.0;       // sector mean of the backscatter factor at the prescription point
};

// Positions of the field's modifiers, dose rate and cone in the beam's lists; -1 for none or
// for a name the beam does not have.
struct ModifierIndexes
{
    int32_t wedge = -1;
    int32_t tray = -1;
    int32_t misc = -1;
    int32_t rate = -1;
    int32_t cutout = -1;
    int32_t cone = -1;
};

struct FieldResult
{
    // The calculation ran past its checks (a unit, a field and a beam, a current raster, a
    // prescription point not under a block); false for a refused field.
    bool calculated = false;
    double MU = 0.0; // monitor units; minutes for a cobalt-60 beam; 0 when none was formed
    // Treatment time (minutes) at the field's dose rate for a linac beam whose rate names a dose
    // rate above 0; 0 otherwise.
    double minutes = 0.0;
    bool cobalt = false; // the beam is a cobalt-60 beam: MU holds minutes
    // Valid exactly when warnings is empty: otherwise the MU is shown red and the sheet
    // lists the causes.
    bool valid = false;
    QStringList warnings; // why the MU is not valid, one sentence per cause, in the order found
    // What the user must read beside the MU although it leaves the MU valid, one sentence each,
    // listed after the causes wherever they are (the result box, the sheet): a prescription
    // point under a block that is not counted gets the open field's MU, rightly, and says so.
    QStringList notes;
    QString formula;                  // "MU=<RxDose> Rx / [...]", from the same terms as the MU
    std::vector<MUFormulaTerm> terms; // the ordered factor list the MU was divided by
    MUFactors factors;
    ModifierIndexes indexes;
    // Equivalent squares (cm): of the jaws at the isocentre, where Sc is read; of the field at
    // the prescription depth (SAD roads) or at the skin (SSD roads), where the phantom scatter
    // and depth dose are read; 0 where the road read none (blocked and electron roads).
    double isoSquare = 0.0;
    double rxSquare = 0.0;
    // The block's share of the field (per cent) and its equivalent fields (cm square at the
    // skin: the geometric one from the open area, the effective one from the scatter
    // integration) as this calculation left them; 0 without a block.
    double pctBlocked = 0.0;
    double geometricField = 0.0;
    double effectiveField = 0.0;
    // The dose (cGy) at each of the field's dose points for this MU, in the field's order.
    std::vector<double> pointDoses;
};
