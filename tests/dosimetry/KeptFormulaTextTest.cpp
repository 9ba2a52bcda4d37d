// A formula text handed out again from the kept texts equals, character for character, the text
// made afresh from the same terms: after each input of the text is changed once (the dose, every
// factor a layout shows, the inverse square, the layout), on every layout, and after more term
// lists than are kept have pushed the first ones out. Each change that a layout shows moves its
// text, so a kept text that outlived its inputs would be seen.

#include "dosimetry/FieldResult.h"
#include "dosimetry/MUFormula.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

enum LayoutBit : unsigned {
    kOpenSAD = 1u << 0,
    kOpenSSD = 1u << 1,
    kBlockedSAD = 1u << 2,
    kBlockedSSD = 1u << 3,
    kElectron = 1u << 4,
    kPhoton = kOpenSAD | kOpenSSD | kBlockedSAD | kBlockedSSD,
    kEvery = kPhoton | kElectron,
};

struct Layout
{
    MUFormulaLayout layout;
    unsigned bit;
    const char *name;
};

const Layout kLayouts[] = {
    {MUFormulaLayout::OpenSAD, kOpenSAD, "open SAD"},
    {MUFormulaLayout::OpenSSD, kOpenSSD, "open SSD"},
    {MUFormulaLayout::BlockedSAD, kBlockedSAD, "blocked SAD"},
    {MUFormulaLayout::BlockedSSD, kBlockedSSD, "blocked SSD"},
    {MUFormulaLayout::Electron, kElectron, "electron"},
};

// What the text is made from.
struct Inputs
{
    double rxDose = 200.0;
    double inverseSquare = 0.914;
    MUFactors f;
};

Inputs Start()
{
    Inputs in;
    MUFactors &f = in.f;
    f.calib = 1.01;
    f.isodose = 0.95;
    f.rate = 0.99;
    f.misc = 0.98;
    f.wedge = 0.72;
    f.tray = 0.97;
    f.cutout = 0.96;
    f.OAR = 1.02;
    f.user = 1.03;
    f.EPDD = 0.912;
    f.EOutput = 0.987;
    f.Sc = 0.981;
    f.Sp = 0.993;
    f.Ss = 1.004;
    f.PDD = 0.671;
    f.TMR = 0.786;
    f.SADFactor = 1.030;
    f.SSDFactor = 0.971;
    f.FFactor = 1.012;
    f.TARd0 = 0.712;
    f.SARsum = 0.151;
    f.BSF = 1.031;
    return in;
}

struct Change
{
    const char *name;
    std::function<void(Inputs &)> apply;
    unsigned shownBy; // the layouts whose text the change moves
};

const std::vector<Change> &Changes()
{
    static const std::vector<Change> changes = {
        {"nothing", [](Inputs &) {}, 0},
        // Equal text from other bits: the kept text is not taken, the made one is the same.
        {"the dose 1e-12 cGy higher", [](Inputs &in) { in.rxDose += 1e-12; }, 0},
        {"the dose", [](Inputs &in) { in.rxDose = 180.0; }, kEvery},
        {"calibration", [](Inputs &in) { in.f.calib = 1.07; }, kEvery},
        {"isodose fraction", [](Inputs &in) { in.f.isodose = 0.90; }, kEvery},
        {"dose rate", [](Inputs &in) { in.f.rate = 0.94; }, kEvery},
        {"modifier", [](Inputs &in) { in.f.misc = 0.93; }, kEvery},
        {"user factor", [](Inputs &in) { in.f.user = 1.10; }, kEvery},
        {"wedge", [](Inputs &in) { in.f.wedge = 0.51; }, kPhoton},
        {"tray", [](Inputs &in) { in.f.tray = 0.92; }, kPhoton},
        {"off-axis ratio", [](Inputs &in) { in.f.OAR = 1.05; }, kPhoton},
        {"collimator scatter", [](Inputs &in) { in.f.Sc = 0.965; }, kPhoton},
        {"cutout", [](Inputs &in) { in.f.cutout = 0.91; }, kElectron},
        {"electron depth dose", [](Inputs &in) { in.f.EPDD = 0.855; }, kElectron},
        {"electron output", [](Inputs &in) { in.f.EOutput = 1.012; }, kElectron},
        {"phantom scatter", [](Inputs &in) { in.f.Sp = 1.011; },
         kOpenSAD | kBlockedSAD | kBlockedSSD},
        {"phantom scatter at the skin", [](Inputs &in) { in.f.Ss = 0.982; }, kOpenSSD},
        {"TMR", [](Inputs &in) { in.f.TMR = 0.744; }, kOpenSAD | kBlockedSAD},
        {"SAD factor", [](Inputs &in) { in.f.SADFactor = 1.045; }, kOpenSAD | kBlockedSAD},
        {"depth dose", [](Inputs &in) { in.f.PDD = 0.702; }, kOpenSSD | kBlockedSSD},
        {"F factor", [](Inputs &in) { in.f.FFactor = 1.031; }, kOpenSSD | kBlockedSSD},
        {"SSD factor", [](Inputs &in) { in.f.SSDFactor = 0.955; }, kOpenSSD | kBlockedSSD},
        {"zero-area TAR", [](Inputs &in) { in.f.TARd0 = 0.689; }, kBlockedSAD | kBlockedSSD},
        {"SAR sum", [](Inputs &in) { in.f.SARsum = 0.163; }, kBlockedSAD | kBlockedSSD},
        {"backscatter sum", [](Inputs &in) { in.f.BSF = 1.044; }, kBlockedSAD | kBlockedSSD},
        {"inverse square", [](Inputs &in) { in.inverseSquare = 0.887; }, kBlockedSSD},
        // A sign the mask would hide still shows: -0.0 and 0.0 differ in bits, not in text.
        {"calibration 0", [](Inputs &in) { in.f.calib = 0.0; }, kEvery},
        {"calibration -0", [](Inputs &in) { in.f.calib = -0.0; }, 0},
        {"calibration negative", [](Inputs &in) { in.f.calib = -0.5; }, kEvery},
    };
    return changes;
}

QString Kept(MUFormulaLayout layout, const Inputs &in)
{
    return MUFormulaText(layout, in.rxDose, MUFormulaTerms(layout, in.f, in.inverseSquare));
}

QString Afresh(MUFormulaLayout layout, const Inputs &in)
{
    return MUFormulaTextUnkept(layout, in.rxDose, MUFormulaTerms(layout, in.f, in.inverseSquare));
}

TEST(KeptFormulaText, EveryChangeOfAnInputGivesTheFreshText)
{
    for (const Layout &l : kLayouts) {
        SCOPED_TRACE(l.name);
        Inputs in = Start();
        QString before = Afresh(l.layout, in);
        // Kept from the start, so that the first change meets a kept text.
        EXPECT_EQ(Kept(l.layout, in), before);
        for (const Change &change : Changes()) {
            change.apply(in);
            const QString fresh = Afresh(l.layout, in);
            // Twice: the first call after the change, then one that finds its own text kept.
            for (int call = 1; call <= 2; ++call)
                EXPECT_EQ(Kept(l.layout, in), fresh) << change.name << ", call " << call;
            EXPECT_EQ(fresh != before, (change.shownBy & l.bit) != 0) << change.name;
            before = fresh;
        }
    }
}

TEST(KeptFormulaText, LayoutsOfEqualFactorsKeepTheirOwnTexts)
{
    // One set of factors shown by every layout in turn, twice: each layout takes its own text.
    const Inputs in = Start();
    for (int round = 0; round < 2; ++round)
        for (const Layout &l : kLayouts)
            EXPECT_EQ(Kept(l.layout, in), Afresh(l.layout, in)) << l.name << ", round " << round;
    EXPECT_NE(Afresh(MUFormulaLayout::OpenSAD, in), Afresh(MUFormulaLayout::BlockedSAD, in));
}

TEST(KeptFormulaText, MoreListsThanAreKeptStillGiveTheirOwnTexts)
{
    // Eighty doses 1 cGy apart, more lists than are kept, made in turn three times: a list
    // whose text was pushed out is made again, and none takes another's text.
    for (int round = 0; round < 3; ++round) {
        for (int k = 0; k < 80; ++k) {
            Inputs in = Start();
            in.rxDose = 100.0 + k;
            const QString text = Kept(MUFormulaLayout::OpenSSD, in);
            EXPECT_EQ(text, Afresh(MUFormulaLayout::OpenSSD, in)) << "round " << round << ", " << k;
            EXPECT_TRUE(text.startsWith(QStringLiteral("MU=%1.0 Rx").arg(100 + k)))
                << text.toStdString();
        }
    }
}

TEST(KeptFormulaText, ProductWithoutTextsEqualsTheProductOfTheTerms)
{
    // The blocked road's product, taken without its detail texts, is the product of the list the
    // formula shows, to the bit, on every layout and after every change.
    for (const Layout &l : kLayouts) {
        Inputs in = Start();
        for (const Change &change : Changes()) {
            change.apply(in);
            const double plain = MUFactorProduct(MUFormulaTerms(l.layout, in.f, in.inverseSquare));
            const double quick = MUFactorProduct(l.layout, in.f, in.inverseSquare);
            EXPECT_EQ(std::memcmp(&plain, &quick, sizeof plain), 0)
                << l.name << ", " << change.name;
        }
    }
}

} // namespace
