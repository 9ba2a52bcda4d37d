#include "PlanTestSupport.h"
#include "beamdata/BeamDataLookups.h"
#include "core/EditFlags.h"
#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"

#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/PatientClass.h"
#include "document/PatientCreation.h"
#include "dosimetry/CalcMU.h"
#include "dosimetry/FieldBinding.h"
#include "dosimetry/FieldRules.h"
#include "planimport/BeamMapping.h"
#include "platform/NumberParse.h"

#include <QRegularExpression>

using namespace plantest;

namespace {

// The acceptance plan: beam AP of Trial_1 on an irregular-point plan, with its prescription
// point, unit by alternate name and version, energy, wedge by alternate name, couch -5, three
// leaf rows with their labels, and two irregular points (the second without depth or SSD).
const char *const kTrialFile = R"(Trial ={
  Name = "Trial_1";
  PrescriptionList ={
    Prescription ={
      Name = "Rx1";
      PrescriptionDose = 200;
      PrescriptionPercent = 95;
      NumberOfFractions = 25;
      Color = "Red";
    };
  };
  BeamList ={
    Beam ={
      Name = "AP";
      PrescriptionName = "rx1";
      UsePoiForPrescriptionPoint = 1;
      PrescriptionPointDepth = 5;
      PrescriptionPointXOffset = 0;
      PrescriptionPointYOffset = 0;
      SSD = 95;
      MachineNameAndVersion = "TB1: 2";
      Modality = "Photons";
      MachineEnergyName = "6X";
      UseMLC = 1;
      IrregPointList ={
        IrregPoint ={
          Name = "Calc";
          XCoord = 1;
          YCoord = 2;
          Depth = 6;
          SSD = 94;
          Color = "green";
        };
        Comment = "between the points";
        IrregPoint ={
          Name = "Edge";
          XCoord = -3;
          YCoord = -1;
        };
      };
      IrregPrescriptionPointName = "calc";
      IrregPointPrescriptionDose = 180;
      MonitorUnitsValid = 1;
      MonitorUnitsApproximate = 123.4;
      CPManager ={
        NumberOfControlPoints = 1;
        ControlPointList ={
          #0 ={
            Gantry = 180.6;
            Couch = -5;
            Collimator = 360;
            LeftJawPosition = 5;
            RightJawPosition = 5;
            TopJawPosition = 7.5;
            BottomJawPosition = 7.5;
            WedgeContext ={
              WedgeName = "15deg";
              Orientation = "WedgeRightToLeft";
              Angle = "15";
            };
            MLCLeafPositions ={
              RawData ={
                NumberOfDimensions = 2;
                NumberOfPoints = 3;
                Points[] ={
                  2, 3,
                  4,
                  1, 5, 9
                };
              };
              RowLabelList ={
                #0 ={
                  String = "Row 1 = 9.5 cm";
                };
                #1 ={
                  String = "Row 2 = 8.5 cm";
                };
                #2 ={
                  String = "Row 3 =7.5cm";
                };
              };
            };
          };
        };
      };
    };
  };
};
)";

const char *const kSetupFile = "Position = \"On back (supine)\";\n"
                               "Orientation = \"Head First Into Scanner\";\n";
const char *const kIrregularPlanInfo = "PrimaryImageType = \"Irregular Points\";\n";
const char *const kImagePlanInfo = "PrimaryImageType = \"Images\";\n";

// An open beam with a physical wedge on an image-based plan: SSD 110, jaws 5/5/5/5 at the
// isocentre, 180 cGy at 10 cm depth on the central axis, wedge W15.
const char *const kOpenTrialFile = R"(Trial ={
  Name = "Open";
  PrescriptionList ={
    Prescription ={
      Name = "Rx";
      PrescriptionDose = 180;
      PrescriptionPercent = 100;
    };
  };
  BeamList ={
    Beam ={
      Name = "AP";
      PrescriptionName = "Rx";
      UsePoiForPrescriptionPoint = 1;
      PrescriptionPointDepth = 10;
      SSD = 110;
      MachineNameAndVersion = "LinacA: 3";
      Modality = "Photons";
      MachineEnergyName = "6X";
      UseMLC = 0;
      CPManager ={
        ControlPointList ={
          #0 ={
            Gantry = 0;
            Couch = 0;
            Collimator = 0;
            LeftJawPosition = 5;
            RightJawPosition = 5;
            TopJawPosition = 5;
            BottomJawPosition = 5;
            WedgeContext ={
              WedgeName = "W15";
              Orientation = "WedgeLeftToRight";
              Angle = "15";
            };
          };
        };
      };
    };
  };
};
)";

// The open beam above as LinacA's electron beam 9E with the cone 10x10, at 2 cm depth (within
// the cone's depth doses, 0 to 4 cm), without a wedge.
QString ElectronTrial()
{
    QString trial = QString::fromLatin1(kOpenTrialFile);
    trial.replace("Modality = \"Photons\";", "Modality = \"Electron\";\n"
                                             "ElectronApplicatorName = \"10x10\";");
    trial.replace("MachineEnergyName = \"6X\";", "MachineEnergyName = \"9E\";");
    trial.remove(QRegularExpression(QStringLiteral("WedgeContext =\\{[^}]*\\};")));
    trial.replace("PrescriptionPointDepth = 10;", "PrescriptionPointDepth = 2;");
    return trial;
}

class BeamMappingTest : public PlanFixture
{
protected:
    // A field that already holds another beam: label, unit, angles, wedge orientation, bolus,
    // a drawn block and a dose point of its own.
    std::shared_ptr<FieldClass> OldField() const
    {
        auto field = mutest::MakeField();
        field->fieldLabel = QStringLiteral("old");
        field->machineName = QStringLiteral("LinacB");
        field->modality = 0;
        field->beamName[1] = QStringLiteral("9E");
        field->gantryAngle = 10;
        field->X1 = 3.0;
        field->X2 = 4.0;
        field->Y1 = field->Y2 = 6.0;
        field->jawsMode = 1;
        field->wedgeOrientation = 3;
        field->EDWAngle = QStringLiteral("60");
        field->bolus = 1.0;
        field->TPSEnable = true;
        field->RxIsodose = 90.0;
        field->block->thickness = 7.5;
        field->block->x = {-1, 1, 1, -1};
        field->block->y = {-1, -1, 1, 1};
        field->block->numPoints = 4;
        field->block->enable = true;
        field->block->area = 4.0;
        auto point = std::make_shared<DosePointClass>();
        point->Init(0);
        point->name = QStringLiteral("old point");
        field->dosePoint = {point};
        field->numDosePoints = 1;
        field->dosePointIndex = 0;
        return field;
    }

    PinnaclePlanTrees Trees(const QString &trial, const QString &planInfo) const
    {
        PinnaclePlanTrees trees;
        trees.trial = Parse(trial);
        trees.setup = Parse(QString::fromLatin1(kSetupFile));
        trees.planInfo = Parse(planInfo);
        return trees;
    }

    // A cobalt unit "CoUnit" whose one beam "Co-60" is mutest::MakeCobaltBeam (150 cGy/min; its
    // one rate "150 cGy/min" is named after that output, as the reader names it), to be put
    // last in gMachines.
    static std::shared_ptr<MachineClass> CobaltUnit()
    {
        auto beam = mutest::MakeCobaltBeam();
        beam->index = 0;
        auto unit = std::make_shared<MachineClass>();
        unit->name = QStringLiteral("CoUnit");
        unit->index = int32_t(gMachines.size());
        unit->subType = BeamClass::kSubTypeCobalt60;
        unit->beam = {beam};
        return unit;
    }

    // The MU calculation of a mapped field on the unit and beam its names bind it to.
    FieldResult Calculate(const std::shared_ptr<FieldClass> &field) const
    {
        ValidateFieldBeam(field);
        return CalcMU(field, field->pMachine, field->pBeam);
    }
};

TEST_F(BeamMappingTest, AcceptanceBeamGivesTheWholeExpectedField)
{
    const auto old = OldField();
    const QString oldText = FieldText(*old);
    const auto trees =
        Trees(QString::fromLatin1(kTrialFile), QString::fromLatin1(kIrregularPlanInfo));
    const BeamMapping result = InstallBeamData(*old, trees, "Trial_1", "AP");
    ASSERT_TRUE(result.field) << result.refusal.toStdString();
    EXPECT_TRUE(result.refusal.isEmpty());
    EXPECT_TRUE(result.warnings.isEmpty()) << result.warnings.join('\n').toStdString();
    EXPECT_TRUE(answers->messages.empty());
    EXPECT_EQ(FieldText(*old), oldText); // the field given is untouched
    EXPECT_NE(result.field->block, old->block);

    // The expected field, worked out from the plan by hand.
    FieldClass expected = *old;
    expected.block = std::make_shared<BlockClass>(*old->block);
    expected.fieldLabel = QStringLiteral("Trial_1:AP");
    expected.enable = true;                          // a labelled field is printed with the others
    expected.patientOrientation = 0;                 // supine, head first
    expected.machineName = QStringLiteral("LinacA"); // "TB1: 2" -> "TB1", LinacA's other name
    expected.modality = 0;
    expected.beamName[0] = QStringLiteral("6X");
    expected.setupMode = 1;
    expected.RxMode = 0;
    expected.miscName = expected.trayName = expected.coneName = QStringLiteral("none");
    // The old field's own dose rate is not the plan's: a new field's, from the preferences.
    expected.rateName = gPrefs ? gPrefs->defaultRate : QString();
    expected.wedgeName = QStringLiteral("W15"); // "15deg" is W15's other name
    expected.wedgeOrientation = 1;              // right to left: heel toward X2
    expected.EDWAngle = QStringLiteral("15");
    expected.bolus = 0.0;
    expected.TPSMU = 123.4;
    // Irregular plan: isodose 100 and off (the prescription's 95 % is overridden); the point
    // "Calc" (matched as "calc") sets SSD 94, both depths 6, off axis at (1, -2); 180 cGy.
    expected.RxIsodose = 100.0;
    expected.RxIsodoseEnable = false;
    expected.RxDose = 180.0;
    expected.SSD = 94.0;
    expected.calcDepth = expected.physDepth = 6.0;
    expected.RxDepthSync = true;
    expected.axisMode = 1;
    expected.RxOffAxisX = 1.0;
    expected.RxOffAxisY = -2.0;
    // 180.6 -> 180; -5 -> 355; 360 -> 0.
    expected.gantryAngle = 180;
    expected.tableAngle = 355;
    expected.collimatorAngle = 0;
    expected.X1 = expected.X2 = 5.0;
    expected.Y1 = expected.Y2 = 7.5;
    expected.jawsMode = 0;
    // Leaf rows (2, 3), (4, 0), (1, 5) at centres 9.5, 8.5, 7.5: 1 cm pairs from 10 down to 7.
    BlockClass &block = *expected.block;
    block.Clear();
    block.enable = true;
    block.numPoints = 12;
    block.x = {-2, -2, -4, -4, -1, -1, 5, 5, 0, 0, 3, 3};
    block.y = {10, 9, 9, 8, 8, 7, 7, 8, 8, 9, 9, 10};
    block.fileName = QStringLiteral("from Pinnacle plan");
    block.blockType = 1;
    block.mode = 1;
    block.name = QStringLiteral("MLC");
    // The points: "Calc" as the plan gives it (y negated); "Edge" without depth or SSD takes
    // the field's as they stood after the beam's own keys: depth 5, SSD 95.
    auto calc = std::make_shared<DosePointClass>();
    calc->Init(0);
    calc->name = QStringLiteral("Calc");
    calc->x = 1.0;
    calc->y = -2.0;
    calc->calcDepth = calc->physDepth = 6.0;
    calc->SSD = 94.0;
    calc->rgb = QColor(128, 255, 128);
    auto edge = std::make_shared<DosePointClass>();
    edge->Init(1);
    edge->name = QStringLiteral("Edge");
    edge->x = -3.0;
    edge->y = 1.0;
    edge->calcDepth = edge->physDepth = 5.0;
    edge->SSD = 95.0;
    edge->rgb = QColor(0, 0, 0);
    expected.dosePoint = {calc, edge};
    expected.numDosePoints = 2;
    expected.dosePointIndex = 1;

    EXPECT_EQ(FieldText(*result.field).toStdString(), FieldText(expected).toStdString());
    EXPECT_TRUE(result.field->bufferDirty);
    EXPECT_FALSE(result.field->radiiValid);
    EXPECT_FALSE(result.field->DoseMatrixValid);
    EXPECT_EQ(result.field->pMachine, linacA);
    EXPECT_FALSE(gRxOffAxisDirty); // no user-edit flag is set by an import
}

TEST_F(BeamMappingTest, MappedOpenFieldGivesTheHandWorkedMU)
{
    const auto old = OldField();
    old->block->Clear();
    const auto trees =
        Trees(QString::fromLatin1(kOpenTrialFile), QString::fromLatin1(kImagePlanInfo));
    const BeamMapping result = InstallBeamData(*old, trees, "Open", "AP");
    ASSERT_TRUE(result.field) << result.refusal.toStdString();
    EXPECT_TRUE(result.warnings.isEmpty());
    EXPECT_TRUE(result.field->dosePoint.empty()); // not an irregular-point plan

    // Open SSD road, SSD 110, jaws 5/5/5/5 at the isocentre, 180 cGy at 10 cm, wedge W15 on
    // the axis (MakePhotonBeam's tables):
    //   Sc(10) = 1.000; skin 5 * 110/100 = 5.5, square 11: Sp(11) = 1 + 1/5 * 0.012 = 1.0024;
    //   PDD(10, 11) = 67 + 0.2 * 2 = 67.4 -> 0.674;
    //   F = (TAR 1.12 / TAR 1.121) (110/120)^2 (111.5/101.5)^2 = 1.0131014538;
    //   SSDf = (101.5/111.5)^2 = 0.8286713990; OAR 1; wedge at square 10: 0.72.
    //   Product 0.674 x 1.0131014538 x 1.0024 x 0.8286713990 x 0.72 = 0.4083840194;
    //   MU = 180 / 0.4083840194 = 440.761615.
    const FieldResult res = Calculate(result.field);
    const double mu = res.MU;
    EXPECT_TRUE(res.valid) << res.warnings.join('\n').toStdString();
    EXPECT_NEAR(mu, 440.761615, 1e-5);
    EXPECT_NEAR(res.factors.wedge, 0.72, 1e-12);
}

// The planned field replaces the old one as the Replace question says: the plan's jaws go in at
// the isocentre, where the plan gives them, whatever plane the old field's jaws were defined
// in, and no setting of the old field that the plan does not give (a user factor, a dose rate,
// a tray, a miscellaneous modifier, a bolus, a cutout, the equivalent-field mode) moves the MU.
// Each old field below, set by the user on LinacB's 6X, gives the hand-worked MU of the open
// beam above: 440.761615. A setting reset that way is named at the import when it moved the old
// field's MU: a photon field's cutout, a rate of factor 1, a cobalt rate (a name of the day's
// output, factor 1) and the equivalent-field mode of a block not counted moved none and go
// unsaid; a rate the beam lacks made the MU invalid.
TEST_F(BeamMappingTest, ThePlannedBeamReplacesTheOldFieldsSettings)
{
    const auto trees =
        Trees(QString::fromLatin1(kOpenTrialFile), QString::fromLatin1(kImagePlanInfo));
    // LinacB's 6X: tray "Tray A" 0.97, modifier "Bolus plate" 0.99, rates "400" 1.0 and "300"
    // 1.02; a cobalt unit whose one rate is named after an earlier day's output.
    mutest::AddRate(linacB->beam[0], QStringLiteral("300"), 1.02);
    gMachines.push_back(CobaltUnit());
    struct Case
    {
        const char *what;
        void (*setUp)(FieldClass &);
        const char *named; // the import's sentence, "" for none
    };
    const Case cases[] = {
        {"jaws defined at the skin", [](FieldClass &f) { f.fsMode = FieldClass::kFSAtSSD; },
         "The field's plane of the jaws was jaws at the skin; the imported field has jaws at the "
         "isocentre, as the plan does not give it."},
        {"jaws defined at a distance",
         [](FieldClass &f) {
             f.fsMode = FieldClass::kFSAtDistance;
             f.fsDistance = 80.0;
         },
         "The field's plane of the jaws was jaws at 80.0 cm from the source; the imported field "
         "has jaws at the isocentre, as the plan does not give it."},
        {"a user factor", [](FieldClass &f) { f.userFactor = 0.9; },
         "The field's user factor was 0.9; the imported field has 1.0, as the plan does not give "
         "it."},
        {"a dose rate", [](FieldClass &f) { f.rateName = QStringLiteral("R1"); },
         "The field's dose rate was \"R1\"; the imported field has \"none\", as the plan does "
         "not give it."},
        {"a dose rate of factor 1.02", [](FieldClass &f) { f.rateName = QStringLiteral("300"); },
         "The field's dose rate was \"300\"; the imported field has \"none\", as the plan does "
         "not give it."},
        {"a dose rate of factor 1", [](FieldClass &f) { f.rateName = QStringLiteral("400"); }, ""},
        {"an earlier day's cobalt rate",
         [](FieldClass &f) {
             f.machineName = QStringLiteral("CoUnit");
             f.beamName[0] = QStringLiteral("Co-60");
             f.rateName = QStringLiteral("149.8 cGy/min");
         },
         ""},
        {"a tray", [](FieldClass &f) { f.trayName = QStringLiteral("Tray A"); },
         "The field's tray was \"Tray A\"; the imported field has \"none\", as the plan does not "
         "give it."},
        {"a miscellaneous modifier",
         [](FieldClass &f) { f.miscName = QStringLiteral("Bolus plate"); },
         "The field's miscellaneous modifier was \"Bolus plate\"; the imported field has "
         "\"none\", as the plan does not give it."},
        {"a bolus", [](FieldClass &f) { f.bolus = 1.0; },
         "The field's bolus was 1.0 cm; the imported field has no bolus, as the plan does not give "
         "it."},
        {"a cutout", [](FieldClass &f) { f.cutoutName = QStringLiteral("C1"); }, ""},
        {"the geometric equivalent field",
         [](FieldClass &f) {
             f.block->enable = true;
             f.block->effFieldMode = BlockClass::kEffFieldGeometric;
         },
         "The field's block's equivalent field was the geometric equivalent field; the imported "
         "field has the scatter integration, as the plan does not give it."},
        {"the geometric equivalent field of a block not counted",
         [](FieldClass &f) { f.block->effFieldMode = BlockClass::kEffFieldGeometric; }, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto old = OldField();
        old->block->Clear();
        old->bolus = 0.0;
        old->virgin = false; // the user set what the case sets
        c.setUp(*old);
        const BeamMapping result = InstallBeamData(*old, trees, "Open", "AP");
        ASSERT_TRUE(result.field) << result.refusal.toStdString();
        EXPECT_EQ(result.warnings.join('\n').toStdString(), c.named);
        const FieldClass &f = *result.field;
        EXPECT_EQ(f.fsMode, FieldClass::kFSAtIsocenter);
        EXPECT_EQ(f.userFactor, 1.0);
        EXPECT_EQ(f.cutoutName, QStringLiteral("none"));
        EXPECT_EQ(f.block->effFieldMode, BlockClass::kEffFieldScatter);
        const FieldResult res = Calculate(result.field);
        EXPECT_TRUE(res.valid) << res.warnings.join('\n').toStdString();
        EXPECT_NEAR(res.MU, 440.761615, 1e-5);
    }
}

// A setting the plan does not give is the new field's, valid for the imported beam: the
// preferences' default rate when the beam has it, else the beam's first; the jaws of an old
// electron field locked to its cone are free again under a photon beam. What the old field held
// otherwise is named when the user set it (its beam, LinacB's 9E, is not loaded: the old MU was
// invalid with it); a new field nobody set anything on held no calculation and nothing of it is
// named.
TEST_F(BeamMappingTest, AResetSettingIsValidForTheImportedBeamAndNamed)
{
    mutest::AddRate(electron, QStringLiteral("500"), 0.98);
    gPrefs = std::make_shared<PrefsClass>(); // the fixture's globals come back afterwards
    struct Case
    {
        const char *what;
        const char *defaultRate, *oldRate;
        bool electronBeam;
        const char *rate; // the imported field's
        const char *named;
        bool setByUser = true; // false: a new field, virgin
    };
    const Case cases[] = {
        // The default the electron beam lacks: its first rate, not the default shown red.
        {"default not in the beam", "300", "500", true, "400",
         "The field's dose rate was \"500\"; the imported field has \"400\", as the plan does "
         "not give it."},
        {"default in the beam", "500", "500", true, "500", ""},
        {"old rate the default", "400", "400", false, "400", ""},
        {"a new field, default not in the beam", "300", "300", true, "400", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        gPrefs->defaultRate = QLatin1String(c.defaultRate);
        const auto old = OldField();
        old->block->Clear();
        old->bolus = 0.0;
        old->virgin = !c.setByUser;
        old->modality = FieldClass::kModalityElectron;
        old->coneName = QStringLiteral("10x10");
        old->lockFieldSize = true;
        old->rateName = QLatin1String(c.oldRate);
        const QString trial =
            c.electronBeam ? ElectronTrial() : QString::fromLatin1(kOpenTrialFile);
        const BeamMapping result =
            InstallBeamData(*old, Trees(trial, QString::fromLatin1(kImagePlanInfo)), "Open", "AP");
        ASSERT_TRUE(result.field) << result.refusal.toStdString();
        EXPECT_EQ(result.field->rateName, QLatin1String(c.rate));
        EXPECT_EQ(result.warnings.join('\n').toStdString(), c.named);
        // The photon beam's jaws take typing; the electron beam's are its own cone's again once
        // the field's rules apply.
        EXPECT_FALSE(result.field->lockFieldSize);
        ApplyFieldRules(result.field, gMachines);
        EXPECT_EQ(result.field->lockFieldSize, c.electronBeam);
        const FieldResult res = Calculate(result.field);
        EXPECT_TRUE(res.valid) << res.warnings.join('\n').toStdString();
        EXPECT_EQ(res.indexes.rate, GetRateIndex(result.field->pBeam, result.field->rateName));
        EXPECT_GE(res.indexes.rate, 0);
    }
}

// An electron beam's field takes no cutout from the plan: the old field's cutout is named when it
// moved the old MU, that is on an electron field (LinacA's 9E has "Circle 6", 0.96); a photon
// field's cutout name entered no MU and goes unsaid.
TEST_F(BeamMappingTest, AnOldCutoutIsNamedOnlyWhenItMovedTheMU)
{
    const auto trees = Trees(ElectronTrial(), QString::fromLatin1(kImagePlanInfo));
    struct Case
    {
        const char *what;
        int32_t modality; // of the old field, on LinacA
        const char *named;
    };
    const Case cases[] = {
        {"an electron field's cutout", FieldClass::kModalityElectron,
         "The field's cutout was \"Circle 6\"; the imported field has \"none\", as the plan does "
         "not give it."},
        {"a photon field's cutout name", FieldClass::kModalityPhoton, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto old = OldField();
        old->block->Clear();
        old->bolus = 0.0;
        old->virgin = false; // the user set it
        old->machineName = QStringLiteral("LinacA");
        old->modality = c.modality;
        old->coneName = QStringLiteral("10x10");
        old->cutoutName = QStringLiteral("Circle 6");
        const BeamMapping result = InstallBeamData(*old, trees, "Open", "AP");
        ASSERT_TRUE(result.field) << result.refusal.toStdString();
        EXPECT_EQ(result.field->cutoutName, QStringLiteral("none"));
        EXPECT_EQ(result.warnings.join('\n').toStdString(), c.named);
    }
}

// A cobalt beam's one rate is named after the output of the day its data were loaded, so the
// imported field takes no rate ("none"), whatever the preferences' default, even the rate the
// beam has today: its factor is 1 under any name, and the field saved with today's name would
// be invalid on any other day. The field is valid and nothing is named.
TEST_F(BeamMappingTest, ACobaltBeamTakesNoRate)
{
    gMachines.push_back(CobaltUnit());
    QString trial = QString::fromLatin1(kOpenTrialFile);
    trial.replace("MachineNameAndVersion = \"LinacA: 3\";",
                  "MachineNameAndVersion = \"CoUnit: 1\";");
    trial.replace("MachineEnergyName = \"6X\";", "MachineEnergyName = \"Co-60\";");
    trial.replace("SSD = 110;", "SSD = 80;");
    trial.remove(QRegularExpression(QStringLiteral("WedgeContext =\\{[^}]*\\};")));
    const auto trees = Trees(trial, QString::fromLatin1(kImagePlanInfo));
    gPrefs = std::make_shared<PrefsClass>(); // the fixture's globals come back afterwards
    for (const char *defaultRate : {"none", "150 cGy/min", "400"}) {
        SCOPED_TRACE(defaultRate);
        gPrefs->defaultRate = QLatin1String(defaultRate);
        const auto old = mutest::MakeField(); // a new field: virgin
        old->rateName = gPrefs->defaultRate;
        const BeamMapping result = InstallBeamData(*old, trees, "Open", "AP");
        ASSERT_TRUE(result.field) << result.refusal.toStdString();
        EXPECT_EQ(result.field->rateName, QStringLiteral("none"));
        EXPECT_TRUE(result.warnings.isEmpty()) << result.warnings.join('\n').toStdString();
        // Open SSD road on MakeCobaltBeam, SSD 80 = calibssd, jaws 5/5/5/5 at the isocentre
        // (80 cm), so 10 x 10 at the skin; 180 cGy at 10 cm on the axis:
        //   Sc(10) = 1.000, Ss(10) = 1.000; PDD(10, 10) = 67 -> 0.67; F = 1 (the skin field and
        //   the SSD are the calibration's: the TAR ratio and both distance terms are 1);
        //   SSDf = ((80 + 0.5) / (80 + 0.5))^2 = 1; OAR 1; no wedge, tray or modifier; rate 1;
        //   output 150 cGy/min. Minutes = 180 / (150 x 0.67) = 1.791044776.
        const FieldResult res = Calculate(result.field);
        EXPECT_TRUE(res.valid) << res.warnings.join('\n').toStdString();
        EXPECT_EQ(res.indexes.rate, -1);
        EXPECT_NEAR(res.MU, 1.791044776, 1e-8);
    }
}

// A beam whose prescription the trial lacks, or that names none, is said at the import: its
// field would otherwise show an MU of 0 for a dose of 0 as if it were checked.
TEST_F(BeamMappingTest, AMissingPrescriptionIsSaidAtTheImport)
{
    struct Case
    {
        const char *from, *to;
        const char *warning;
    };
    const Case cases[] = {
        {"PrescriptionName = \"Rx\";", "PrescriptionName = \"Boost\";",
         "The beam names the prescription Boost, which the trial does not hold: no dose is "
         "prescribed to the field. Enter the prescribed dose before its MU is used."},
        {"PrescriptionName = \"Rx\";", "",
         "The beam names no prescription: no dose is prescribed to the field. Enter the "
         "prescribed dose before its MU is used."},
        {"PrescriptionDose = 180;", "PrescriptionDose = 0;",
         "The prescription Rx gives no dose: no dose is prescribed to the field. Enter the "
         "prescribed dose before its MU is used."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.to);
        QString trial = QString::fromLatin1(kOpenTrialFile);
        ASSERT_TRUE(trial.contains(QLatin1String(c.from)));
        trial.replace(QLatin1String(c.from), QLatin1String(c.to));
        const auto old = OldField();
        old->block->Clear();
        const BeamMapping result =
            InstallBeamData(*old, Trees(trial, QString::fromLatin1(kImagePlanInfo)), "Open", "AP");
        ASSERT_TRUE(result.field) << result.refusal.toStdString();
        EXPECT_EQ(result.field->RxDose, 0.0);
        EXPECT_EQ(result.warnings.join(u'\n').toStdString(), c.warning);
    }
}

TEST_F(BeamMappingTest, UnknownUnitIsStoredWarnedAndInvalid)
{
    QString trial = QString::fromLatin1(kOpenTrialFile);
    trial.replace("\"LinacA: 3\"", "\"TB9: 1\"");
    const auto old = OldField();
    old->block->Clear();
    const BeamMapping result =
        InstallBeamData(*old, Trees(trial, QString::fromLatin1(kImagePlanInfo)), "Open", "AP");
    ASSERT_TRUE(result.field);
    // Never the field's own unit LinacB: the check would run on another machine.
    EXPECT_EQ(result.field->machineName, QStringLiteral("TB9"));
    EXPECT_FALSE(result.field->pMachine);
    EXPECT_EQ(result.warnings, QStringList{"The beam data hold no treatment unit named \"TB9\"."});
    // The rest of the beam is still mapped, names as the plan gives them.
    EXPECT_EQ(result.field->beamName[0], QStringLiteral("6X"));
    EXPECT_EQ(result.field->wedgeName, QStringLiteral("W15"));
    EXPECT_EQ(result.field->SSD, 110.0);

    const FieldResult res = Calculate(result.field);
    EXPECT_FALSE(res.valid);
    EXPECT_TRUE(res.warnings.contains("The treatment unit is not in the beam data."));
}

TEST_F(BeamMappingTest, UnknownWedgeIsStoredWarnedAndInvalid)
{
    QString trial = QString::fromLatin1(kOpenTrialFile);
    trial.replace("WedgeName = \"W15\"", "WedgeName = \"W99\"");
    const auto old = OldField();
    old->block->Clear();
    const BeamMapping result =
        InstallBeamData(*old, Trees(trial, QString::fromLatin1(kImagePlanInfo)), "Open", "AP");
    ASSERT_TRUE(result.field);
    EXPECT_EQ(result.field->wedgeName, QStringLiteral("W99"));
    EXPECT_EQ(result.warnings, QStringList{"The beam's data hold no wedge named \"W99\"."});

    const FieldResult res = Calculate(result.field);
    EXPECT_FALSE(res.valid);
    ASSERT_FALSE(res.warnings.isEmpty());
    EXPECT_TRUE(res.warnings.join('\n').contains("\"W99\""));
}

// The planning system's MU switches the field's TPS comparison on, as a typed TPS MU does, so
// the main window's TPS box and the sheet compare with it; a beam without a valid MU leaves the
// comparison off, whatever the field held before.
TEST_F(BeamMappingTest, PlanningSystemMUSwitchesTheComparisonOn)
{
    const struct
    {
        const char *what;
        const char *keys; // inserted after the beam's name
        bool oldEnable;
        double oldTPSMU;
        bool enable;
        double TPSMU;
    } cases[] = {
        {"valid MU on a field without comparison",
         "MonitorUnitsValid = 1;\nMonitorUnitsApproximate = 52;", false, 0.0, true, 52.0},
        {"valid MU over another comparison",
         "MonitorUnitsValid = 1;\nMonitorUnitsApproximate = 98.6;", true, 140.0, true, 98.6},
        {"MU not valid", "MonitorUnitsValid = 0;\nMonitorUnitsApproximate = 52;", true, 140.0,
         false, 0.0},
        {"no MU at all", "", true, 140.0, false, 0.0},
        {"valid without a value", "MonitorUnitsValid = 1;", true, 140.0, false, 0.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QString trial = QString::fromLatin1(kOpenTrialFile);
        trial.replace("      Name = \"AP\";\n",
                      "      Name = \"AP\";\n" + QString::fromLatin1(c.keys) + "\n");
        const auto old = OldField();
        old->TPSEnable = c.oldEnable;
        old->TPSMU = c.oldTPSMU;
        old->RxDepthSync = false;
        const BeamMapping result =
            InstallBeamData(*old, Trees(trial, QString::fromLatin1(kImagePlanInfo)), "Open", "AP");
        ASSERT_TRUE(result.field) << result.refusal.toStdString();
        EXPECT_EQ(result.field->TPSEnable, c.enable);
        EXPECT_DOUBLE_EQ(result.field->TPSMU, c.TPSMU);
        // The plan's depth is both the physical and the planning system's depth: "C=P".
        EXPECT_TRUE(result.field->RxDepthSync);
        EXPECT_EQ(result.field->calcDepth, 10.0);
        EXPECT_EQ(result.field->physDepth, 10.0);
    }

    // A plan without a prescription depth leaves no depth of the old field behind, and none
    // held apart from the physical one now that the comparison is on.
    QString trial = QString::fromLatin1(kOpenTrialFile);
    trial.replace("UsePoiForPrescriptionPoint = 1;",
                  "UsePoiForPrescriptionPoint = 0;\nMonitorUnitsValid = 1;\n"
                  "MonitorUnitsApproximate = 52;");
    const auto old = OldField();
    old->RxDepthSync = false;
    old->calcDepth = 7.0;
    old->physDepth = 3.0;
    const BeamMapping result =
        InstallBeamData(*old, Trees(trial, QString::fromLatin1(kImagePlanInfo)), "Open", "AP");
    ASSERT_TRUE(result.field) << result.refusal.toStdString();
    EXPECT_TRUE(result.field->TPSEnable);
    EXPECT_TRUE(result.field->RxDepthSync);
    EXPECT_EQ(result.field->calcDepth, 0.0);
    EXPECT_EQ(result.field->physDepth, 0.0);
}

TEST_F(BeamMappingTest, UnitAndWedgeNames)
{
    const struct
    {
        const char *what;
        const char *from;
        const char *to;
        const char *machineName;
        const char *wedgeName;
        QStringList warnings;
    } cases[] = {
        // The field's own unit serves only when the plan names none.
        // LinacB's 6X has no W15: the plan's wedge is kept and named.
        {"no unit named",
         "MachineNameAndVersion = \"LinacA: 3\";",
         "",
         "LinacB",
         "W15",
         {"The beam's data hold no wedge named \"W15\"."}},
        // The name runs up to the colon; a value without a colon is all name.
        {"no version", "\"LinacA: 3\"", "\"LinacA\"", "LinacA", "W15", {}},
        {"no blank after the colon", "\"LinacA: 3\"", "\"LinacA:3\"", "LinacA", "W15", {}},
        {"alternate name with a version", "\"LinacA: 3\"", "\"TB1: 7\"", "LinacA", "W15", {}},
        {"letter case counts",
         "\"LinacA: 3\"",
         "\"linaca: 3\"",
         "linaca",
         "W15",
         {"The beam data hold no treatment unit named \"linaca\"."}},
        {"dynamic wedge", "\"W15\"", "\"edw60OUT\"", "LinacA", "VarianEDW", {}},
        {"no wedge wording", "\"W15\"", "\"No Wedge\"", "LinacA", "none", {}},
        {"no wedge context", "WedgeContext", "Context", "LinacA", "none", {}},
        {"energy the unit lacks",
         "\"6X\"",
         "\"10X\"",
         "LinacA",
         "W15",
         {"Tarsel can't find a beam named 10X"}},
    };
    for (const auto &c : cases) {
        QString trial = QString::fromLatin1(kOpenTrialFile);
        trial.replace(QString::fromLatin1(c.from), QString::fromLatin1(c.to));
        const BeamMapping result = InstallBeamData(
            *OldField(), Trees(trial, QString::fromLatin1(kImagePlanInfo)), "Open", "AP");
        ASSERT_TRUE(result.field) << c.what;
        EXPECT_EQ(result.field->machineName, QString::fromLatin1(c.machineName)) << c.what;
        EXPECT_EQ(result.field->wedgeName, QString::fromLatin1(c.wedgeName)) << c.what;
        EXPECT_EQ(result.warnings, c.warnings) << c.what;
    }
}

// A unit whose name holds a blank imports to that unit: "<name>: <version>" is read up to the
// colon, not up to the first blank.
TEST_F(BeamMappingTest, UnitNameWithABlankAndAVersionFindsTheUnit)
{
    linacA->name = QStringLiteral("Sample Linac");
    QString trial = QString::fromLatin1(kOpenTrialFile);
    trial.replace("\"LinacA: 3\"", "\"Sample Linac: 3\"");
    const auto old = OldField();
    old->enable = false; // a field not marked for printing
    const BeamMapping result =
        InstallBeamData(*old, Trees(trial, QString::fromLatin1(kImagePlanInfo)), "Open", "AP");
    ASSERT_TRUE(result.field);
    EXPECT_EQ(result.field->machineName, QStringLiteral("Sample Linac"));
    EXPECT_EQ(result.field->pMachine, linacA);
    EXPECT_TRUE(result.warnings.isEmpty()) << result.warnings.join(u'\n').toStdString();
    // Imported with a label, so it is among the fields Print All prints.
    EXPECT_TRUE(result.field->enable);
}

TEST_F(BeamMappingTest, RefusalsLeaveTheFieldUnchanged)
{
    QString manyPoints;
    for (int i = 0; i < 257; ++i)
        manyPoints += QStringLiteral("IrregPoint ={\nName = \"P%1\";\n};\n").arg(i);
    const struct
    {
        const char *what;
        const char *trialName;
        const char *beamName;
        const char *from;
        QString to;
        const char *refusal;
    } cases[] = {
        {"no trial", "Trial_2", "AP", "", "",
         "The plan has no trial named Trial_2. The field was not changed."},
        {"no beam list", "Trial_1", "AP", "BeamList ={", "Beams ={",
         "The trial Trial_1 has no beam list. The field was not changed."},
        {"no beam", "Trial_1", "LAT", "", "",
         "The trial Trial_1 has no beam named LAT. The field was not changed."},
        {"too many leaf pairs", "Trial_1", "AP", "NumberOfPoints = 3;", "NumberOfPoints = 122;",
         "The beam Trial_1:AP gives NumberOfPoints = 122; a leaf-pair count must be a whole "
         "number from 0 to 121. The field was not changed."},
        {"negative leaf count", "Trial_1", "AP", "NumberOfPoints = 3;", "NumberOfPoints = -1;",
         "The beam Trial_1:AP gives NumberOfPoints = -1; a leaf-pair count must be a whole "
         "number from 0 to 121. The field was not changed."},
        {"fractional leaf count", "Trial_1", "AP", "NumberOfPoints = 3;", "NumberOfPoints = 40.5;",
         "The beam Trial_1:AP gives NumberOfPoints = 40.5; a leaf-pair count must be a whole "
         "number from 0 to 121. The field was not changed."},
        {"257 irregular points", "Trial_1", "AP", "IrregPointList ={",
         QStringLiteral("IrregPointList ={\n") + manyPoints,
         "The beam Trial_1:AP has more than 256 irregular points. The field was not changed."},
        {"infinite angle", "Trial_1", "AP", "Gantry = 180.6;", "Gantry = 1e999;",
         "The beam Trial_1:AP gives Gantry = 1e999, which is not a finite number. The field was "
         "not changed."},
        {"infinite SSD", "Trial_1", "AP", "SSD = 95;", "SSD = -1e999;",
         "The beam Trial_1:AP gives SSD = -1e999, which is not a finite number. The field was "
         "not changed."},
        // A datum is a number only as a whole, never by its leading digits.
        {"angle that is no number", "Trial_1", "AP", "Gantry = 180.6;", "Gantry = abc;",
         "The beam Trial_1:AP gives Gantry = abc, which is not a number. The field was not "
         "changed."},
        // A number beyond any angle is no angle, as a patient file loses its line: 1e300 was
        // read as gantry 0 here and 127 from a patient file.
        {"angle beyond any angle", "Trial_1", "AP", "Gantry = 180.6;", "Gantry = 1e300;",
         "The beam Trial_1:AP gives Gantry = 1e300, which is no angle. The field was not "
         "changed."},
        {"SSD with letters O", "Trial_1", "AP", "SSD = 95;", "SSD = 9O;",
         "The beam Trial_1:AP gives SSD = 9O, which is not a number. The field was not changed."},
        {"infinite leaf position", "Trial_1", "AP", "2, 3,", "1e400, 3,",
         "The beam Trial_1:AP gives Points[] row 1 = 1e400, which is not a finite number. The "
         "field was not changed."},
    };
    const auto old = OldField();
    const QString oldText = FieldText(*old);
    for (const auto &c : cases) {
        QString trial = QString::fromLatin1(kTrialFile);
        if (*c.from)
            trial.replace(QString::fromLatin1(c.from), c.to);
        const BeamMapping result = InstallBeamData(
            *old, Trees(trial, QString::fromLatin1(kIrregularPlanInfo)), c.trialName, c.beamName);
        EXPECT_FALSE(result.field) << c.what;
        EXPECT_EQ(result.refusal, QString::fromLatin1(c.refusal)) << c.what;
        EXPECT_EQ(FieldText(*old), oldText) << c.what;
    }

    // No trial file at all.
    PinnaclePlanTrees noTrial = Trees(kTrialFile, kIrregularPlanInfo);
    noTrial.trial.reset();
    const BeamMapping result = InstallBeamData(*old, noTrial, "Trial_1", "AP");
    EXPECT_FALSE(result.field);
    EXPECT_EQ(
        result.refusal,
        QStringLiteral("The plan's trial file could not be read. The field was not changed."));
    EXPECT_EQ(FieldText(*old), oldText);
    EXPECT_TRUE(answers->messages.empty()); // the caller shows the refusal

    // 256 points, a whole 121 and 0 pairs are still read.
    QString limits = QString::fromLatin1(kTrialFile);
    limits.replace("IrregPointList ={", QStringLiteral("IrregPointList ={\n") +
                                            manyPoints.section(u'\n', 0, 3 * 254 - 1) + "\n");
    const BeamMapping full = InstallBeamData(
        *old, Trees(limits, QString::fromLatin1(kIrregularPlanInfo)), "Trial_1", "AP");
    ASSERT_TRUE(full.field) << full.refusal.toStdString();
    EXPECT_EQ(full.field->numDosePoints, 256);
    for (const char *count : {"121", "0", "121.0"}) {
        QString pairs = QString::fromLatin1(kTrialFile);
        pairs.replace("NumberOfPoints = 3;", QStringLiteral("NumberOfPoints = %1;").arg(count));
        const BeamMapping read = InstallBeamData(
            *old, Trees(pairs, QString::fromLatin1(kIrregularPlanInfo)), "Trial_1", "AP");
        ASSERT_TRUE(read.field) << count;
        EXPECT_EQ(read.field->block->numPoints, 4 * int32_t(Val(count))) << count;
    }
}

TEST_F(BeamMappingTest, AnglesAreWholeDegreesFrom0To359)
{
    const struct
    {
        const char *text;
        int32_t degrees;
    } cases[] = {
        {"45.7", 45}, {"-5", 355},     {"360", 0},      {"-0.5", 0},
        {"725", 5},   {"-365.9", 355}, {"359.99", 359}, {"1e9", 280},
    };
    for (const auto &c : cases) {
        QString trial = QString::fromLatin1(kOpenTrialFile);
        trial.replace("Couch = 0;", QStringLiteral("Couch = %1;").arg(c.text));
        const BeamMapping result = InstallBeamData(
            *OldField(), Trees(trial, QString::fromLatin1(kImagePlanInfo)), "Open", "AP");
        ASSERT_TRUE(result.field) << c.text;
        EXPECT_EQ(result.field->tableAngle, c.degrees) << c.text;
    }
}

TEST_F(BeamMappingTest, ModalityByContainedWord)
{
    const struct
    {
        const char *text;
        int32_t modality;
    } cases[] = {
        {"Photons", 0},       {"PHOTON", 0},   {"Electrons", 1},
        {"electron beam", 1}, {"Protons", -1}, {"", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetPinnacleModality(QString::fromLatin1(c.text)), c.modality) << c.text;

    // An electron beam takes its energy among the unit's beams and its applicator as the cone.
    QString trial = QString::fromLatin1(kOpenTrialFile);
    trial.replace("Modality = \"Photons\";", "Modality = \"Electron\";\n"
                                             "ElectronApplicatorName = \"10x10\";");
    trial.replace("MachineEnergyName = \"6X\";", "MachineEnergyName = \"9E\";");
    const BeamMapping result = InstallBeamData(
        *OldField(), Trees(trial, QString::fromLatin1(kImagePlanInfo)), "Open", "AP");
    ASSERT_TRUE(result.field);
    EXPECT_EQ(result.field->modality, 1);
    EXPECT_EQ(result.field->beamName[1], QStringLiteral("9E"));
    EXPECT_EQ(result.field->beamName[0], QStringLiteral("none"));
    EXPECT_EQ(result.field->coneName, QStringLiteral("10x10"));
}

TEST_F(BeamMappingTest, IrregularDoseCountsOnlyAboveZero)
{
    const struct
    {
        const char *dose;
        double rxDose;
    } cases[] = {
        {"180", 180.0}, // the point's dose
        {"0", 200.0},   // the prescription's dose stands
        {"-50", 200.0},
        {"none", 200.0},
    };
    for (const auto &c : cases) {
        QString trial = QString::fromLatin1(kTrialFile);
        trial.replace("IrregPointPrescriptionDose = 180;",
                      QStringLiteral("IrregPointPrescriptionDose = %1;").arg(c.dose));
        const BeamMapping result = InstallBeamData(
            *OldField(), Trees(trial, QString::fromLatin1(kIrregularPlanInfo)), "Trial_1", "AP");
        ASSERT_TRUE(result.field) << c.dose;
        EXPECT_EQ(result.field->RxDose, c.rxDose) << c.dose;
    }
}

TEST_F(BeamMappingTest, BolusUnlessItsTypeSaysNone)
{
    const struct
    {
        const char *block;
        double bolus;
    } cases[] = {
        {"", 0.0}, // the old field's 1 cm does not stay
        {"Bolus ={\nType = \"NO BOLUS\";\nThickness = 1;\n};\n", 0.0},
        {"Bolus ={\nType = \"Wax\";\nThickness = 0.5;\n};\n", 0.5},
        {"Bolus ={\nThickness = 1.5;\n};\n", 1.5},
        {"Bolus ={\nType = \"Wax\";\n};\n", 0.0},
    };
    for (const auto &c : cases) {
        QString trial = QString::fromLatin1(kOpenTrialFile);
        trial.replace("UseMLC = 0;\n", QStringLiteral("UseMLC = 0;\n") + c.block);
        const BeamMapping result = InstallBeamData(
            *OldField(), Trees(trial, QString::fromLatin1(kImagePlanInfo)), "Open", "AP");
        ASSERT_TRUE(result.field) << c.block;
        EXPECT_EQ(result.field->bolus, c.bolus) << c.block;
    }
}

// A plan is read through the checks a patient file is read through: a negative dose or bolus
// is kept as planned and makes the MU invalid, naming the key and the value (before: 180 cGy
// planned as -180 gave a negative MU, valid); a jaw beyond the unit's limits (20 cm at the
// isocentre for MakePhotonBeam) is held there with the notice typing gives, so the MU is that of
// the same plan with the jaw at the limit, bit for bit.
TEST_F(BeamMappingTest, APlanIsReadThroughTheChecksOfAPatientFile)
{
    const struct
    {
        const char *what;
        const char *from;
        const char *to;
        const char *cause;
    } cases[] = {
        {"negative dose", "PrescriptionDose = 180;", "PrescriptionDose = -180;",
         "The prescription dose (RxDose -180.0 cGy) is negative."},
        {"negative bolus", "UseMLC = 0;\n", "UseMLC = 0;\nBolus ={\nThickness = -1;\n};\n",
         "The bolus (bolus -1.0 cm) is negative."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QString trial = QString::fromLatin1(kOpenTrialFile);
        trial.replace(QString::fromLatin1(c.from), QString::fromLatin1(c.to));
        const auto old = OldField();
        old->block->Clear();
        const BeamMapping result =
            InstallBeamData(*old, Trees(trial, QString::fromLatin1(kImagePlanInfo)), "Open", "AP");
        ASSERT_TRUE(result.field) << result.refusal.toStdString();
        const FieldResult res = Calculate(result.field);
        EXPECT_FALSE(res.valid);
        EXPECT_EQ(res.warnings, QStringList{QString::fromLatin1(c.cause)});
    }

    QString atLimit = QString::fromLatin1(kOpenTrialFile);
    atLimit.replace("LeftJawPosition = 5;", "LeftJawPosition = 20;");
    QString beyond = QString::fromLatin1(kOpenTrialFile);
    beyond.replace("LeftJawPosition = 5;", "LeftJawPosition = 25;");
    const auto old = OldField();
    old->block->Clear();
    old->fsMode = FieldClass::kFSAtIsocenter;
    const BeamMapping limit =
        InstallBeamData(*old, Trees(atLimit, QString::fromLatin1(kImagePlanInfo)), "Open", "AP");
    const BeamMapping held =
        InstallBeamData(*old, Trees(beyond, QString::fromLatin1(kImagePlanInfo)), "Open", "AP");
    ASSERT_TRUE(limit.field && held.field);
    EXPECT_TRUE(limit.warnings.isEmpty());
    EXPECT_EQ(held.warnings,
              QStringList{"X1 was held at 20.0 cm (planned 25.0 cm): the unit's limit."});
    EXPECT_EQ(held.field->X1, 20.0);
    const FieldResult atLimitMU = Calculate(limit.field);
    const FieldResult heldMU = Calculate(held.field);
    EXPECT_TRUE(heldMU.valid) << heldMU.warnings.join('\n').toStdString();
    EXPECT_EQ(heldMU.MU, atLimitMU.MU);
}

TEST_F(BeamMappingTest, PatientOrientationFromTheSetupFile)
{
    const struct
    {
        const char *setup;
        int32_t orientation;
    } cases[] = {
        {"Position = \"SUPINE\";\nOrientation = \"HeadFirst\";", 0},
        {"Position = \"Prone\";\nOrientation = \"head first\";", 1},
        {"Position = \"On back (supine)\";\nOrientation = \"Feet first\";", 2},
        {"Position = \"Prone\";\nOrientation = \"Feet first\";", 3},
        {"Orientation = \"Head First\";", 1}, // no position: not supine
        {"Position = \"supine\";", 2},        // no orientation: not head first
    };
    for (const auto &c : cases) {
        auto trees =
            Trees(QString::fromLatin1(kOpenTrialFile), QString::fromLatin1(kImagePlanInfo));
        trees.setup = Parse(QString::fromLatin1(c.setup));
        const auto old = OldField();
        old->patientOrientation = 4;
        const BeamMapping result = InstallBeamData(*old, trees, "Open", "AP");
        ASSERT_TRUE(result.field) << c.setup;
        EXPECT_EQ(result.field->patientOrientation, c.orientation) << c.setup;
    }
    // Without a setup file the field keeps its orientation.
    auto trees = Trees(QString::fromLatin1(kOpenTrialFile), QString::fromLatin1(kImagePlanInfo));
    trees.setup.reset();
    const auto old = OldField();
    old->patientOrientation = 4;
    const BeamMapping result = InstallBeamData(*old, trees, "Open", "AP");
    ASSERT_TRUE(result.field);
    EXPECT_EQ(result.field->patientOrientation, 4);
}

// Beam i of a trial into field i while field 5 is the current one: a point without depth or
// SSD takes those of the field it goes into, never the current field's.
TEST_F(BeamMappingTest, WholeTrialIntoItsFieldsWithAnotherFieldCurrent)
{
    AddNewPatient(gPatients);
    gPatientIndex = 0;
    PatientClass &patient = *gPatients[0];
    patient.fieldIndex = 5;
    FieldClass &current = *patient.field[5];
    current.calcDepth = current.physDepth = 12.0;
    current.SSD = 80.0;
    const QString currentText = FieldText(current);

    QString trial = QString::fromLatin1(kTrialFile);
    trial.replace("  BeamList ={\n", "  BeamList ={\n"
                                     "    Beam ={\n"
                                     "      Name = \"LAT\";\n"
                                     "      UsePoiForPrescriptionPoint = 1;\n"
                                     "      PrescriptionPointDepth = 8;\n"
                                     "      SSD = 92;\n"
                                     "      MachineNameAndVersion = \"LinacA\";\n"
                                     "      MachineEnergyName = \"6X\";\n"
                                     "      IrregPointList ={\n"
                                     "        IrregPoint ={\n"
                                     "          Name = \"Mid\";\n"
                                     "          XCoord = 2;\n"
                                     "        };\n"
                                     "      };\n"
                                     "    };\n");
    const auto trees = Trees(trial, QString::fromLatin1(kIrregularPlanInfo));
    const QStringList beams{"LAT", "AP"};
    for (int i = 0; i < beams.size(); ++i) {
        const BeamMapping result =
            InstallBeamData(*patient.field[size_t(i)], trees, "Trial_1", beams[i]);
        ASSERT_TRUE(result.field) << result.refusal.toStdString();
        patient.field[size_t(i)] = result.field;
    }

    const FieldClass &lat = *patient.field[0];
    ASSERT_EQ(lat.numDosePoints, 1);
    EXPECT_EQ(lat.dosePoint[0]->calcDepth, 8.0);
    EXPECT_EQ(lat.dosePoint[0]->physDepth, 8.0);
    EXPECT_EQ(lat.dosePoint[0]->SSD, 92.0);
    // With no point named, the first point is the prescription point.
    EXPECT_EQ(lat.calcDepth, 8.0);
    EXPECT_EQ(lat.SSD, 92.0);
    EXPECT_EQ(lat.RxOffAxisX, 2.0);
    EXPECT_EQ(lat.axisMode, 1);
    EXPECT_EQ(lat.fieldLabel, QStringLiteral("Trial_1:LAT"));

    const FieldClass &ap = *patient.field[1];
    ASSERT_EQ(ap.numDosePoints, 2);
    EXPECT_EQ(ap.dosePoint[1]->calcDepth, 5.0);
    EXPECT_EQ(ap.dosePoint[1]->SSD, 95.0);
    EXPECT_EQ(ap.fieldLabel, QStringLiteral("Trial_1:AP"));
    EXPECT_EQ(ap.index, 1);

    EXPECT_EQ(FieldText(current), currentText);
    EXPECT_EQ(patient.field[5].get(), &current);
}

} // namespace
