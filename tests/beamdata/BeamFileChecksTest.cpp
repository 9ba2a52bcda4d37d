/*
 * Parameterised cases hand CheckBeamFile a beam file built in memory and expect either no problem
 * or exactly one whose text contains a given phrase. Each case starts from a usable photon,
 * electron or cobalt file made by BeamLines and swaps or appends keyword lines. The globals
 * gBufferOffset and gBufferNumLines must span those lines before a check runs, and the fixture
 * sets both back to zero afterwards. A separate test holds the equivalent-square and dynamic-wedge
 * table checks to the same cell limit.
 */
#include "beamdata/BeamDataLoading.h"
#include "beamdata/KeyWordLines.h"
#include "core/TreatmentUnitsState.h"

#include <gtest/gtest.h>

// The checks that refuse a beam file before any record is built: values no physical beam has,
// a cobalt calibration date that cannot be right, and counts whose products would make the
// readers work for minutes.

namespace {

// The day the checks take as today, so no case changes meaning as the years pass.
const QDate kToday(2026, 12, 14);

// A usable file of each kind, as lines; `changes` replace whole lines by keyword or add lines.
QStringList BeamLines(const char *kind, std::vector<std::pair<QString, QString>> changes)
{
    // Nine lines that every kind shares; each kind then adds its own type line, and cobalt adds
    // more.
    QStringList lines{"machineName\tUnit",  "beamName\tB",         "isocenter\t100",
                      "calibssd\t100",      "calibdepth\t1.5",     "calibfactor\t1",
                      "jawXlimits\t-2\t20", "jawYlimits\t-10\t20", "relSp\t\t1"};
    // Any kind other than cobalt or electron is given the photon type line.
    if (QLatin1String(kind) == QLatin1String("cobalt")) {
        // A cobalt source's output is given in cGy/min.
        lines << "type\tphoton"
              << "subType\tCo60"
              << "halfLife\t5.27"
              << "calibYear\t2020"
              << "calibMonth\t1"
              << "calibDay\t5";
        // Inserted at the front so it runs before the case's own changes: a case that sets
        // calibfactor replaces this line again and its value wins, as CobaltCalibFactor1000 ends
        // with calibfactor 1000.
        changes.insert(changes.begin(), {QStringLiteral("calibfactor"), "calibfactor\t150"});
    } else if (QLatin1String(kind) == QLatin1String("electron"))
        lines << "type\telectron";
    else
        lines << "type\tphoton";
    // Each change replaces the first line whose keyword matches its key and then stops; a key that
    // no line has is appended, as numRows and numColumns are, since the base lines carry neither.
    for (const auto &[key, line] : changes) {
        bool replaced = false;
        for (QString &existing : lines) {
            if (KeyWordMatches(existing, key)) {
                // The replacement may carry another keyword: CalibDepthAbsent swaps calibdepth for
                // a note line, so the key disappears while the line count stays the same.
                existing = line;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            lines << line;
    }
    return lines;
}

// One parameter row; its name becomes the test's name, so it must be unique and made of letters
// and digits only.
struct CheckCase
{
    const char *name;
    const char *kind;
    std::vector<std::pair<QString, QString>> changes;
    const char *problem; // the text the one problem contains; empty when the file is usable
};

class BeamFileChecks : public ::testing::TestWithParam<CheckCase>
{
protected:
    // The test sets the buffer globals for its own lines; clearing them here means no later test
    // starts with this case's window.
    void TearDown() override
    {
        gBufferOffset = 0;
        gBufferNumLines = 0;
    }
};

TEST_P(BeamFileChecks, RefuseOnlyWhatNoBeamCanBe)
{
    const CheckCase &c = GetParam();
    const QStringList lines = BeamLines(c.kind, c.changes);
    gBufferOffset = 0;
    // The window is given as offset 0 and the index of the last line, so every built line is
    // inside it.
    gBufferNumLines = int32_t(lines.size()) - 1;
    const QStringList problems = CheckBeamFile(lines, kToday);
    if (QByteArray(c.problem).isEmpty()) {
        EXPECT_TRUE(problems.isEmpty()) << problems.join("; ").toStdString();
        return;
    }
    // Asserted rather than expected, so problems[0] is never read from an empty list; a second
    // problem also fails the case.
    ASSERT_EQ(problems.size(), 1) << problems.join("; ").toStdString();
    EXPECT_TRUE(problems[0].contains(QString::fromUtf8(c.problem))) << problems[0].toStdString();
}

// Bound cases sit just inside or outside a limit; calibfactor 1e999 is beyond the range of a
// double, yet the expected message still shows the value as it was written.
INSTANTIATE_TEST_SUITE_P(
    BeamFileChecks, BeamFileChecks,
    ::testing::Values(
        CheckCase{"UsablePhoton", "photon", {}, ""}, CheckCase{"UsableCobalt", "cobalt", {}, ""},
        CheckCase{"UsableElectron", "electron", {}, ""},
        // Physical bounds, each key at a value just inside and one outside.
        CheckCase{"IsocenterAt200", "photon", {{"isocenter", "isocenter\t200"}}, ""},
        // A value counts as given only when its text starts with a number.
        CheckCase{
            "IsocenterAsText", "photon", {{"isocenter", "isocenter\tabc"}}, "isocenter is missing"},
        CheckCase{"IsocenterOnlyAPoint",
                  "photon",
                  {{"isocenter", "isocenter\t-."}},
                  "isocenter is missing"},
        CheckCase{
            "IsocenterSignedPointFirst", "photon", {{"isocenter", "isocenter\t +.1e3 cm"}}, ""},
        CheckCase{"IsocenterTooFar",
                  "photon",
                  {{"isocenter", "isocenter\t1000"}},
                  "isocenter is 1000 (allowed 20 to 200)"},
        CheckCase{"CalibSSDTooShort",
                  "electron",
                  {{"calibssd", "calibssd\t1"}},
                  "calibssd is 1 (allowed 20 to 200)"},
        CheckCase{"CalibFactorHuge",
                  "photon",
                  {{"calibfactor", "calibfactor\t1e70"}},
                  "calibfactor is 1e70 (allowed 0.01 to 1000)"},
        CheckCase{"CalibFactorOverflows",
                  "photon",
                  {{"calibfactor", "calibfactor\t1e999"}},
                  "calibfactor is 1e999"},
        CheckCase{"CalibFactorTiny",
                  "photon",
                  {{"calibfactor", "calibfactor\t0.001"}},
                  "calibfactor is 0.001"},
        CheckCase{"CobaltCalibFactor1000", "cobalt", {{"calibfactor", "calibfactor\t1000"}}, ""},
        CheckCase{"CalibDepthTooDeep",
                  "photon",
                  {{"calibdepth", "calibdepth\t60"}},
                  "calibdepth is 60 (allowed 0 to 50)"},
        CheckCase{"CalibDepthAbsent", "photon", {{"calibdepth", "note\tno depth"}}, ""},
        CheckCase{"JawLimitHuge",
                  "photon",
                  {{"jawXlimits", "jawXlimits\t-2\t2000"}},
                  "jawXlimits is 2000 (allowed -100 to 100)"},
        CheckCase{"HalfLifeInDays",
                  "cobalt",
                  {{"halfLife", "halfLife\t1925"}},
                  "halfLife is 1925 (allowed 1 to 50)"},
        CheckCase{"CaesiumHalfLife", "cobalt", {{"halfLife", "halfLife\t30.1"}}, ""},
        // Calibration dates. Ten half-lives of 5.27 years are 19248.675 days; 1974-04-03 is
        // 19248 days before 2026-12-14, 1974-04-02 is 19249.
        CheckCase{"CalibratedToday",
                  "cobalt",
                  {{"calibYear", "calibYear\t2026"},
                   {"calibMonth", "calibMonth\t12"},
                   {"calibDay", "calibDay\t14"}},
                  ""},
        CheckCase{"CalibratedTomorrow",
                  "cobalt",
                  {{"calibYear", "calibYear\t2026"},
                   {"calibMonth", "calibMonth\t12"},
                   {"calibDay", "calibDay\t15"}},
                  "2026-12-15, a date after today"},
        CheckCase{"TenHalfLivesOld",
                  "cobalt",
                  {{"calibYear", "calibYear\t1974"},
                   {"calibMonth", "calibMonth\t4"},
                   {"calibDay", "calibDay\t3"}},
                  ""},
        CheckCase{"MoreThanTenHalfLivesOld",
                  "cobalt",
                  {{"calibYear", "calibYear\t1974"},
                   {"calibMonth", "calibMonth\t4"},
                   {"calibDay", "calibDay\t2"}},
                  "1974-04-02, more than 10 half-lives (52.7 years) before today"},
        CheckCase{"YearTypedShort",
                  "cobalt",
                  {{"calibYear", "calibYear\t26"}},
                  "calibYear, calibMonth, calibDay give 0026-01-05"},
        // Products of counts.
        CheckCase{"TableAtTheCellLimit",
                  "photon",
                  {{"numRows", "numRows\t1000"}, {"numColumns", "numColumns\t100"}},
                  ""},
        CheckCase{"TableOverTheCellLimit",
                  "photon",
                  {{"numRows", "numRows\t1000"}, {"numColumns", "numColumns\t101"}},
                  "numRows times numColumns is 101000 (allowed at most 100000)"},
        CheckCase{"WedgeFactors",
                  "cobalt",
                  {{"numWedges", "numWedges\t1000"}, {"numWedgeColumns", "numWedgeColumns\t1000"}},
                  "numWedges times numWedgeColumns is 1000000"},
        CheckCase{"WedgeProfiles",
                  "photon",
                  {{"numWedges", "numWedges\t500"}, {"wedgeOAColumns", "wedgeOAColumns\t500"}},
                  "numWedges times wedgeOAColumns is 250000"},
        CheckCase{"ConeDepths",
                  "electron",
                  {{"numCones", "numCones\t1000"}, {"numRows", "numRows\t101"}},
                  "numCones times numRows is 101000"},
        CheckCase{"ConeDistances",
                  "electron",
                  {{"numCones", "numCones\t400"}, {"numSSDs", "numSSDs\t400"}},
                  "numCones times numSSDs is 160000"},
        // 200 profiles of 600 points: 120000 points in all.
        CheckCase{"ProfilePoints", "photon",
                  [] {
                      // None of these keys is among the base lines, so all 201 lines are appended
                      // after them.
                      std::vector<std::pair<QString, QString>> changes{
                          {"numYOARprofiles", "numYOARprofiles\t200"}};
                      for (int k = 1; k <= 200; ++k)
                          changes.emplace_back(QStringLiteral("yOARNumPoints%1").arg(k),
                                               QStringLiteral("yOARNumPoints%1\t600").arg(k));
                      return changes;
                  }(),
                  "yOARNumPoints1 to yOARNumPoints200 add up to 120000 points"}),
    [](const auto &info) { return std::string(info.param.name); });

// These table checks take no date, and a plain TEST has no TearDown, so the buffer globals are set
// and cleared inline.
TEST(EquivalentSquareAndWedgeTableChecks, LimitTheirCells)
{
    gBufferOffset = 0;
    const QStringList fits{"numRows\t1000", "numColumns\t100"};
    const QStringList tooMany{"numRows\t1000", "numColumns\t1000"};
    // The index of the second line, so both count lines fall inside the window.
    gBufferNumLines = 1;
    EXPECT_TRUE(CheckEqsqrTableFile(fits).isEmpty());
    EXPECT_TRUE(CheckEDWTableFile(fits).isEmpty());
    // 1000 x 100 = 100000 sits exactly at the limit and passes; 1000 x 1000 is ten times over it,
    // and each check reports that as its only problem.
    ASSERT_EQ(CheckEqsqrTableFile(tooMany).size(), 1);
    EXPECT_TRUE(CheckEqsqrTableFile(tooMany)[0].contains("numRows times numColumns is 1000000"));
    ASSERT_EQ(CheckEDWTableFile(tooMany).size(), 1);
    // A count out of range alone is the wedge-table reader's to report.
    EXPECT_TRUE(CheckEDWTableFile({"numRows\t5000", "numColumns\t1000"}).isEmpty());
    // Cleared by hand because no fixture TearDown runs here; gBufferOffset is still 0 from the
    // start of the test.
    gBufferNumLines = 0;
}

} // namespace
