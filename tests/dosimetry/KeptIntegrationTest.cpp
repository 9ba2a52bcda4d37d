// A sector integration taken from what a result holder kept equals, to the last bit, the
// integration computed afresh: after every kind of change of its inputs (the raster and so the
// rays, a single crossing, a count, the open start, each depth, the SSD, the bolus, each beam
// table, the isocentre distance, the room for candidates, gPi) the next call gives what the
// uncached integration gives on a copy of the same field, and each such change does move the
// result, so a kept result that outlived its inputs would be seen. The same holds when the
// calls are made as a calculation makes them, inside a scope that compares the beam's tables
// once.

#include "RasterTestSupport.h"
#include "core/ConstantTables.h"
#include "core/EditFlags.h"

#include "dosimetry/DosePointCrossings.h"
#include "dosimetry/FieldRaster.h"
#include "dosimetry/SectorIntegration.h"

#include <cstring>
#include <functional>
#include <string>

using rastertest::RasterTest;
using testbeams::MakeRow;
using testbeams::MakeTable;

namespace {

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The outputs of one integration.
struct Outputs
{
    double geometricField, SARsum, BSFsum, TARd0, effectiveField;
    int32_t numEffFields;
    std::vector<double> effFields;

    bool operator==(const Outputs &o) const
    {
        if (effFields.size() != o.effFields.size())
            return false;
        for (size_t k = 0; k < effFields.size(); ++k)
            if (!SameBits(effFields[k], o.effFields[k]))
                return false;
        return SameBits(geometricField, o.geometricField) && SameBits(SARsum, o.SARsum) &&
               SameBits(BSFsum, o.BSFsum) && SameBits(TARd0, o.TARd0) &&
               SameBits(effectiveField, o.effectiveField) && numEffFields == o.numEffFields;
    }
};

template <class Holder> Outputs OutputsOf(const Holder &h)
{
    return {h.geometricField, h.SARsum,       h.BSFsum,   h.TARd0,
            h.effectiveField, h.numEffFields, h.effFields};
}

class KeptIntegrationTest : public RasterTest
{
public:
    using RasterTest::beam;
    using RasterTest::field;
    using RasterTest::SetBlock;

    // The prescription point's depths and bolus handed to the integration (cm).
    double rxPhysDepth = 10.0, rxCalcDepth = 10.0, rxBolus = 0.0;
    // The beam handed to the integrations (the field's own, or a copy of it).
    std::shared_ptr<BeamClass> used;

    void SetUp() override
    {
        RasterTest::SetUp();
        // Smooth tables with every entry in use: SAR radii 0..8 cm and TAR sizes 0..20 cm at
        // depths 5, 10 and 20 cm, so that a change of any entry near the radii met moves the
        // sums. The TAR row dips at 12 cm: a target between 0.74 and 0.76 has two candidates.
        beam->SAR = MakeTable({0, 2, 4, 6, 8}, {5, 10, 20},
                              {{0, 0.08, 0.13, 0.17, 0.20},
                               {0, 0.10, 0.16, 0.20, 0.23},
                               {0, 0.12, 0.19, 0.24, 0.27}});
        beam->TAR = MakeTable({0, 4, 8, 12, 16, 20}, {5, 10, 20},
                              {{0.70, 0.78, 0.84, 0.83, 0.88, 0.90},
                               {0.60, 0.70, 0.76, 0.74, 0.80, 0.83},
                               {0.40, 0.50, 0.57, 0.56, 0.62, 0.66}});
        beam->EqCircle = MakeRow({0, 2, 4, 6, 8});
        beam->BSF = MakeRow({1.00, 1.02, 1.03, 1.035, 1.04});
        used = beam;
        field->calcDepth = field->physDepth = 10.0;
        field->X1 = field->X2 = field->Y1 = field->Y2 = 8.0;
        // The 16 x 16 cm opening less a 6 x 6 cm corner block.
        SetBlock({{-8, -8}, {8, -8}, {8, 2}, {2, 2}, {2, 8}, {-8, 8}});
        field->block->enable = true;
        field->block->effFieldMode = 1;
        AddDosePoint(-3.0, 1.0);
        AddDosePoint(5.0, 5.0); // under the corner block
        gCalcDosePointRadii = true;
        DrawField(field);
    }

    // A copy of the field with its own block and dose points.
    std::shared_ptr<FieldClass> Twin() const
    {
        auto twin = std::make_shared<FieldClass>(*field);
        twin->block = std::make_shared<BlockClass>(*field->block);
        for (auto &p : twin->dosePoint)
            p = std::make_shared<DosePointClass>(*p);
        return twin;
    }

    // The prescription point's and each dose point's outputs: kept (and computed when the
    // inputs changed) on the field, computed afresh on its copy.
    std::vector<Outputs> Kept()
    {
        std::vector<Outputs> out;
        RxCalcEffectiveFieldTAR(field, used, rxPhysDepth, rxCalcDepth, rxBolus);
        out.push_back(OutputsOf(*field->block));
        for (const auto &p : field->dosePoint) {
            DPCalcEffectiveFieldTAR(field, used, p);
            out.push_back(OutputsOf(*p));
        }
        return out;
    }
    std::vector<Outputs> Afresh(const std::shared_ptr<FieldClass> &twin) const
    {
        std::vector<Outputs> out;
        RxCalcEffectiveFieldTARUncached(twin, used, rxPhysDepth, rxCalcDepth, rxBolus);
        out.push_back(OutputsOf(*twin->block));
        for (const auto &p : twin->dosePoint) {
            DPCalcEffectiveFieldTARUncached(twin, used, p);
            out.push_back(OutputsOf(*p));
        }
        return out;
    }

    DosePointClass &Point(size_t k) { return *field->dosePoint[k]; }
};

struct Change
{
    const char *name;
    std::function<void(KeptIntegrationTest &)> apply;
    // The change moves the results (false for changes that keep every input's bits or
    // restore earlier ones).
    bool moves;
};

// Every kind of change of an integration's inputs, once each, in turn.
std::vector<Change> EveryChange()
{
    using T = KeptIntegrationTest;
    const double pi = gPi;
    return {
        {"nothing", [](T &) {}, false},
        {"a dose point moved and its rays cast again",
         [](T &t) {
             t.Point(0).x = -2.0;
             CalcDPRadii(t.field->Buffer(), t.field, t.field->dosePoint[0]);
         },
         true},
        {"the block redrawn smaller",
         [](T &t) {
             t.SetBlock({{-8, -8}, {8, -8}, {8, 4}, {4, 4}, {4, 8}, {-8, 8}});
             gCalcDosePointRadii = true;
             DrawField(t.field);
         },
         true},
        {"one crossing 1e-6 cm further out",
         [](T &t) {
             for (auto *row :
                  {&t.field->hCrossing[5], &t.Point(0).hCrossing[5], &t.Point(1).hCrossing[5]})
                 (*row)[1] += 1e-6;
         },
         true},
        {"a ray's count one less",
         [](T &t) {
             for (auto *count : {&t.field->xcount[9], &t.Point(0).xCount[9], &t.Point(1).xCount[9]})
                 *count -= 1.0;
         },
         true},
        {"the start taken as blocked / open",
         [](T &t) {
             t.field->xStart = !t.field->xStart;
             for (auto &p : t.field->dosePoint)
                 p->underBlock = !p->underBlock;
         },
         true},
        {"back to the previous start",
         [](T &t) {
             t.field->xStart = !t.field->xStart;
             for (auto &p : t.field->dosePoint)
                 p->underBlock = !p->underBlock;
         },
         true},
        {"calculation depths",
         [](T &t) {
             t.rxCalcDepth = 12.0;
             for (auto &p : t.field->dosePoint)
                 p->calcDepth = 12.0;
         },
         true},
        {"physical depths",
         [](T &t) {
             t.rxPhysDepth = 11.0;
             for (auto &p : t.field->dosePoint)
                 p->physDepth = 11.0;
         },
         true},
        {"SSDs",
         [](T &t) {
             t.field->SSD = 95.0;
             for (auto &p : t.field->dosePoint)
                 p->SSD = 93.0;
         },
         true},
        {"bolus",
         [](T &t) {
             t.rxBolus = 1.0;
             t.field->bolus = 1.0;
         },
         true},
        {"one SAR entry", [](T &t) { t.beam->SAR[2][2] += 0.01; }, true},
        {"one TAR entry", [](T &t) { t.beam->TAR[2][1] += 0.01; }, true},
        {"one backscatter entry", [](T &t) { t.beam->BSF[2] += 0.002; }, true},
        {"one equivalent-circle radius", [](T &t) { t.beam->EqCircle[2] += 0.5; }, true},
        {"a SAR depth row inserted at 15 cm",
         [](T &t) {
             t.beam->SAR.insert(t.beam->SAR.begin() + 3, {15, 0, 0.14, 0.22, 0.28, 0.31});
         },
         true},
        {"the isocentre distance", [](T &t) { t.beam->isocenter = 80.0; }, true},
        {"another beam object with the same tables",
         [](T &t) { t.used = std::make_shared<BeamClass>(*t.beam); }, false},
        {"room for one candidate only",
         [](T &t) {
             t.field->block->effFields.resize(1);
             for (auto &p : t.field->dosePoint)
                 p->effFields.resize(1);
         },
         true},
        {"room for none",
         [](T &t) {
             t.field->block->effFields.clear();
             for (auto &p : t.field->dosePoint)
                 p->effFields.clear();
         },
         true},
        {"gPi", [pi](T &) { gPi = pi * (1.0 + 1e-9); }, true},
        {"gPi back", [pi](T &) { gPi = pi; }, true},
    };
}

TEST_F(KeptIntegrationTest, EveryChangeOfAnInputGivesTheFreshResults)
{
    const double pi = gPi;
    std::vector<Outputs> before = Afresh(Twin());
    for (const Change &change : EveryChange()) {
        change.apply(*this);
        const std::vector<Outputs> fresh = Afresh(Twin());
        // Twice: the first call after the change, then one that finds its own inputs kept.
        for (int call = 1; call <= 2; ++call) {
            const std::vector<Outputs> kept = Kept();
            ASSERT_EQ(kept.size(), fresh.size());
            for (size_t k = 0; k < kept.size(); ++k)
                EXPECT_TRUE(kept[k] == fresh[k])
                    << change.name << ", call " << call << ", holder " << k;
        }
        bool moved = false;
        for (size_t k = 0; k < fresh.size(); ++k)
            moved = moved || !(fresh[k] == before[k]);
        EXPECT_EQ(moved, change.moves) << change.name;
        before = fresh;
    }
    gPi = pi;
}

TEST_F(KeptIntegrationTest, EveryChangeBetweenTwoCalculationsGivesTheFreshResults)
{
    // As a field's MU is calculated: the prescription point and every dose point integrate
    // inside one steady scope, which compares the beam's tables once. Each change, the beam
    // tables' included, falls between two calculations, as an edit falls between two refreshes.
    const double pi = gPi;
    for (const Change &change : EveryChange()) {
        change.apply(*this);
        const std::vector<Outputs> fresh = Afresh(Twin());
        for (int call = 1; call <= 2; ++call) {
            std::vector<Outputs> kept;
            {
                const SteadyBeamTablesScope calculation;
                // A nested scope, as a calculation inside another one opens.
                const SteadyBeamTablesScope inner;
                kept = Kept();
            }
            ASSERT_EQ(kept.size(), fresh.size());
            for (size_t k = 0; k < kept.size(); ++k)
                EXPECT_TRUE(kept[k] == fresh[k])
                    << change.name << ", call " << call << ", holder " << k;
        }
    }
    gPi = pi;
}

TEST_F(KeptIntegrationTest, TwoBeamsReadInOneCalculationKeepTheirOwnTables)
{
    // A beam equal to the field's but for one SAR entry, integrated in the same scope right after
    // the field's own beam: each beam's tables are compared with its own copy, so neither takes
    // the other's results.
    auto other = std::make_shared<BeamClass>(*beam);
    other->SAR[2][2] += 0.01;
    std::vector<Outputs> fresh[2];
    used = beam;
    fresh[0] = Afresh(Twin());
    used = other;
    fresh[1] = Afresh(Twin());
    bool differ = false;
    for (size_t k = 0; k < fresh[0].size(); ++k)
        differ = differ || !(fresh[0][k] == fresh[1][k]);
    ASSERT_TRUE(differ);
    for (int round = 0; round < 2; ++round) {
        const SteadyBeamTablesScope calculation;
        for (int b = 0; b < 2; ++b) {
            used = b == 0 ? beam : other;
            const std::vector<Outputs> kept = Kept();
            ASSERT_EQ(kept.size(), fresh[b].size());
            for (size_t k = 0; k < kept.size(); ++k)
                EXPECT_TRUE(kept[k] == fresh[b][k])
                    << "round " << round << ", beam " << b << ", holder " << k;
        }
    }
}

TEST_F(KeptIntegrationTest, HoldersKeepTheirOwnResults)
{
    // Two fields drawn alike but for their SSD, calculated in turn: each takes its own kept
    // results, never the other's.
    auto other = Twin();
    other->SSD = 90.0;
    other->bufferDirty = true;
    gCalcDosePointRadii = true;
    DrawField(other);
    for (int round = 0; round < 2; ++round) {
        for (const auto &f : {field, other}) {
            auto twin = std::make_shared<FieldClass>(*f);
            twin->block = std::make_shared<BlockClass>(*f->block);
            RxCalcEffectiveFieldTAR(f, beam, 10.0, 10.0, 0.0);
            RxCalcEffectiveFieldTARUncached(twin, beam, 10.0, 10.0, 0.0);
            EXPECT_TRUE(OutputsOf(*f->block) == OutputsOf(*twin->block)) << "round " << round;
        }
    }
    EXPECT_FALSE(OutputsOf(*field->block) == OutputsOf(*other->block));
}

} // namespace
