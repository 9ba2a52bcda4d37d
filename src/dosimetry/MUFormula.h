#pragma once

// The factor product of each monitor-unit road and the formula text that shows it, both read
// from one ordered list of named factors, so that the printed sheet shows exactly the factors
// the MU was divided by, in the order they were multiplied.

#include <QString>
#include <vector>

struct MUFactors;

// The five layouts of the formula text, one per road of the calculation.
enum class MUFormulaLayout { OpenSAD, OpenSSD, BlockedSAD, BlockedSSD, Electron };

// One multiplier of the MU product: its name, as a warning about a product that is 0 or not
// finite names it, and its value (a fraction; the calibration in cGy per MU, or cGy per minute
// for cobalt-60).
struct MUFactor
{
    const char *name;
    double value;
};

// One number of the formula text: the factors multiplied into it (left to right), the label
// printed after it, the display mask ("#.00" or "#.000") and, for the blocked roads, the text
// after the label that shows how the number was formed from the sector integration.
struct MUFormulaTerm
{
    std::vector<MUFactor> factors;
    const char *label;
    const char *mask;
    QString detail;
};

// The list of the layout, from the factors as the road left them: calib, frac, then
//   OpenSAD, BlockedSAD: TMR, Sc, Sp, SADf;
//   OpenSSD, BlockedSSD: PDD (PDD x FFactor in one number), Sc, Sp (Ss open, Sp blocked),
//     SSDf;
// then OAR, wedge, tray, misc, rate, UDF; Electron: calib, frac, PDD, OF, cutout, misc, rate,
// UDF. inverseSquare is the ratio ((f + dm) / (f + d))² that only the blocked SSD layout shows.
std::vector<MUFormulaTerm> MUFormulaTerms(MUFormulaLayout layout, const MUFactors &factors,
                                          double inverseSquare = 0.0);

// Product of every factor of the terms, multiplied left to right in double precision.
double MUFactorProduct(const std::vector<MUFormulaTerm> &terms);

// The product of the layout's list, MUFactorProduct(MUFormulaTerms(layout, factors,
// inverseSquare)) to the bit, without making the texts the product does not read.
double MUFactorProduct(MUFormulaLayout layout, const MUFactors &factors,
                       double inverseSquare = 0.0);

// The formula text "MU=<RxDose> Rx / [<terms>]" of the terms, rxDose in cGy shown with the mask
// "###.0". The electron layout writes each label in brackets after its number ("(Rx)",
// "(calib)" ...); the photon layouts write a space and the label.
// The text of the last few term lists is kept with a copy of everything it was made from
// (layout, dose, every term's factor values, label, mask and detail) and handed out again only
// for inputs equal to those bit for bit.
QString MUFormulaText(MUFormulaLayout layout, double rxDose,
                      const std::vector<MUFormulaTerm> &terms);

// The same text always made afresh: the reference the kept texts are tested against.
QString MUFormulaTextUnkept(MUFormulaLayout layout, double rxDose,
                            const std::vector<MUFormulaTerm> &terms);

// Appends `value` as FormatNumber(value, mask) writes it, for the formula's masks: optional
// whole digits, a point and fixed fraction digits ("#.00", "#.000", "###.0"). The same text
// (shortest round-trip digits rounded half away from zero, "-" only while a non-zero digit
// remains), built without a text per number; any other mask, a magnitude of 10^15 or more and
// a value that is not finite go through FormatNumber itself.
void AppendFormulaNumber(QString &text, double value, const char *mask);
