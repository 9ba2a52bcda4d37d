// The dose rate the program gives a field by itself, for a beam and for a unit: the first rate,
// except where the rates are named after the day's output (a cobalt-60 beam), whose name no
// beam data loaded on another day hold.

#include "beamdata/RatePicking.h"
#include "core/BeamClass.h"
#include "core/MachineClass.h"
#include "core/RateClass.h"

#include <gtest/gtest.h>

namespace {

// A beam of `modality` and `subType` with the rates named `rates` in order; an empty name
// stands for an entry that is not there.
std::shared_ptr<BeamClass> BeamWith(int32_t modality, int32_t subType, const QStringList &rates)
{
    auto beam = std::make_shared<BeamClass>();
    beam->modality = modality;
    beam->subType = subType;
    for (const QString &name : rates) {
        std::shared_ptr<RateClass> rate;
        if (!name.isEmpty()) {
            rate = std::make_shared<RateClass>();
            rate->name = name;
            rate->factor = 1.0;
            rate->index = int32_t(beam->rate.size());
        }
        beam->rate.push_back(rate);
    }
    beam->numRates = int32_t(beam->rate.size());
    return beam;
}

constexpr int32_t kPhoton = BeamClass::kModalityPhoton;
constexpr int32_t kElectron = BeamClass::kModalityElectron;
constexpr int32_t kLinac = BeamClass::kSubTypeLinac;
constexpr int32_t kCobalt = BeamClass::kSubTypeCobalt60;

TEST(RatePicking, ABeamGetsItsFirstRateUnlessNamedForTheDay)
{
    struct Case
    {
        const char *what;
        std::shared_ptr<BeamClass> beam;
        const char *picked;
    } const cases[] = {
        {"no beam", nullptr, "none"},
        {"a linac photon beam", BeamWith(kPhoton, kLinac, {"300 MU/min", "600 MU/min"}),
         "300 MU/min"},
        {"a linac electron beam", BeamWith(kElectron, kLinac, {"400 MU/min"}), "400 MU/min"},
        {"an entry that is not there", BeamWith(kPhoton, kLinac, {"", "600 MU/min"}), "600 MU/min"},
        {"a beam without rates", BeamWith(kPhoton, kLinac, {}), "none"},
        {"a cobalt beam, its rate named after the day's output",
         BeamWith(kPhoton, kCobalt, {"158.9 cGy/min"}), "none"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RatePickedForBeam(c.beam), QLatin1String(c.picked));
    }
}

TEST(RatePicking, AUnitGetsThePickOfItsFirstBeamThatHoldsARate)
{
    const auto unitOf = [](std::vector<std::shared_ptr<BeamClass>> beams) {
        auto unit = std::make_shared<MachineClass>();
        unit->beam = std::move(beams);
        return unit;
    };
    struct Case
    {
        const char *what;
        std::shared_ptr<MachineClass> unit;
        const char *picked;
    } const cases[] = {
        {"no unit", nullptr, "none"},
        {"a unit without beams", unitOf({}), "none"},
        {"a linac: its first beam's first rate",
         unitOf({BeamWith(kPhoton, kLinac, {"300 MU/min"}),
                 BeamWith(kElectron, kLinac, {"400 MU/min"})}),
         "300 MU/min"},
        {"a linac whose first beam holds no rate",
         unitOf({BeamWith(kPhoton, kLinac, {}), BeamWith(kElectron, kLinac, {"400 MU/min"})}),
         "400 MU/min"},
        {"a cobalt unit", unitOf({BeamWith(kPhoton, kCobalt, {"158.9 cGy/min"})}), "none"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RatePickedForUnit(c.unit), QLatin1String(c.picked));
    }
}

} // namespace
