#include "dosimetry/MUFormula.h"

#include "core/Globals.h"
#include "platform/NumberFormat.h"

#include <QStringList>

namespace {

// Calibration, isodose and modifier factors.
const char *const kTwo = "#.00";
// Depth-dose and scatter quantities.
const char *const kThree = "#.000";

QString Number(double value, const char *mask)
{
    return FormatNumber(value, QString::fromLatin1(mask));
}

MUFormulaTerm Term(const char *label, double value, const char *mask)
{
    return {{{label, value}}, label, mask, QString()};
}

// How the blocked SAD road formed its TMR from the sector integration.
QString BlockedTMRDetail()
{
    return QStringLiteral(" {((") + Number(gTARd0, kThree) + " TAR0 + " + Number(gSARsum, kThree) +
           " SAR) / " + Number(gBSF, kThree) + " BSF}";
}

// How the blocked SSD road formed its depth dose (times F) from the sector integration.
QString BlockedPDDDetail(double inverseSquare)
{
    return QStringLiteral(" {") + Number(gFFactor, kThree) + " F x (" + Number(gTARd0, kThree) +
           " TAR0 + " + Number(gSARsum, kThree) + " SAR) x " + Number(inverseSquare, kThree) +
           "(((f+dm)/(f+d))^2)) / " + Number(gBSF, kThree) + " BSF}";
}

// The modifiers, off-axis ratio and user factor that end every photon list.
void AppendPhotonModifiers(std::vector<MUFormulaTerm> &terms)
{
    terms.push_back(Term("OAR", gOARFactor, kTwo));
    terms.push_back(Term("wedge", gWedgeFactor, kTwo));
    terms.push_back(Term("tray", gTrayFactor, kTwo));
    terms.push_back(Term("misc", gMiscFactor, kTwo));
    terms.push_back(Term("rate", gRateFactor, kTwo));
    terms.push_back(Term("UDF", gUserFactor, kTwo));
}

} // namespace

std::vector<MUFormulaTerm> MUFormulaTerms(MUFormulaLayout layout, double inverseSquare)
{
    std::vector<MUFormulaTerm> terms{Term("calib", gCalibFactor, kTwo),
                                     Term("frac", gIsodoseFactor, kTwo)};
    switch (layout) {
    case MUFormulaLayout::Electron:
        terms.push_back(Term("PDD", gEPDD, kThree));
        terms.push_back(Term("OF", gEOutputFactor, kThree));
        terms.push_back(Term("cutout", gCutoutFactor, kTwo));
        terms.push_back(Term("misc", gMiscFactor, kTwo));
        terms.push_back(Term("rate", gRateFactor, kTwo));
        terms.push_back(Term("UDF", gUserFactor, kTwo));
        return terms;
    case MUFormulaLayout::OpenSAD:
    case MUFormulaLayout::BlockedSAD: {
        MUFormulaTerm tmr = Term("TMR", gTMR, kThree);
        if (layout == MUFormulaLayout::BlockedSAD)
            tmr.detail = BlockedTMRDetail();
        terms.push_back(tmr);
        terms.push_back(Term("Sc", gSc, kThree));
        terms.push_back(Term("Sp", gSp, kThree));
        terms.push_back(Term("SADf", gSADFactor, kThree));
        break;
    }
    case MUFormulaLayout::OpenSSD:
    case MUFormulaLayout::BlockedSSD: {
        const bool blocked = layout == MUFormulaLayout::BlockedSSD;
        // The depth dose is printed with the F factor already applied.
        terms.push_back({{{"PDD", gPDD}, {"F", gFFactor}},
                         "PDD",
                         kThree,
                         blocked ? BlockedPDDDetail(inverseSquare) : QString()});
        terms.push_back(Term("Sc", gSc, kThree));
        // The open road reads the phantom scatter at the skin square (gSs); the blocked road
        // takes it from the backscatter sum (gSp).
        terms.push_back(Term("Sp", blocked ? gSp : gSs, kThree));
        terms.push_back(Term("SSDf", gSSDFactor, kThree));
        break;
    }
    }
    AppendPhotonModifiers(terms);
    return terms;
}

double MUFactorProduct(const std::vector<MUFormulaTerm> &terms)
{
    double product = 1.0;
    for (const MUFormulaTerm &term : terms) {
        for (const MUFactor &factor : term.factors)
            product *= factor.value;
    }
    return product;
}

QString MUFormulaText(MUFormulaLayout layout, double rxDose,
                      const std::vector<MUFormulaTerm> &terms)
{
    const bool electron = layout == MUFormulaLayout::Electron;
    QStringList shown;
    for (const MUFormulaTerm &term : terms) {
        double value = 1.0;
        for (const MUFactor &factor : term.factors)
            value *= factor.value;
        const QString label = QLatin1String(term.label);
        shown << Number(value, term.mask) +
                     (electron ? QStringLiteral("(") + label + QStringLiteral(")")
                               : QStringLiteral(" ") + label) +
                     term.detail;
    }
    return QStringLiteral("MU=") + Number(rxDose, "###.0") +
           (electron ? QStringLiteral("(Rx) / [") : QStringLiteral(" Rx / [")) +
           shown.join(QStringLiteral(" x ")) + QStringLiteral("]");
}

QString BuildMUFormulaText(MUFormulaLayout layout, double rxDose, double inverseSquare)
{
    return MUFormulaText(layout, rxDose, MUFormulaTerms(layout, inverseSquare));
}
