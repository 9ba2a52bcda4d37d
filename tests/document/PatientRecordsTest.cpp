/*
 * Exercises the patient, field, block and dose-point records against the program's globals:
 * `gPatients`, `gMachines`, `gPrefs`, `gSetup` and `gPatientFileDirty`. Each test starts without
 * beam data, and `AddUnit` can add a treatment unit so that `FieldClass::Init` has a unit and
 * beams to search. The tests pin down the values each `Init` sets, what `Clear` keeps and what it
 * resets, and how `InstallPreferences` copies isodose levels into the current patient only. They
 * also fix which members `Copy` and `Oppose` transfer between blocks and between dose points, with
 * `Oppose` mirroring only x.
 */
#include "core/BeamClass.h"
#include "core/MachineClass.h"
#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/PatientCreation.h"
#include "document/SetupClass.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Global state of a started program without beam data: preferences at their defaults
// (unit, beams and rate "none", 180 cGy, angles 0), no units, no patient.
class PatientRecords : public ::testing::Test
{
protected:
    void SetUp() override { StartWithoutBeamData(); }
    void TearDown() override { ClearWorld(); }

    // Unit "Linac A" whose beams are listed in order; a photon beam "6X" has reference field
    // 10 cm, Dmax 1.4 / 1.5 / 1.6 cm at 5 / 10 / 20 cm, isocentre 100 cm, angles 180 / 90 / 270.
    static std::shared_ptr<MachineClass> AddUnit(const QString &unitName,
                                                 std::vector<std::pair<QString, int>> beams)
    {
        // The unit's index is the count of units before it, so the first unit added gets 0, and
        // each beam's index is its position in the list given. Entry 0 of `PDD[0]` and of `Dmax`
        // is 0. The later entries pair the field sizes 5, 10 and 20 with Dmax 1.4, 1.5 and 1.6.
        auto unit = std::make_shared<MachineClass>();
        unit->name = unitName;
        unit->index = int32_t(gMachines.size());
        for (const auto &[beamName, modality] : beams) {
            auto beam = std::make_shared<BeamClass>();
            beam->name = beamName;
            beam->modality = modality;
            beam->index = int32_t(unit->beam.size());
            beam->refFieldSize = 10.0;
            beam->isocenter = 100.0;
            beam->PDD = {{0.0, 5.0, 10.0, 20.0}};
            beam->Dmax = {0.0, 1.4, 1.5, 1.6};
            beam->defaultGantry = 180;
            beam->defaultCollimator = 90;
            beam->defaultTable = 270;
            unit->beam.push_back(beam);
        }
        // `Init` looks up units in `gMachines`, so a unit counts for field defaults only once it
        // has been appended here.
        gMachines.push_back(unit);
        return unit;
    }
};

// ---- Patient and selection records ----

TEST_F(PatientRecords, NewPatientHasItsInitialState)
{
    // `AddNewPatient` appends to the list, and the index it gives equals the patient's position,
    // so the first one added is 0.
    AddNewPatient(gPatients);
    ASSERT_EQ(gPatients.size(), 1u);
    const PatientClass &p = *gPatients[0];
    EXPECT_EQ(p.index, 0);
    EXPECT_EQ(p.name, QStringLiteral("unknown"));
    EXPECT_TRUE(p.id.isEmpty() && p.resident.isEmpty() && p.comment.isEmpty() &&
                p.doctor.isEmpty() && p.planner.isEmpty() && p.physicist.isEmpty() &&
                p.fileName.isEmpty());
    // Nobody has said the patient's gender yet: it is not known (not "M").
    EXPECT_EQ(p.gender, PatientClass::kGenderUnknown);
    EXPECT_EQ(p.fieldIndex, 0);
    EXPECT_EQ(p.numFields, 16);
    ASSERT_EQ(p.field.size(), 16u);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(p.field[size_t(i)]->index, i);
    EXPECT_EQ(p.numIsodoses, 16);
    // These tables are the expected isodose levels for a new patient, from 95 % down to 0.1 %,
    // with one colour per level. Every level starts enabled.
    const double values[16] = {0.95, 0.9, 0.8,  0.7,  0.6,  0.5,  0.4,  0.3,
                               0.2,  0.1, 0.07, 0.05, 0.03, 0.02, 0.01, 0.001};
    const QColor colors[16] = {{255, 64, 64},   {255, 127, 0},   {255, 255, 0},   {64, 255, 64},
                               {128, 255, 128}, {128, 255, 128}, {0, 255, 255},   {64, 64, 255},
                               {96, 150, 255},  {255, 128, 255}, {128, 128, 32},  {255, 240, 240},
                               {240, 255, 240}, {224, 240, 255}, {224, 224, 255}, {0, 0, 0}};
    for (size_t i = 0; i < 16; ++i) {
        EXPECT_DOUBLE_EQ(p.isodoseValues[i], values[i]) << i;
        EXPECT_EQ(p.isodoseColors[i], colors[i]) << i;
        EXPECT_TRUE(p.isodoseEnable[i]) << i;
    }
}

// Two patients are made so that the kept index is 1 rather than the default 0. This shows that
// `Init` keeps the index it already had.
TEST_F(PatientRecords, InitClearsFilePathAndKeepsIndex)
{
    AddNewPatient(gPatients);
    AddNewPatient(gPatients);
    PatientClass &p = *gPatients[1];
    EXPECT_EQ(p.index, 1);
    p.fileName = QStringLiteral("/tmp/x.vek");
    p.name = QStringLiteral("Doe");
    p.nameDirty = true;
    p.gender = PatientClass::kGenderFemale;
    auto oldField = p.field[3];
    p.Init();
    EXPECT_EQ(p.index, 1);
    EXPECT_TRUE(p.fileName.isEmpty());
    EXPECT_EQ(p.name, QStringLiteral("unknown"));
    EXPECT_FALSE(p.nameDirty);
    EXPECT_EQ(p.gender, PatientClass::kGenderUnknown);
    // `Init` puts new objects in `field`, so any pointer to an old field, like `oldField`, no
    // longer refers to the patient's field.
    EXPECT_NE(p.field[3], oldField); // new field objects
}

TEST_F(PatientRecords, InstallPreferencesCopiesLevelsIntoCurrentPatientOnly)
{
    AddNewPatient(gPatients);
    AddNewPatient(gPatients);
    gPrefs->isodoseEnable[4] = false;
    gPrefs->isodoseColors[4] = QColor(1, 2, 3);
    gPrefs->isodoseValues[4] = 0.42;

    // With no current patient, `InstallPreferences` copies nothing: patient 0 keeps its default
    // level 0.6 and stays enabled.
    gSetup->pPatient.reset();
    InstallPreferences();
    EXPECT_TRUE(gPatients[0]->isodoseEnable[4]);
    EXPECT_DOUBLE_EQ(gPatients[0]->isodoseValues[4], 0.6);

    gSetup->pPatient = gPatients[1];
    // The dirty flag is cleared first, to show that installing the preferences does not mark the
    // patient file as changed.
    gPatientFileDirty = false;
    InstallPreferences();
    EXPECT_FALSE(gPatients[1]->isodoseEnable[4]);
    EXPECT_EQ(gPatients[1]->isodoseColors[4], QColor(1, 2, 3));
    EXPECT_DOUBLE_EQ(gPatients[1]->isodoseValues[4], 0.42);
    EXPECT_DOUBLE_EQ(gPatients[1]->isodoseValues[0], gPrefs->isodoseValues[0]);
    EXPECT_TRUE(gPatients[0]->isodoseEnable[4]);
    EXPECT_FALSE(gPatientFileDirty);
    // The lists are copied entry by entry, never shared.
    gPrefs->isodoseValues[4] = 0.1;
    EXPECT_DOUBLE_EQ(gPatients[1]->isodoseValues[4], 0.42);
}

// ---- Field record ----

TEST_F(PatientRecords, FieldInitWithoutBeamDataTakesPreferenceValues)
{
    // With no unit loaded, the prescription dose and the three angles come from the preferences.
    // The unit and beam names stay "none".
    gPrefs->RxDose = 200.0;
    gPrefs->gantryAngle = 10;
    gPrefs->collimatorAngle = 20;
    gPrefs->tableAngle = 30;
    FieldClass f;
    f.Init(4);
    EXPECT_EQ(f.index, 4);
    EXPECT_EQ(f.machineName, QStringLiteral("none"));
    ASSERT_EQ(f.beamName.size(), 3u);
    EXPECT_EQ(f.beamName[2], QStringLiteral("none"));
    EXPECT_EQ(f.RxMode, 0);
    EXPECT_DOUBLE_EQ(f.calcDepth, 5.0);
    EXPECT_DOUBLE_EQ(f.physDepth, 5.0);
    EXPECT_DOUBLE_EQ(f.SSD, 95.0);
    EXPECT_DOUBLE_EQ(f.RxDose, 200.0);
    EXPECT_DOUBLE_EQ(f.RxTPSDose, 200.0);
    EXPECT_EQ(f.gantryAngle, 10);
    EXPECT_EQ(f.collimatorAngle, 20);
    EXPECT_EQ(f.tableAngle, 30);
    EXPECT_EQ(f.jawsMode, 1);
    // In `jawsMode` 1 each jaw starts at 5 cm, which gives this sum of 20.
    // `JawSettersFollowJawsMode` relies on X2 still being 5.
    EXPECT_DOUBLE_EQ(f.X1 + f.X2 + f.Y1 + f.Y2, 20.0);
    EXPECT_EQ(f.beamOrientation, QStringLiteral("Anterior"));
    EXPECT_EQ(f.dosePointIndex, -1);
    EXPECT_EQ(f.minxIndex, -1);
    EXPECT_DOUBLE_EQ(f.minxRadius, 1000000.0);
    EXPECT_EQ(f.plotMode, 2);
    EXPECT_TRUE(f.bufferDirty);
    EXPECT_FALSE(f.radiiValid);
    EXPECT_FALSE(f.DoseMatrixValid);
    EXPECT_EQ(f.bufferhc, 400);
    ASSERT_TRUE(f.block);
    EXPECT_EQ(f.block->name, QStringLiteral("Cerrobend"));
    // The raster exists only once it is used.
    EXPECT_FALSE(f.buffer);
    // `Buffer()` makes the 800 × 800 RGB32 image on first use. Later calls return the same object,
    // so the reference stays valid.
    QImage &raster = f.Buffer();
    EXPECT_EQ(raster.size(), QSize(800, 800));
    EXPECT_EQ(raster.format(), QImage::Format_RGB32);
    EXPECT_EQ(&f.Buffer(), &raster);
}

TEST_F(PatientRecords, FieldInitFindsDefaultUnitAndBeam)
{
    // The first unit has an electron beam first: entry 1 takes it, entry 0 keeps "none", and
    // no photon beam named "none" exists, so the depths stay at their plain values.
    AddUnit(QStringLiteral("Linac A"), {{QStringLiteral("9E"), 1}, {QStringLiteral("6X"), 0}});
    FieldClass f;
    f.Init(0);
    EXPECT_EQ(f.machineName, QStringLiteral("Linac A"));
    EXPECT_EQ(f.beamName[1], QStringLiteral("9E"));
    EXPECT_EQ(f.beamName[0], QStringLiteral("none"));
    EXPECT_EQ(f.RxMode, 0);
    EXPECT_DOUBLE_EQ(f.SSD, 95.0);

    // Preference unit and photon beam found. Dmax at the reference 10 cm field is 1.5 cm
    // (the row's value at 10 cm); SSD = isocentre 100 - 1.5 = 98.5 cm.
    gPrefs->defaultUnit = QStringLiteral("Linac A");
    gPrefs->defaultPBeam = QStringLiteral("6X");
    FieldClass g;
    g.Init(1);
    // `RxMode` becomes 1 only when the preference photon beam is found. The angles then come from
    // that beam's defaults (180, 90, 270) instead of the preferences.
    EXPECT_EQ(g.RxMode, 1);
    EXPECT_DOUBLE_EQ(g.calcDepth, 1.5);
    EXPECT_DOUBLE_EQ(g.physDepth, 1.5);
    EXPECT_DOUBLE_EQ(g.SSD, 98.5);
    EXPECT_EQ(g.gantryAngle, 180);
    EXPECT_EQ(g.collimatorAngle, 90);
    EXPECT_EQ(g.tableAngle, 270);

    // Clear keeps physDepth at 5 on the same path.
    g.physDepth = 7.0;
    g.Clear();
    EXPECT_DOUBLE_EQ(g.calcDepth, 1.5);
    EXPECT_DOUBLE_EQ(g.physDepth, 5.0);
}

TEST_F(PatientRecords, PreferenceUnitNoneInCapitalsRunsTheSearch)
{
    AddUnit(QStringLiteral("Linac A"), {{QStringLiteral("6X"), 0}});
    // "NONE" is treated like "none", so `Init` searches and takes the first unit and its photon
    // beam, giving `RxMode` 1.
    gPrefs->defaultUnit = QStringLiteral("NONE");
    FieldClass f;
    f.Init(0);
    EXPECT_EQ(f.machineName, QStringLiteral("Linac A"));
    EXPECT_EQ(f.beamName[0], QStringLiteral("6X"));
    EXPECT_EQ(f.RxMode, 1);
}

TEST_F(PatientRecords, ClipboardFieldAndFieldZeroDifferOnlyInIndex)
{
    AddUnit(QStringLiteral("Linac A"), {{QStringLiteral("6X"), 0}});
    FieldClass clip, zero;
    clip.Init(-1);
    zero.Init(0);
    EXPECT_EQ(clip.index, -1);
    QString a, b;
    {
        QTextStream sa(&a), sb(&b);
        // The clipboard field's index is set to 0 before saving. Identical output then shows that
        // `Init(-1)` differs from `Init(0)` only in the index.
        clip.index = 0;
        clip.Save(sa);
        zero.Save(sb);
    }
    EXPECT_EQ(a, b);
}

TEST_F(PatientRecords, JawSettersFollowJawsMode)
{
    FieldClass f;
    f.Init(0);
    // In `jawsMode` 1 the jaws move on their own: setting X1 to 7 leaves X2 at 5.
    f.SetX1(7.0);
    EXPECT_DOUBLE_EQ(f.X1, 7.0);
    EXPECT_DOUBLE_EQ(f.X2, 5.0);
    // In `jawsMode` 0 the jaws are paired. Setting either jaw of a pair gives both jaws that
    // value, whichever one was set.
    f.jawsMode = 0;
    f.SetX1(7.0);
    EXPECT_DOUBLE_EQ(f.X2, 7.0);
    f.SetY1(3.0);
    EXPECT_DOUBLE_EQ(f.Y1, 3.0);
    EXPECT_DOUBLE_EQ(f.Y2, 3.0);
    f.SetX2(-1.0); // no limits checked here
    EXPECT_DOUBLE_EQ(f.X1, -1.0);
    f.SetY2(4.0);
    EXPECT_DOUBLE_EQ(f.Y1, 4.0);
}

TEST_F(PatientRecords, ClearKeepsIndexBlockObjectAndRaster)
{
    FieldClass f;
    f.Init(7);
    auto block = f.block;
    QImage *raster = &f.Buffer();
    f.dosePoint.push_back(std::make_shared<DosePointClass>());
    f.numDosePoints = 1;
    f.dosePointIndex = 0;
    // The block is given a point so that `Clear` can be seen to empty the same block object rather
    // than replace it.
    f.block->numPoints = 1;
    f.block->x = {1.0};
    f.block->y = {1.0};
    f.area = 12.0;
    f.bufferDirty = false;
    f.Clear();
    EXPECT_EQ(f.index, 7);
    EXPECT_EQ(f.block, block);
    EXPECT_EQ(f.block->numPoints, 0);
    EXPECT_EQ(f.buffer.get(), raster);
    EXPECT_TRUE(f.dosePoint.empty());
    EXPECT_EQ(f.numDosePoints, 0);
    EXPECT_EQ(f.dosePointIndex, -1);
    EXPECT_TRUE(f.bufferDirty);
    EXPECT_DOUBLE_EQ(f.area, 12.0); // not touched by Clear
}

// ---- Block record ----

BlockClass TriangleBlock()
{
    // Every member gets a value unlike the `Init` default. `Copy` and `Oppose` can then show which
    // members they transfer and which the destination keeps.
    BlockClass b;
    b.Init();
    b.numPoints = 3;
    b.x = {-2.0, 2.0, 2.0};
    b.y = {-3.0, -3.0, 3.0};
    b.name = QStringLiteral("Lead");
    b.thickness = 6.0;
    b.ovalX = 4.0;
    b.ovalY = 5.0;
    b.enable = true;
    b.showRadii = true;
    b.mode = 1;
    b.area = 24.0;
    b.pctBlocked = 40.0;
    b.TARd0 = 0.2;
    b.SARsum = 0.3;
    b.BSFsum = 0.4;
    b.effFieldMode = 0;
    b.geometricField = 6.1;
    b.effectiveField = 6.2;
    b.numEffFields = 2;
    b.effFields = {6.2, 7.0, 0, 0, 0, 0, 0, 8.5};
    b.fieldIndex = 1;
    b.blockType = 1;
    b.fileName = QStringLiteral("/blocks/a.blk");
    b.fileRev = QStringLiteral("H");
    b.numLeaves = 60;
    b.index = 3;
    b.poly = {0, 1, 2};
    return b;
}

TEST_F(PatientRecords, BlockInitAndClear)
{
    BlockClass b;
    b.Init();
    // These are the `Init` defaults: a Cerrobend block 7.5 thick with no points, disabled, with
    // eight zero `effFields` and `poly` holding a single 0.
    EXPECT_EQ(b.name, QStringLiteral("Cerrobend"));
    EXPECT_DOUBLE_EQ(b.thickness, 7.5);
    EXPECT_DOUBLE_EQ(b.ovalX, 3.0);
    EXPECT_DOUBLE_EQ(b.ovalY, 3.0);
    EXPECT_EQ(b.numPoints, 0);
    EXPECT_TRUE(b.x.empty() && b.y.empty());
    EXPECT_FALSE(b.enable);
    EXPECT_EQ(b.effFieldMode, 1);
    EXPECT_EQ(b.effFields, std::vector<double>(8, 0.0));
    EXPECT_EQ(b.poly, std::vector<int32_t>{0});

    BlockClass c = TriangleBlock();
    // `Clear` removes the shape, file name, mode, enable flag and `effFields` values. It keeps the
    // name, thickness, `blockType`, `fileRev`, `effFieldMode`, `TARd0` and oval sizes.
    c.Clear();
    EXPECT_EQ(c.numPoints, 0);
    EXPECT_TRUE(c.x.empty() && c.y.empty() && c.fileName.isEmpty());
    EXPECT_EQ(c.mode, 0);
    EXPECT_FALSE(c.enable);
    EXPECT_EQ(c.blockType, 1);
    EXPECT_EQ(c.fileRev, QStringLiteral("H"));
    EXPECT_EQ(c.name, QStringLiteral("Lead"));
    EXPECT_DOUBLE_EQ(c.thickness, 6.0);
    EXPECT_EQ(c.effFieldMode, 0);
    EXPECT_DOUBLE_EQ(c.TARd0, 0.2);
    EXPECT_DOUBLE_EQ(c.ovalX, 4.0);
    EXPECT_EQ(c.effFields, std::vector<double>(8, 0.0));
}

void ExpectTransferred(const BlockClass &to, const BlockClass &from)
{
    EXPECT_EQ(to.name, from.name);
    EXPECT_DOUBLE_EQ(to.thickness, from.thickness);
    EXPECT_DOUBLE_EQ(to.ovalX, from.ovalX);
    EXPECT_DOUBLE_EQ(to.ovalY, from.ovalY);
    EXPECT_EQ(to.enable, from.enable);
    EXPECT_EQ(to.showRadii, from.showRadii);
    EXPECT_EQ(to.mode, from.mode);
    EXPECT_DOUBLE_EQ(to.area, from.area);
    EXPECT_DOUBLE_EQ(to.pctBlocked, from.pctBlocked);
    EXPECT_DOUBLE_EQ(to.TARd0, from.TARd0);
    EXPECT_DOUBLE_EQ(to.SARsum, from.SARsum);
    EXPECT_DOUBLE_EQ(to.BSFsum, from.BSFsum);
    EXPECT_EQ(to.effFieldMode, from.effFieldMode);
    EXPECT_DOUBLE_EQ(to.geometricField, from.geometricField);
    EXPECT_DOUBLE_EQ(to.effectiveField, from.effectiveField);
    EXPECT_EQ(to.numEffFields, from.numEffFields);
    EXPECT_EQ(to.effFields, from.effFields);
    EXPECT_EQ(to.fieldIndex, from.fieldIndex);
    EXPECT_EQ(to.blockType, from.blockType);
    EXPECT_EQ(to.fileName, from.fileName);
    EXPECT_EQ(to.numPoints, from.numPoints);
    EXPECT_EQ(to.y, from.y);
    // Not transferred: the destination keeps its own.
    EXPECT_EQ(to.index, 0);
    EXPECT_EQ(to.poly, std::vector<int32_t>{0});
    EXPECT_TRUE(to.fileRev.isEmpty());
    EXPECT_EQ(to.numLeaves, 0);
}

TEST_F(PatientRecords, BlockCopyTakesShapeAndValuesButNotIndexPolyRevOrLeaves)
{
    const BlockClass source = TriangleBlock();
    BlockClass b;
    b.Init();
    b.Copy(source);
    ExpectTransferred(b, source);
    EXPECT_EQ(b.x, (std::vector<double>{-2.0, 2.0, 2.0}));

    // Copying a block with no points shrinks the destination to zero points. No old coordinates
    // are left behind.
    BlockClass empty;
    empty.Init();
    b.Copy(empty);
    EXPECT_EQ(b.numPoints, 0);
    EXPECT_TRUE(b.x.empty() && b.y.empty());
}

TEST_F(PatientRecords, BlockOpposeMirrorsXOnly)
{
    const BlockClass source = TriangleBlock();
    BlockClass b;
    b.Init();
    b.Oppose(source);
    ExpectTransferred(b, source);
    // (-2,-3), (2,-3), (2,3) mirrored about the y axis, order kept: (2,-3), (-2,-3), (-2,3).
    EXPECT_EQ(b.x, (std::vector<double>{2.0, -2.0, -2.0}));
    EXPECT_EQ(b.y, (std::vector<double>{-3.0, -3.0, 3.0}));
}

// ---- Dose-point record ----

TEST_F(PatientRecords, DosePointInitTakesDepthsFromCurrentField)
{
    AddNewPatient(gPatients);
    auto &current = *gPatients[0]->field[0];
    current.calcDepth = 10.0;
    current.physDepth = 8.0;
    current.SSD = 90.0;
    DosePointClass p;
    // `Init` takes the depths and SSD from field 0 of patient 0, which here is the current field.
    // The name is "Point #" followed by index + 1.
    p.Init(0);
    EXPECT_EQ(p.name, QStringLiteral("Point #1"));
    EXPECT_DOUBLE_EQ(p.calcDepth, 10.0);
    EXPECT_DOUBLE_EQ(p.physDepth, 8.0);
    EXPECT_DOUBLE_EQ(p.SSD, 90.0);
    EXPECT_EQ(p.rgb, QColor(255, 0, 0));
    EXPECT_EQ(p.startPixel, QColor(255, 255, 255));
    EXPECT_EQ(p.index, 0);
    EXPECT_DOUBLE_EQ(p.dose, 0.0);
    EXPECT_EQ(p.effFieldMode, 1);
    for (double factor : {p.OAR, p.SSDFactor, p.BlockFactor, p.PDD, p.Sp, p.Sc, p.wedgeFactor,
                          p.trayFactor, p.miscFactor, p.userFactor, p.rateFactor})
        EXPECT_DOUBLE_EQ(factor, 1.0);
    // `xCount` and `hCrossing` are made with 73 entries, and each `vCrossing` row holds 9 values.
    EXPECT_EQ(p.xCount.size(), 73u);
    ASSERT_EQ(p.hCrossing.size(), 73u);
    EXPECT_EQ(p.vCrossing[72].size(), 9u);
}

TEST_F(PatientRecords, DosePointInitWithoutCurrentField)
{
    struct Case
    {
        int32_t index;
        const char *name;
    };
    // With no patient present, the depths stay at 5 and the SSD at 100. The name still uses index
    // + 1, so index -1 gives "Point #0".
    const Case cases[] = {{2, "Point #3"}, {-1, "Point #0"}};
    for (const Case &c : cases) {
        DosePointClass p;
        p.Init(c.index);
        EXPECT_EQ(p.name, QString::fromLatin1(c.name));
        EXPECT_EQ(p.index, c.index);
        EXPECT_DOUBLE_EQ(p.calcDepth, 5.0);
        EXPECT_DOUBLE_EQ(p.physDepth, 5.0);
        EXPECT_DOUBLE_EQ(p.SSD, 100.0);
    }
}

DosePointClass SourcePoint()
{
    DosePointClass s;
    s.Init(4);
    s.name = QStringLiteral("Cord");
    s.x = 2.5;
    s.y = -1.0;
    s.h = 300;
    s.v = 410;
    s.SSD = 93.0;
    s.calcDepth = 7.0;
    s.physDepth = 6.0;
    s.dose = 120.0;
    s.BlockFactor = 0.05;
    s.effFields = {1, 2, 3, 4, 5, 6, 7, 8};
    s.numEffFields = 8;
    s.effFieldMode = 0;
    s.underBlock = true;
    s.showRadii = true;
    s.rgb = QColor(10, 20, 30);
    s.startPixel = QColor(224, 224, 255);
    s.inAir = true;
    s.xCount[5] = 3.0;
    s.hCrossing[5][2] = 4.25;
    s.vCrossing[71][8] = -3.5;
    s.OAR = 0.97;
    s.FFactor = 1.02;
    return s;
}

TEST_F(PatientRecords, DosePointCopyKeepsInAirAndEntrySevenOfEffFields)
{
    const DosePointClass s = SourcePoint();
    DosePointClass p;
    p.Init(0);
    p.Copy(s);
    EXPECT_EQ(p.name, s.name);
    EXPECT_DOUBLE_EQ(p.x, 2.5);
    EXPECT_DOUBLE_EQ(p.y, -1.0);
    EXPECT_EQ(p.h, 300);
    EXPECT_EQ(p.v, 410);
    EXPECT_EQ(p.index, 4);
    EXPECT_DOUBLE_EQ(p.SSD, 93.0);
    EXPECT_DOUBLE_EQ(p.dose, 120.0);
    EXPECT_DOUBLE_EQ(p.OAR, 0.97);
    EXPECT_DOUBLE_EQ(p.FFactor, 1.02);
    // Entry 7 of `effFields` comes out as 0 rather than the source's 8, even though `numEffFields`
    // 8 is copied.
    EXPECT_EQ(p.effFields, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 0}));
    EXPECT_EQ(p.numEffFields, 8);
    EXPECT_EQ(p.effFieldMode, 0);
    EXPECT_TRUE(p.underBlock && p.showRadii);
    EXPECT_EQ(p.rgb, s.rgb);
    EXPECT_EQ(p.startPixel, s.startPixel);
    // `inAir` is not taken from the source: it stays false after `Init(0)`.
    EXPECT_FALSE(p.inAir);
    EXPECT_EQ(p.xCount, s.xCount);
    EXPECT_EQ(p.hCrossing, s.hCrossing);
    EXPECT_EQ(p.vCrossing, s.vCrossing);
}

TEST_F(PatientRecords, DosePointOpposeNegatesXOnly)
{
    const DosePointClass s = SourcePoint();
    DosePointClass p;
    p.Init(0);
    p.Oppose(s);
    // Only x changes sign. y, the pixel position `h`/`v` and the crossing tables are copied
    // unchanged.
    EXPECT_DOUBLE_EQ(p.x, -2.5);
    EXPECT_DOUBLE_EQ(p.y, -1.0);
    EXPECT_EQ(p.h, 300);
    EXPECT_TRUE(p.underBlock);
    EXPECT_EQ(p.startPixel, s.startPixel);
    EXPECT_EQ(p.hCrossing, s.hCrossing);
    EXPECT_EQ(p.vCrossing, s.vCrossing);
    EXPECT_DOUBLE_EQ(p.BlockFactor, 0.05);
    // `Oppose` follows the same rules as `Copy` for `effFields` entry 7 and for `inAir`.
    EXPECT_EQ(p.effFields, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 0}));
    EXPECT_FALSE(p.inAir);
}

} // namespace
