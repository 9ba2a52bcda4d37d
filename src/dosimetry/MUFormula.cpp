#include "dosimetry/MUFormula.h"

#include "dosimetry/FieldResult.h"
#include "platform/NumberFormat.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Calibration, isodose and modifier factors.
const char *const kTwo = "#.00";
// Depth-dose and scatter quantities.
const char *const kThree = "#.000";

MUFormulaTerm Term(const char *label, double value, const char *mask)
{
    return {{{label, value}}, label, mask, QString()};
}

// How the blocked SAD road formed its TMR from the sector integration: (TAR0 + SAR) / BSF,
// every bracket closed so that the reader can redo the product.
QString BlockedTMRDetail(const MUFactors &f)
{
    QString text = QStringLiteral(" {(");
    text.reserve(64);
    AppendFormulaNumber(text, f.TARd0, kThree);
    text += QLatin1String(" TAR0 + ");
    AppendFormulaNumber(text, f.SARsum, kThree);
    text += QLatin1String(" SAR) / ");
    AppendFormulaNumber(text, f.BSF, kThree);
    text += QLatin1String(" BSF}");
    return text;
}

// How the blocked SSD road formed its depth dose (times F) from the sector integration:
// (F x (TAR0 + SAR) x inverse square) / BSF, every bracket closed.
QString BlockedPDDDetail(const MUFactors &f, double inverseSquare)
{
    QString text = QStringLiteral(" {(");
    text.reserve(112);
    AppendFormulaNumber(text, f.FFactor, kThree);
    text += QLatin1String(" F x (");
    AppendFormulaNumber(text, f.TARd0, kThree);
    text += QLatin1String(" TAR0 + ");
    AppendFormulaNumber(text, f.SARsum, kThree);
    text += QLatin1String(" SAR) x ");
    AppendFormulaNumber(text, inverseSquare, kThree);
    text += QLatin1String(" ((f+dm)/(f+d))^2) / ");
    AppendFormulaNumber(text, f.BSF, kThree);
    text += QLatin1String(" BSF}");
    return text;
}

// The modifiers, off-axis ratio and user factor that end every photon list.
void AppendPhotonModifiers(std::vector<MUFormulaTerm> &terms, const MUFactors &f)
{
    terms.push_back(Term("OAR", f.OAR, kTwo));
    terms.push_back(Term("wedge", f.wedge, kTwo));
    terms.push_back(Term("tray", f.tray, kTwo));
    terms.push_back(Term("misc", f.misc, kTwo));
    terms.push_back(Term("rate", f.rate, kTwo));
    terms.push_back(Term("UDF", f.user, kTwo));
}

} // namespace

void AppendFormulaNumber(QString &text, double value, const char *mask)
{
    // The formula's masks: optional whole digits, a point, fixed fraction digits.
    const char *point = std::strchr(mask, '.');
    int32_t places = 0;
    bool fixedPlaces = point != nullptr;
    for (const char *m = mask; *m && fixedPlaces; ++m) {
        if (m < point)
            fixedPlaces = *m == '#';
        else if (m > point)
            fixedPlaces = *m == '0' && ++places > 0;
    }
    const double magnitude = std::fabs(value);
    if (!fixedPlaces || !(magnitude < 1.0e15) || places < 1 || places > 6) {
        text += FormatNumber(value, QString::fromLatin1(mask));
        return;
    }
    char scientific[40];
    const auto written = std::to_chars(scientific, scientific + sizeof scientific, magnitude,
                                       std::chars_format::scientific);
    // Significant digits, then the exponent: the value is 0.<digits> x 10^intLength.
    char digits[24];
    int32_t count = 0;
    const char *c = scientific;
    for (; c < written.ptr && *c != 'e'; ++c)
        if (*c != '.')
            digits[count++] = *c;
    int32_t exponent = 0;
    const bool negativeExponent = c + 1 < written.ptr && c[1] == '-';
    for (const char *e = c + 2; e < written.ptr; ++e)
        exponent = exponent * 10 + (*e - '0');
    const int32_t intLength = (negativeExponent ? -exponent : exponent) + 1;
    const auto digitAt = [&](int32_t position) { // position 0 is the first whole digit
        return position >= 0 && position < count ? digits[position] : '0';
    };
    // Whole digits and fraction digits in one row, with a spare place for a carry.
    char row[32];
    int32_t length = 0;
    row[length++] = '0';
    for (int32_t k = 0; k < intLength; ++k)
        row[length++] = digitAt(k);
    for (int32_t k = 0; k < places; ++k)
        row[length++] = digitAt(intLength + k);
    if (digitAt(intLength + places) >= '5') {
        int32_t k = length - 1;
        while (row[k] == '9') {
            row[k] = '0';
            --k;
        }
        row[k] += 1;
    }
    const int32_t wholeEnd = length - places;
    int32_t first = 0;
    while (first < wholeEnd && row[first] == '0')
        ++first;
    bool nonZero = first < wholeEnd;
    for (int32_t k = wholeEnd; k < length && !nonZero; ++k)
        nonZero = row[k] != '0';
    char out[40];
    int32_t n = 0;
    if (value < 0.0 && nonZero)
        out[n++] = '-';
    for (int32_t k = first; k < wholeEnd; ++k)
        out[n++] = row[k];
    out[n++] = '.';
    for (int32_t k = wholeEnd; k < length; ++k)
        out[n++] = row[k];
    text += QLatin1String(out, n);
}

namespace {

// The layout's list; `details` false leaves the blocked roads' detail texts empty (the product
// does not read them).
std::vector<MUFormulaTerm> TermsOf(MUFormulaLayout layout, const MUFactors &f, double inverseSquare,
                                   bool details)
{
    std::vector<MUFormulaTerm> terms;
    // Room for the longest layout (12 terms) at once.
    terms.reserve(12);
    terms.push_back(Term("calib", f.calib, kTwo));
    terms.push_back(Term("frac", f.isodose, kTwo));
    switch (layout) {
    case MUFormulaLayout::Electron:
        terms.push_back(Term("PDD", f.EPDD, kThree));
        terms.push_back(Term("OF", f.EOutput, kThree));
        terms.push_back(Term("cutout", f.cutout, kTwo));
        terms.push_back(Term("misc", f.misc, kTwo));
        terms.push_back(Term("rate", f.rate, kTwo));
        terms.push_back(Term("UDF", f.user, kTwo));
        return terms;
    case MUFormulaLayout::OpenSAD:
    case MUFormulaLayout::BlockedSAD: {
        MUFormulaTerm tmr = Term("TMR", f.TMR, kThree);
        if (layout == MUFormulaLayout::BlockedSAD && details)
            tmr.detail = BlockedTMRDetail(f);
        terms.push_back(tmr);
        terms.push_back(Term("Sc", f.Sc, kThree));
        terms.push_back(Term("Sp", f.Sp, kThree));
        terms.push_back(Term("SADf", f.SADFactor, kThree));
        break;
    }
    case MUFormulaLayout::OpenSSD:
    case MUFormulaLayout::BlockedSSD: {
        const bool blocked = layout == MUFormulaLayout::BlockedSSD;
        const bool detailed = blocked && details;
        // The depth dose is printed with the F factor already applied.
        terms.push_back({{{"PDD", f.PDD}, {"F", f.FFactor}},
                         "PDD",
                         kThree,
                         detailed ? BlockedPDDDetail(f, inverseSquare) : QString()});
        terms.push_back(Term("Sc", f.Sc, kThree));
        // The open road reads the phantom scatter at the skin square (f.Ss); the blocked road
        // takes it from the backscatter sum (f.Sp).
        terms.push_back(Term("Sp", blocked ? f.Sp : f.Ss, kThree));
        terms.push_back(Term("SSDf", f.SSDFactor, kThree));
        break;
    }
    }
    AppendPhotonModifiers(terms, f);
    return terms;
}

} // namespace

std::vector<MUFormulaTerm> MUFormulaTerms(MUFormulaLayout layout, const MUFactors &f,
                                          double inverseSquare)
{
    return TermsOf(layout, f, inverseSquare, true);
}

double MUFactorProduct(MUFormulaLayout layout, const MUFactors &factors, double inverseSquare)
{
    return MUFactorProduct(TermsOf(layout, factors, inverseSquare, false));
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

namespace {

bool SameBits(double a, double b)
{
    uint64_t x = 0, y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

// Most factors a term multiplies (the depth dose and F of the SSD layouts).
constexpr size_t kMostTermFactors = 2;

// One term as the text shows it: label, mask, the values of its factors and its detail text.
struct KeptTerm
{
    const char *label = nullptr;
    const char *mask = nullptr;
    size_t count = 0;
    std::array<double, kMostTermFactors> values{};
    QString detail;
};

bool SameText(const char *a, const char *b)
{
    return a == b || (a && b && std::strcmp(a, b) == 0);
}

// Everything the text is made from, bit for bit: the layout, the dose, and of every term its
// factors' values, its label, its mask and its detail text. Its storage is reused when another
// list takes its place, so that keeping a text costs no allocation once the room is full.
struct KeptFormula
{
    bool held = false; // false: holds nothing that may be matched
    MUFormulaLayout layout = MUFormulaLayout::OpenSAD;
    double rxDose = 0.0;
    std::vector<KeptTerm> terms;
    QString text;

    bool Matches(MUFormulaLayout otherLayout, double otherDose,
                 const std::vector<MUFormulaTerm> &otherTerms) const
    {
        if (!held || layout != otherLayout || !SameBits(rxDose, otherDose) ||
            terms.size() != otherTerms.size())
            return false;
        for (size_t k = 0; k < terms.size(); ++k) {
            const KeptTerm &a = terms[k];
            const MUFormulaTerm &b = otherTerms[k];
            if (a.count != b.factors.size() || !SameText(a.label, b.label) ||
                !SameText(a.mask, b.mask) || a.detail != b.detail)
                return false;
            for (size_t j = 0; j < a.count; ++j)
                if (!SameBits(a.values[j], b.factors[j].value))
                    return false;
        }
        return true;
    }

    // Holds the list and its text; a list with a term of more factors than a kept term has
    // room for is not held.
    void Hold(MUFormulaLayout l, double dose, const std::vector<MUFormulaTerm> &list,
              const QString &made)
    {
        held = false;
        terms.resize(list.size());
        for (size_t k = 0; k < list.size(); ++k) {
            const MUFormulaTerm &from = list[k];
            if (from.factors.size() > kMostTermFactors)
                return;
            KeptTerm &to = terms[k];
            to.label = from.label;
            to.mask = from.mask;
            to.count = from.factors.size();
            for (size_t j = 0; j < to.count; ++j)
                to.values[j] = from.factors[j].value;
            to.detail = from.detail;
        }
        layout = l;
        rxDose = dose;
        text = made;
        held = true;
    }
};

// The texts of the last fields calculated: a patient's fields are calculated in turn, and one
// field again and again while nothing it reads changes.
constexpr size_t kKeptFormulas = 32;

} // namespace

QString MUFormulaText(MUFormulaLayout layout, double rxDose,
                      const std::vector<MUFormulaTerm> &terms)
{
    thread_local std::vector<KeptFormula> kept;
    thread_local size_t next = 0;
    for (const KeptFormula &k : kept)
        if (k.Matches(layout, rxDose, terms))
            return k.text;
    const QString text = MUFormulaTextUnkept(layout, rxDose, terms);
    if (kept.size() < kKeptFormulas) {
        kept.emplace_back();
        kept.back().Hold(layout, rxDose, terms, text);
    } else {
        kept[next].Hold(layout, rxDose, terms, text);
        next = (next + 1) % kKeptFormulas;
    }
    return text;
}

QString MUFormulaTextUnkept(MUFormulaLayout layout, double rxDose,
                            const std::vector<MUFormulaTerm> &terms)
{
    const bool electron = layout == MUFormulaLayout::Electron;
    // One text, grown in place: no text per number.
    QString text;
    text.reserve(qsizetype(32 + 24 * terms.size()));
    text += QLatin1String("MU=");
    AppendFormulaNumber(text, rxDose, "###.0");
    text += electron ? QLatin1String("(Rx) / [") : QLatin1String(" Rx / [");
    bool first = true;
    for (const MUFormulaTerm &term : terms) {
        double value = 1.0;
        for (const MUFactor &factor : term.factors)
            value *= factor.value;
        if (!first)
            text += QLatin1String(" x ");
        first = false;
        AppendFormulaNumber(text, value, term.mask);
        if (electron) {
            text += QLatin1Char('(');
            text += QLatin1String(term.label);
            text += QLatin1Char(')');
        } else {
            text += QLatin1Char(' ');
            text += QLatin1String(term.label);
        }
        text += term.detail;
    }
    text += QLatin1Char(']');
    return text;
}
