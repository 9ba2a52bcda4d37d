#include "document/PatientFile.h"
#include "beamdata/KeyWordLines.h"
#include "core/ConstantTables.h"
#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"
#include "document/AbsentKeyLog.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/PatientCommands.h"
#include "document/PatientCreation.h"
#include "document/PatientFileValues.h"
#include "document/SetupClass.h"
#include "platform/AtomicFile.h"
#include "platform/ScriptedAnswerer.h"
#include "platform/TextDecoding.h"
#include "support/TestWorld.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <clocale>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// Lines of one field section: 66 of its own, 31 of a block without vertices (33 with), 43
// per dose point. The patient section: "Version", 7 texts, field index and gender (10),
// "numIsodoses", 3 × 16 isodose lines and "Patient.numFields": 60.
constexpr int kPatientSectionLines = 10 + 1 + 48 + 1;
constexpr int kFieldLines = 66;
constexpr int kBlockLines = 31;
constexpr int kDosePointLines = 43;
// Magic line, patient section, 16 fields with empty blocks and no dose points, end line.
constexpr int kDefaultFileLines = 1 + kPatientSectionLines + 16 * (kFieldLines + kBlockLines) + 1;
static_assert(kDefaultFileLines == 1614);

QStringList SaveToLines(const PatientClass &patient)
{
    QString text;
    {
        QTextStream out(&text);
        patient.Save(out);
    }
    return SplitLines(text);
}

std::shared_ptr<PatientClass> NewPatient()
{
    auto p = std::make_shared<PatientClass>();
    p->Init();
    return p;
}

class PatientFile : public NewPatientTest
{
protected:
    QString WriteLines(const QStringList &lines, const QString &name = "p.vek")
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(WriteFileAtomically(path, (lines.join('\n') + '\n').toUtf8()));
        return path;
    }

    // Reads lines into a fresh patient the way the open command does.
    std::shared_ptr<PatientClass> ReadLines(const QStringList &lines)
    {
        return ReadPatientFile(WriteLines(lines), 0);
    }

    ScriptedAnswerer::Scope answerer;
};

// ---- A patient filled differently in every field ----

void FillDosePoint(DosePointClass &p, int f, int i)
{
    const double s = f * 10 + i;
    p.name = QStringLiteral("Pt %1-%2").arg(f).arg(i);
    p.calcDepth = 1.1 + s;
    p.physDepth = 2.2 + s;
    p.dose = 123.456 + s;
    p.BlockFactor = 0.031;
    p.wedgeFactor = 0.71 + s / 1000;
    p.trayFactor = 0.97;
    p.miscFactor = 0.95;
    p.rateFactor = 1.01;
    p.userFactor = 1.0 / 3.0;
    p.effectiveField = 7.7;
    p.geometricField = 8.8;
    p.TARd0 = 0.612;
    p.SARsum = 0.123;
    p.BSFsum = 1.035;
    p.OAR = 0.987;
    p.PDD = 85.4;
    p.FFactor = 1.0021;
    p.Sc = 0.99;
    p.Sp = 1.01;
    p.SSD = 91.5 + i;
    p.SSDFactor = 1.04;
    p.x = -3.25 + i;
    p.y = 4.75 - f;
    for (int k = 0; k < 7; ++k)
        p.effFields[size_t(k)] = k + 0.5 + s;
    p.effFieldMode = i % 2;
    p.numEffFields = 3;
    p.h = 300 + i;
    p.v = 400 - f;
    p.index = i;
    p.underBlock = (i % 2) == 1;
    p.showRadii = true;
    p.rgb = QColor(f * 10, i * 20, 200);
    p.startPixel = QColor(224, 224, 255);
    for (int r = 0; r < 73; ++r) {
        p.xCount[size_t(r)] = (r + i) % 9;
        for (int c = 0; c < 9; ++c) {
            p.hCrossing[size_t(r)][size_t(c)] = r * 0.1 + c + s;
            p.vCrossing[size_t(r)][size_t(c)] = -r * 0.01 - c - s;
        }
    }
}

void FillField(FieldClass &f, int n)
{
    f.area = 100.5 + n;
    f.axisMode = n % 2;
    f.modality = n % 2;
    f.machineName = QStringLiteral("Linac %1").arg(n);
    f.beamName = {QStringLiteral("6X"), QStringLiteral("%1E").arg(6 + n), QStringLiteral("none")};
    f.coneName = QStringLiteral("10x10");
    f.cutoutName = QStringLiteral("Cut %1").arg(n);
    f.wedgeName = n % 3 ? QStringLiteral("EDW") : QStringLiteral("W15");
    f.miscName = QStringLiteral("Misc");
    f.trayName = QStringLiteral("Tray");
    f.rateName = QStringLiteral("600 MU/min");
    f.fieldLabel = QStringLiteral("Field label %1").arg(n);
    f.EDWAngle = QStringLiteral("30");
    f.enable = n % 2 == 0;
    f.mix = n % 3 == 0;
    f.RxDepthSync = n % 2 == 1;
    f.TPSEnable = true;
    f.beamOrientation = QStringLiteral("Left lateral");
    f.gantryAngle = (n * 23) % 360;
    f.collimatorAngle = (n * 7) % 360;
    f.tableAngle = 359 - n;
    f.bolus = 0.5;
    f.zoom = 1.5 + n * 0.25;
    f.printZoom = 0.8;
    f.userFactor = 1.0 / 7.0;
    f.fsDistance = 110.0;
    f.fsMode = n % 3;
    f.plotMode = n % 3;
    f.jawsMode = n % 2;
    f.MU = 212.3456789 + n;
    f.tpsRatio = 1.0123;
    f.PDDDepth = 6.5;
    f.calcDepth = 3.3 + n;
    f.physDepth = 3.4 + n;
    f.RxDose = 180.0 + n;
    f.RxIsodose = 95.0;
    f.RxIsodoseEnable = n % 2 == 1;
    f.RxMode = n % 2;
    f.RxOffAxisX = -1.25;
    f.RxOffAxisY = 2.5;
    f.RxTPSDose = 181.0;
    f.setupMode = 1 - n % 2;
    f.SSD = 88.8 + n;
    f.TPSMU = 210.0 + n;
    f.virgin = false;
    f.lockFieldSize = n % 4 == 0;
    f.minxIndex = n;
    f.minxRadius = 1.0e6 / (n + 1);
    f.wedgeOrientation = n % 4;
    f.patientOrientation = n % 5;
    f.X1 = 4.1 + n;
    f.X2 = 5.2;
    f.Y2 = -1.3;
    f.Y1 = 7.4;
    f.eqSqr = 9.87654321;
    f.xStart = n % 2 == 1;
    for (int r = 0; r < 73; ++r) {
        f.xcount[size_t(r)] = (r + n) % 9;
        f.xRadius[size_t(r)] = r * 0.37 + n;
        for (int c = 0; c < 9; ++c) {
            f.hCrossing[size_t(r)][size_t(c)] = 0.1 * r - c + n;
            f.vCrossing[size_t(r)][size_t(c)] = 1e-3 * r * c - n;
        }
    }
    BlockClass &b = *f.block;
    b.index = 0;
    b.name = n % 2 ? QStringLiteral("MLC") : QStringLiteral("Lead");
    b.thickness = 6.5;
    b.ovalX = 4.0 + n;
    b.ovalY = 5.0;
    b.enable = true;
    b.showRadii = n % 2 == 0;
    b.mode = n % 2;
    b.area = 77.7;
    b.pctBlocked = 22.2;
    b.TARd0 = 0.2;
    b.SARsum = 0.3;
    b.BSFsum = 0.4;
    b.effFieldMode = 0;
    b.geometricField = 6.6;
    b.effectiveField = 6.7;
    b.numEffFields = 2;
    b.effFields = {6.7, 7.1, 0, 0, 0, 0, 0, 9.9};
    b.fieldIndex = 1;
    b.blockType = n % 2;
    b.fileName = n % 2 ? QStringLiteral("from Pinnacle plan") : QString();
    b.fileRev = QStringLiteral("Rev B");
    b.numLeaves = 60;
    const int vertices = 3 + n;
    b.numPoints = vertices;
    b.x.assign(size_t(vertices), 0.0);
    b.y.assign(size_t(vertices), 0.0);
    for (int k = 0; k < vertices; ++k) {
        b.x[size_t(k)] = -2.0 + k * 0.3;
        b.y[size_t(k)] = 3.0 - k * 0.7;
    }
    const int points = n % 4;
    f.dosePoint.clear();
    for (int i = 0; i < points; ++i) {
        auto p = std::make_shared<DosePointClass>();
        p->Init(i);
        FillDosePoint(*p, n, i);
        f.dosePoint.push_back(p);
    }
    f.numDosePoints = points;
    f.dosePointIndex = points - 1;
}

std::shared_ptr<PatientClass> FilledPatient()
{
    auto p = NewPatient();
    p->name = QString::fromUtf8("Dœ, Jöhn");
    p->id = QStringLiteral("MRN 0012345");
    p->doctor = QStringLiteral("Dr A");
    p->resident = QStringLiteral("Dr B");
    p->physicist = QStringLiteral("Phys C");
    p->planner = QStringLiteral("Plan D");
    p->comment = QStringLiteral("Boost after 45 Gy");
    p->fieldIndex = 11;
    p->gender = 1;
    for (size_t i = 0; i < 16; ++i) {
        p->isodoseEnable[i] = i % 3 != 0;
        p->isodoseColors[i] = QColor(int(i * 15), 255 - int(i * 10), int(i * 3));
        p->isodoseValues[i] = 1.0 - i / 17.0;
    }
    for (int n = 0; n < 16; ++n)
        FillField(*p->field[size_t(n)], n);
    return p;
}

void ExpectSameDosePoint(const DosePointClass &a, const DosePointClass &b)
{
    EXPECT_EQ(a.name, b.name);
    for (auto member : {&DosePointClass::calcDepth,
                        &DosePointClass::physDepth,
                        &DosePointClass::dose,
                        &DosePointClass::BlockFactor,
                        &DosePointClass::wedgeFactor,
                        &DosePointClass::trayFactor,
                        &DosePointClass::miscFactor,
                        &DosePointClass::rateFactor,
                        &DosePointClass::userFactor,
                        &DosePointClass::effectiveField,
                        &DosePointClass::geometricField,
                        &DosePointClass::TARd0,
                        &DosePointClass::SARsum,
                        &DosePointClass::BSFsum,
                        &DosePointClass::OAR,
                        &DosePointClass::PDD,
                        &DosePointClass::FFactor,
                        &DosePointClass::Sc,
                        &DosePointClass::Sp,
                        &DosePointClass::SSD,
                        &DosePointClass::SSDFactor,
                        &DosePointClass::x,
                        &DosePointClass::y})
        EXPECT_EQ(a.*member, b.*member);
    for (size_t k = 0; k < 7; ++k)
        EXPECT_EQ(a.effFields[k], b.effFields[k]);
    EXPECT_EQ(a.effFieldMode, b.effFieldMode);
    EXPECT_EQ(a.numEffFields, b.numEffFields);
    EXPECT_EQ(a.h, b.h);
    EXPECT_EQ(a.v, b.v);
    EXPECT_EQ(a.index, b.index);
    EXPECT_EQ(a.underBlock, b.underBlock);
    EXPECT_EQ(a.showRadii, b.showRadii);
    EXPECT_EQ(a.rgb, b.rgb);
    EXPECT_EQ(a.startPixel, b.startPixel);
    EXPECT_EQ(a.xCount, b.xCount);
    // A point read from a file holds its tables as text until they are entered.
    DosePointClass enteredA = a, enteredB = b;
    enteredA.EnterStoredCrossings();
    enteredB.EnterStoredCrossings();
    EXPECT_EQ(enteredA.hCrossing, enteredB.hCrossing);
    EXPECT_EQ(enteredA.vCrossing, enteredB.vCrossing);
}

void ExpectSameBlock(const BlockClass &a, const BlockClass &b)
{
    EXPECT_EQ(a.index, b.index);
    EXPECT_EQ(a.name, b.name);
    for (auto member :
         {&BlockClass::thickness, &BlockClass::ovalX, &BlockClass::ovalY, &BlockClass::area,
          &BlockClass::pctBlocked, &BlockClass::TARd0, &BlockClass::SARsum, &BlockClass::BSFsum,
          &BlockClass::geometricField, &BlockClass::effectiveField})
        EXPECT_EQ(a.*member, b.*member);
    EXPECT_EQ(a.enable, b.enable);
    EXPECT_EQ(a.showRadii, b.showRadii);
    EXPECT_EQ(a.mode, b.mode);
    EXPECT_EQ(a.effFieldMode, b.effFieldMode);
    EXPECT_EQ(a.numEffFields, b.numEffFields);
    EXPECT_EQ(a.effFields, b.effFields);
    EXPECT_EQ(a.fieldIndex, b.fieldIndex);
    EXPECT_EQ(a.blockType, b.blockType);
    EXPECT_EQ(a.fileName, b.fileName);
    EXPECT_EQ(a.fileRev, b.fileRev);
    EXPECT_EQ(a.numLeaves, b.numLeaves);
    EXPECT_EQ(a.numPoints, b.numPoints);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
}

void ExpectSameField(const FieldClass &a, const FieldClass &b)
{
    SCOPED_TRACE(a.index);
    EXPECT_EQ(a.index, b.index);
    for (auto member : {&FieldClass::machineName, &FieldClass::coneName, &FieldClass::cutoutName,
                        &FieldClass::wedgeName, &FieldClass::miscName, &FieldClass::trayName,
                        &FieldClass::rateName, &FieldClass::fieldLabel, &FieldClass::EDWAngle,
                        &FieldClass::beamOrientation})
        EXPECT_EQ(a.*member, b.*member);
    EXPECT_EQ(a.beamName, b.beamName);
    for (auto member :
         {&FieldClass::axisMode, &FieldClass::modality, &FieldClass::gantryAngle,
          &FieldClass::collimatorAngle, &FieldClass::tableAngle, &FieldClass::fsMode,
          &FieldClass::plotMode, &FieldClass::jawsMode, &FieldClass::RxMode, &FieldClass::setupMode,
          &FieldClass::minxIndex, &FieldClass::wedgeOrientation, &FieldClass::patientOrientation,
          &FieldClass::dosePointIndex, &FieldClass::numDosePoints})
        EXPECT_EQ(a.*member, b.*member);
    for (auto member : {&FieldClass::enable, &FieldClass::mix, &FieldClass::RxDepthSync,
                        &FieldClass::TPSEnable, &FieldClass::RxIsodoseEnable, &FieldClass::virgin,
                        &FieldClass::lockFieldSize, &FieldClass::xStart})
        EXPECT_EQ(a.*member, b.*member);
    for (auto member : {&FieldClass::area,       &FieldClass::bolus,      &FieldClass::zoom,
                        &FieldClass::printZoom,  &FieldClass::userFactor, &FieldClass::fsDistance,
                        &FieldClass::MU,         &FieldClass::tpsRatio,   &FieldClass::PDDDepth,
                        &FieldClass::calcDepth,  &FieldClass::physDepth,  &FieldClass::RxDose,
                        &FieldClass::RxIsodose,  &FieldClass::RxOffAxisX, &FieldClass::RxOffAxisY,
                        &FieldClass::RxTPSDose,  &FieldClass::SSD,        &FieldClass::TPSMU,
                        &FieldClass::minxRadius, &FieldClass::X1,         &FieldClass::X2,
                        &FieldClass::Y2,         &FieldClass::Y1,         &FieldClass::eqSqr})
        EXPECT_EQ(a.*member, b.*member);
    EXPECT_EQ(a.xcount, b.xcount);
    EXPECT_EQ(a.xRadius, b.xRadius);
    EXPECT_EQ(a.hCrossing, b.hCrossing);
    EXPECT_EQ(a.vCrossing, b.vCrossing);
    ExpectSameBlock(*a.block, *b.block);
    ASSERT_EQ(a.dosePoint.size(), b.dosePoint.size());
    for (size_t i = 0; i < a.dosePoint.size(); ++i)
        ExpectSameDosePoint(*a.dosePoint[i], *b.dosePoint[i]);
}

void ExpectSamePatient(const PatientClass &a, const PatientClass &b)
{
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.doctor, b.doctor);
    EXPECT_EQ(a.resident, b.resident);
    EXPECT_EQ(a.physicist, b.physicist);
    EXPECT_EQ(a.planner, b.planner);
    EXPECT_EQ(a.comment, b.comment);
    EXPECT_EQ(a.fieldIndex, b.fieldIndex);
    EXPECT_EQ(a.gender, b.gender);
    EXPECT_EQ(a.isodoseEnable, b.isodoseEnable);
    EXPECT_EQ(a.isodoseColors, b.isodoseColors);
    EXPECT_EQ(a.isodoseValues, b.isodoseValues);
    ASSERT_EQ(a.field.size(), b.field.size());
    for (size_t i = 0; i < a.field.size(); ++i)
        ExpectSameField(*a.field[i], *b.field[i]);
}

TEST_F(PatientFile, RoundTripRestoresEveryStoredProperty)
{
    const auto original = FilledPatient();
    const QString path = dir.filePath("full.vek");
    ASSERT_TRUE(SavePatientFile(*original, path));
    const auto read = ReadPatientFile(path, 0);
    ASSERT_TRUE(read);
    EXPECT_TRUE(answerer->messages.empty());
    EXPECT_EQ(read->fileName, path);
    ExpectSamePatient(*read, *original);
    for (const auto &field : read->field) {
        EXPECT_TRUE(field->bufferDirty);
        EXPECT_FALSE(field->radiiValid);
        EXPECT_FALSE(field->DoseMatrixValid);
        EXPECT_DOUBLE_EQ(field->invZoom, 1.0 / field->zoom);
    }
    // Saving what was read gives the same file again.
    EXPECT_EQ(SaveToLines(*read), SaveToLines(*original));
}

// The patient file reaches its fields only through their stored record. Reading a section
// into a field in use must still mark its raster, sector radii and isodose matrix as describing
// the field as it was, and leave the record exactly as written.
TEST_F(PatientFile, ReadingIntoAFieldInUseMarksItsWorkingStateStale)
{
    const auto patient = FilledPatient();
    const QStringList lines = SaveToLines(*patient);
    for (const auto &field : patient->field) {
        field->bufferDirty = false;
        field->radiiValid = true;
        field->DoseMatrixValid = true;
    }
    ASSERT_TRUE(patient->Read(lines, dir.filePath("again.vek")));
    for (const auto &field : patient->field) {
        EXPECT_TRUE(field->bufferDirty) << field->index;
        EXPECT_FALSE(field->radiiValid) << field->index;
        EXPECT_FALSE(field->DoseMatrixValid) << field->index;
    }
    EXPECT_EQ(SaveToLines(*patient), lines);
}

TEST_F(PatientFile, DefaultPatientFileHasItsExactForm)
{
    const auto patient = NewPatient();
    const QStringList lines = SaveToLines(*patient);
    ASSERT_EQ(lines.size(), kDefaultFileLines);
    EXPECT_EQ(lines.first(), QStringLiteral("VekPatient"));
    EXPECT_EQ(lines.last(), QStringLiteral("VekPatientEOF"));
    EXPECT_EQ(lines[1], QStringLiteral("Version\t") + gVersion);
    EXPECT_EQ(lines[2], QStringLiteral("Patient.name\tunknown"));
    EXPECT_EQ(lines[3], QStringLiteral("Patient.id\t"));
    EXPECT_EQ(lines[11], QStringLiteral("numIsodoses\t16"));
    EXPECT_EQ(lines[12], QStringLiteral("isodoseEnable0\ttrue"));
    EXPECT_EQ(lines[13], QStringLiteral("isodoseColors0\t255\t64\t64"));
    EXPECT_EQ(lines[14], QStringLiteral("isodoseValues0\t0.95"));
    EXPECT_EQ(lines[59], QStringLiteral("isodoseValues15\t0.001"));
    EXPECT_EQ(lines[60], QStringLiteral("Patient.numFields\t16"));
    EXPECT_EQ(lines[61], QStringLiteral("Field0.index\t0"));
    EXPECT_EQ(lines[61 + kFieldLines + kBlockLines], QStringLiteral("Field1.index\t1"));

    // One line per key: no key appears twice.
    QSet<QString> keys;
    for (const QString &line : lines) {
        const QString key = line.section('\t', 0, 0);
        EXPECT_FALSE(keys.contains(key)) << key.toStdString();
        keys.insert(key);
    }

    auto line = [&lines](const QString &key) {
        for (const QString &l : lines)
            if (l.section('\t', 0, 0) == key)
                return l.split('\t');
        return QStringList();
    };
    // Array lines: the key, the count 73 and 73 values.
    const QStringList xcount = line("Field0.xcount");
    ASSERT_EQ(xcount.size(), 75);
    EXPECT_EQ(xcount[1], QStringLiteral("73"));
    // Crossing tables: key, 73, 9 and 657 cells.
    for (const char *key : {"Field0.hCrossing", "Field15.vCrossing", "Field3.ijCrossing"}) {
        const QStringList t = line(QString::fromLatin1(key));
        ASSERT_EQ(t.size(), 660) << key;
        EXPECT_EQ(t[1], QStringLiteral("73"));
        EXPECT_EQ(t[2], QStringLiteral("9"));
    }
    // The crossing-index line labels cell (i, j) with the texts of i and j run together.
    const QStringList ij = line("Field3.ijCrossing");
    EXPECT_EQ(ij[3], QStringLiteral("00"));
    EXPECT_EQ(ij[3 + 12 * 9 + 3], QStringLiteral("123"));
    EXPECT_EQ(ij[659], QStringLiteral("728"));
    // Block section of an initialised block: 31 lines, no polygon lines.
    EXPECT_EQ(line("Field0.block.name"), (QStringList{"Field0.block.name", "Cerrobend"}));
    EXPECT_EQ(line("Field0.block.thickness")[1], QStringLiteral("7.5"));
    EXPECT_EQ(line("Field0.block.fileName"), (QStringList{"Field0.block.fileName", ""}));
    EXPECT_TRUE(line("Field0.block.x").isEmpty());
    EXPECT_EQ(line("Field0.numDosePoints")[1], QStringLiteral("0"));
    EXPECT_EQ(line("Field0.minxRadius")[1], QStringLiteral("1e+06"));
    EXPECT_EQ(line("Field0.fieldName"), (QStringList{"Field0.fieldName", ""}));
}

TEST_F(PatientFile, BlockPolygonAndDosePointsAddTheirLines)
{
    auto patient = NewPatient();
    FieldClass &f = *patient->field[2];
    f.block->numPoints = 3;
    f.block->x = {-2.0, 2.0, 2.0};
    f.block->y = {-3.0, -3.0, 3.0};
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_shared<DosePointClass>();
        p->Init(i);
        f.dosePoint.push_back(p);
    }
    f.numDosePoints = 2;
    const QStringList lines = SaveToLines(*patient);
    EXPECT_EQ(lines.size(), kDefaultFileLines + 2 + 2 * kDosePointLines);
    EXPECT_TRUE(lines.contains(QStringLiteral("Field2.block.x\t3\t-2\t2\t2")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Field2.block.y\t3\t-3\t-3\t3")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Field2.dosePoint1.name\tPoint #2")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Field2.dosePoint0.rgb\t255\t0\t0")));
    const qsizetype count = lines.indexOf(QStringLiteral("Field2.numDosePoints\t2"));
    ASSERT_GT(count, 0);
    EXPECT_EQ(lines[count - 1], QStringLiteral("Field2.dosePointIndex\t-1"));
    EXPECT_EQ(lines[count + 1], QStringLiteral("Field2.dosePoint0.name\tPoint #1"));
    EXPECT_EQ(lines[count + kDosePointLines].section('\t', 0, 0),
              QStringLiteral("Field2.dosePoint0.vCrossing"));
}

TEST_F(PatientFile, TextValuesWithTabsOrLineBreaksCannotBreakTheFile)
{
    auto patient = NewPatient();
    patient->comment = QStringLiteral("first\tsecond\r\nthird");
    patient->field[0]->fieldLabel = QStringLiteral("AP\nVekPatientEOF");
    const QStringList lines = SaveToLines(*patient);
    EXPECT_EQ(lines.size(), kDefaultFileLines);
    auto read = ReadLines(lines);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->comment, QStringLiteral("first second  third"));
    EXPECT_EQ(read->field[0]->fieldLabel, QStringLiteral("AP VekPatientEOF"));
}

TEST_F(PatientFile, MinimalFileReadsAbsentKeysAsTheirAbsentValues)
{
    const QStringList lines = {"VekPatient",
                               "Patient.name\tDoe",
                               "numIsodoses\t10",
                               "isodoseColors3\t255\t0",
                               "isodoseEnable2\tyes",
                               "isodoseEnable4\tTRUE",
                               "Field2.X1\t3",
                               "Field2.index\t9",
                               "Field2.fieldName\tLeft lateral",
                               "Field2.zoom\t2",
                               "VekPatientEOF"};
    const auto p = ReadLines(lines);
    ASSERT_TRUE(p);
    // Every key it lacks is one a whole file holds: it opens, with one caution naming them.
    ASSERT_EQ(answerer->messages.size(), 1u);
    EXPECT_EQ(answerer->messages[0].icon, MessageIcon::Caution);
    EXPECT_EQ(p->name, QStringLiteral("Doe"));
    EXPECT_EQ(p->comment, QStringLiteral("0")); // a missing text reads "0"
    EXPECT_EQ(p->id, QStringLiteral("0"));
    EXPECT_EQ(p->fieldIndex, 0);
    EXPECT_EQ(p->gender, 0);
    EXPECT_EQ(p->isodoseColors[3], QColor(255, 0, 0)); // blue missing reads 0
    EXPECT_FALSE(p->isodoseEnable[2]);                 // "yes" is not "true"
    EXPECT_TRUE(p->isodoseEnable[4]);
    EXPECT_FALSE(p->isodoseEnable[0]); // absent within the 10 levels read
    EXPECT_EQ(p->isodoseColors[0], QColor(0, 0, 0));
    EXPECT_DOUBLE_EQ(p->isodoseValues[0], 0.0);
    EXPECT_DOUBLE_EQ(p->isodoseValues[10], 0.07); // levels 10..15 keep their values
    EXPECT_TRUE(p->isodoseEnable[15]);
    EXPECT_EQ(p->numIsodoses, 16);

    // Field 2's section starts at its index line; the index stays the field's position.
    const FieldClass &f = *p->field[2];
    EXPECT_EQ(f.index, 2);
    EXPECT_EQ(f.fieldLabel, QStringLiteral("Left lateral"));
    EXPECT_DOUBLE_EQ(f.zoom, 2.0);
    EXPECT_DOUBLE_EQ(f.invZoom, 0.5);
    EXPECT_DOUBLE_EQ(f.X1, 0.0); // its line stands before the index line
    EXPECT_EQ(f.machineName, QStringLiteral("0"));
    EXPECT_EQ(f.block->name, QStringLiteral("0"));
    EXPECT_EQ(f.block->numPoints, 0);
    EXPECT_EQ(f.numDosePoints, 0);
    EXPECT_EQ(f.dosePointIndex, -1);
    EXPECT_TRUE(f.bufferDirty);
    // Fields without a section keep the values of a new field.
    EXPECT_EQ(p->field[0]->machineName, QStringLiteral("none"));
    EXPECT_DOUBLE_EQ(p->field[0]->X1, 5.0);
}

TEST_F(PatientFile, IsodoseCountLimitsTheLevelsRead)
{
    struct Case
    {
        int count;
        int levelsRead;
    };
    const Case cases[] = {{20, 16}, {10, 10}, {0, 0}, {-3, 0}};
    for (const Case &c : cases) {
        QStringList lines = {"VekPatient", QStringLiteral("numIsodoses\t%1").arg(c.count)};
        for (int i = 0; i < 20; ++i)
            lines << QStringLiteral("isodoseValues%1\t0.5").arg(i);
        lines << "VekPatientEOF";
        const auto p = ReadLines(lines);
        ASSERT_TRUE(p);
        const auto fresh = NewPatient();
        for (int i = 0; i < 16; ++i) {
            const double expected = i < c.levelsRead ? 0.5 : fresh->isodoseValues[size_t(i)];
            EXPECT_DOUBLE_EQ(p->isodoseValues[size_t(i)], expected) << c.count << " " << i;
        }
    }
}

TEST_F(PatientFile, DosePointSectionsFollowTheirCount)
{
    // Three points announced, two sections present: the third reads absent values but keeps
    // the tables of its initialisation; an index line of 5 is taken as read.
    const QStringList lines = {"VekPatient",
                               "Field0.index\t0",
                               "Field0.zoom\t1",
                               "Field0.numDosePoints\t3",
                               "Field0.dosePointIndex\t1",
                               "Field0.dosePoint0.index\t5",
                               "Field0.dosePoint0.name\tA",
                               "Field0.dosePoint0.hCrossing\t2\t3\t1\t2\t3\t4\t5\t6\t7",
                               "Field0.dosePoint1.name\tB",
                               "Field0.dosePoint1.vCrossing\t73\t9\t1.5",
                               "Field0.dosePoint1.vCrossing\t73\t9\t2.5",
                               "VekPatientEOF"};
    const auto p = ReadLines(lines);
    ASSERT_TRUE(p);
    const FieldClass &f = *p->field[0];
    ASSERT_EQ(f.dosePoint.size(), 3u);
    EXPECT_EQ(f.dosePointIndex, 1);
    for (const auto &point : f.dosePoint)
        point->EnterStoredCrossings();
    const DosePointClass &a = *f.dosePoint[0];
    EXPECT_EQ(a.index, 5);
    EXPECT_EQ(a.name, QStringLiteral("A"));
    // 2 rows by 3 columns fill six cells from the first six cell fields.
    EXPECT_EQ(a.hCrossing[0], (CrossingRow{1, 2, 3, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(a.hCrossing[1], (CrossingRow{4, 5, 6, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(a.hCrossing[2], CrossingRow{});
    EXPECT_EQ(a.rgb, QColor(0, 0, 0));
    EXPECT_DOUBLE_EQ(a.OAR, 0.0);
    EXPECT_FALSE(a.inAir);
    // The first of two lines with the same key counts; missing cells read 0.
    EXPECT_DOUBLE_EQ(f.dosePoint[1]->vCrossing[0][0], 1.5);
    EXPECT_DOUBLE_EQ(f.dosePoint[1]->vCrossing[0][1], 0.0);
    const DosePointClass &c = *f.dosePoint[2];
    EXPECT_EQ(c.name, QStringLiteral("0"));
    EXPECT_EQ(c.index, 0);
    EXPECT_EQ(c.xCount.size(), 73u);
    EXPECT_EQ(c.hCrossing.size(), 73u);
}

TEST_F(PatientFile, ShortCrossingTableFillsTheRestWithZero)
{
    QString line = QStringLiteral("T\t73\t9");
    for (int k = 0; k < 100; ++k)
        line += QStringLiteral("\t%1").arg(k + 1);
    const KeyWordText lines(QStringList{line});
    gBufferOffset = 0;
    gBufferNumLines = 0;
    CrossingTable table = NewCrossingTable();
    for (auto &row : table)
        std::fill(row.begin(), row.end(), -1.0);
    ASSERT_TRUE(ReadCrossingTable(QStringLiteral("T"), table, lines));
    // Cell k (row k / 9, column k % 9) holds k + 1 for the first 100 cells, then 0.
    EXPECT_DOUBLE_EQ(table[0][0], 1.0);
    EXPECT_DOUBLE_EQ(table[11][0], 100.0); // cell 99
    EXPECT_DOUBLE_EQ(table[11][1], 0.0);   // cell 100
    EXPECT_DOUBLE_EQ(table[72][8], 0.0);
}

TEST_F(PatientFile, ListLineWithCountZeroOrAbsentLeavesTargetUnchanged)
{
    const KeyWordText lines(QStringList{"A\t0\t5\t6", "B\t2\t7"});
    gBufferOffset = 0;
    gBufferNumLines = 1;
    std::vector<double> target = {1.0, 2.0, 3.0};
    EXPECT_TRUE(Read1Array(QStringLiteral("A"), target, lines));
    EXPECT_TRUE(Read1Array(QStringLiteral("C"), target, lines));
    EXPECT_EQ(target, (std::vector<double>{1.0, 2.0, 3.0}));
    // A line cut before its count's last value gives none of its values: its key is lost.
    AbsentKeyLog log;
    EXPECT_TRUE(Read1Array(QStringLiteral("B"), target, lines));
    EXPECT_EQ(target, (std::vector<double>{1.0, 2.0, 3.0}));
    ASSERT_EQ(log.Sections().size(), 1u);
    EXPECT_EQ(log.Sections()[0].unreadable, QStringList{"B \"2 7\""});
}

// ---- Damaged files ----

struct Damage
{
    const char *name;
    std::function<void(QStringList &)> apply;
    const char *keyInMessage; // the key (or text) the message must name
};

void Replace(QStringList &lines, const QString &key, const QString &value)
{
    for (QString &line : lines) {
        if (line.section('\t', 0, 0) == key) {
            line = key + '\t' + value;
            return;
        }
    }
    ADD_FAILURE() << "no line " << key.toStdString();
}

TEST_F(PatientFile, DamagedFilesAreRefusedAndChangeNothing)
{
    const QStringList good = SaveToLines(*FilledPatient());
    QString crossing80x12 = QStringLiteral("80\t12");
    for (int k = 0; k < 960; ++k)
        crossing80x12 += QStringLiteral("\t1");
    const Damage cases[] = {
        {"wrong magic line", [](QStringList &l) { l[0] = "VekPatient2"; },
         "File not recognized VekPatient2"},
        {"empty first line", [](QStringList &l) { l[0] = ""; }, "File not recognized "},
        {"negative numDosePoints", [](QStringList &l) { Replace(l, "Field5.numDosePoints", "-1"); },
         "Field5.numDosePoints"},
        {"huge numDosePoints",
         [](QStringList &l) { Replace(l, "Field1.numDosePoints", "2147483647"); },
         "Field1.numDosePoints"},
        {"crossing table 80 x 12",
         [&](QStringList &l) { Replace(l, "Field4.hCrossing", crossing80x12); },
         "Field4.hCrossing"},
        {"dose-point crossing table 80 x 12",
         [&](QStringList &l) { Replace(l, "Field1.dosePoint0.vCrossing", crossing80x12); },
         "Field1.dosePoint0.vCrossing"},
        {"zoom 0", [](QStringList &l) { Replace(l, "Field7.zoom", "0"); }, "Field7.zoom"},
        {"missing end line", [](QStringList &l) { l.removeLast(); }, "VekPatientEOF"},
        {"gender out of range", [](QStringList &l) { Replace(l, "Patient.gender", "9"); },
         "Patient.gender"},
        {"field index 16", [](QStringList &l) { Replace(l, "Patient.fieldIndex", "16"); },
         "Patient.fieldIndex"},
        {"wedge orientation 4", [](QStringList &l) { Replace(l, "Field0.wedgeOrientation", "4"); },
         "Field0.wedgeOrientation"},
        {"patient orientation -1",
         [](QStringList &l) { Replace(l, "Field0.patientOrientation", "-1"); },
         "Field0.patientOrientation"},
        {"dose point index beyond the points",
         [](QStringList &l) { Replace(l, "Field3.dosePointIndex", "3"); }, "Field3.dosePointIndex"},
        {"negative block numPoints",
         [](QStringList &l) { Replace(l, "Field2.block.numPoints", "-4"); },
         "Field2.block.numPoints"},
        {"block x line longer than numPoints",
         [](QStringList &l) { Replace(l, "Field0.block.x", "5\t1\t2\t3\t4\t5"); },
         "Field0.block.x"},
        {"nearest-edge ray 73", [](QStringList &l) { Replace(l, "Field8.minxIndex", "73"); },
         "Field8.minxIndex"},
        {"xcount count 80", [](QStringList &l) { Replace(l, "Field6.xcount", "80"); },
         "Field6.xcount"},
        {"block numEffFields 9",
         [](QStringList &l) { Replace(l, "Field6.block.numEffFields", "9"); },
         "Field6.block.numEffFields"},
    };
    for (const Damage &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines = good;
        c.apply(lines);
        answerer->messages.clear();
        const auto current = gPatients[0];
        const QString currentName = current->name;
        const auto read = ReadLines(lines);
        EXPECT_FALSE(read);
        ASSERT_EQ(answerer->messages.size(), 1u);
        const QString shown = answerer->messages[0].text + ' ' + answerer->messages[0].explanation;
        EXPECT_TRUE(shown.contains(QString::fromLatin1(c.keyInMessage))) << shown.toStdString();
        EXPECT_EQ(gPatients[0], current);
        EXPECT_EQ(gPatients[0]->name, currentName);
    }
}

// ---- Files that lost lines ----

// Drops the line of each key; every key must have one.
void RemoveKeys(QStringList &lines, const QStringList &keys)
{
    for (const QString &key : keys) {
        const qsizetype removed =
            lines.removeIf([&key](const QString &line) { return line.section('\t', 0, 0) == key; });
        EXPECT_EQ(removed, 1) << key.toStdString();
    }
}

// The keys whose lines differ between `before` and `after`, a line that only one of them holds
// included (a save leaves out the line of a value still lost); each file holds a key once.
QStringList ChangedKeys(const QStringList &before, const QStringList &after)
{
    QHash<QString, QString> earlier;
    for (const QString &line : before)
        earlier.insert(line.section('\t', 0, 0), line);
    QStringList changed;
    for (const QString &line : after) {
        const QString key = line.section('\t', 0, 0);
        if (earlier.take(key) != line)
            changed << key;
    }
    changed << earlier.keys();
    return changed;
}

// A file that lost lines in its middle opens as it is, every lost key read as its absent value,
// and one caution names the file and, for each section, the keys that every file holds and this
// one lacks: a lost depth would otherwise give a valid MU at depth 0. FilledPatient labels field
// n "Field label n", gives field 1 a block of 4 vertices and one dose point, field 3 three.
TEST_F(PatientFile, AFileThatLostLinesOpensAsReadAndNamesEachFieldAndItsKeys)
{
    struct Case
    {
        const char *name;
        QStringList removed; // whole keys whose lines are deleted
        QString named;       // the line of the message that names them
    };
    const Case cases[] = {
        {"calcDepth", {"Field1.calcDepth"}, "Field #2 (Field label 1): calcDepth"},
        {"physDepth", {"Field1.physDepth"}, "Field #2 (Field label 1): physDepth"},
        {"SSD", {"Field1.SSD"}, "Field #2 (Field label 1): SSD"},
        {"X1", {"Field1.X1"}, "Field #2 (Field label 1): X1"},
        {"RxDose", {"Field1.RxDose"}, "Field #2 (Field label 1): RxDose"},
        {"bolus", {"Field1.bolus"}, "Field #2 (Field label 1): bolus"},
        {"wedgeName", {"Field1.wedgeName"}, "Field #2 (Field label 1): wedgeName"},
        {"userFactor", {"Field1.userFactor"}, "Field #2 (Field label 1): userFactor"},
        {"RxMode", {"Field1.RxMode"}, "Field #2 (Field label 1): RxMode"},
        // Both depths of the first field: opened silently at depth 0 before.
        {"both depths",
         {"Field0.calcDepth", "Field0.physDepth"},
         "Field #1 (Field label 0): calcDepth, physDepth"},
        // Named in the order the section holds them, not the order they were lost.
        {"jaws, dose and SSD",
         {"Field4.X1", "Field4.X2", "Field4.RxDose", "Field4.SSD"},
         "Field #5 (Field label 4): RxDose, SSD, X1, X2"},
        {"block and dose point",
         {"Field3.block.thickness", "Field3.dosePoint2.depth", "Field3.block.x"},
         "Field #4 (Field label 3): block.thickness, block.x, dosePoint2.depth"},
        // A lost label reads "0": the field is named by its number alone.
        {"label", {"Field2.fieldName"}, "Field #3: fieldName"},
        {"patient section",
         {"Patient.id", "isodoseValues3"},
         "Patient: Patient.id, isodoseValues3"},
        // More than twelve keys of one section: the first twelve by name, the rest counted.
        {"fourteen keys",
         {"Field6.area", "Field6.axisMode", "Field6.modality", "Field6.machineName",
          "Field6.beamName0", "Field6.beamName1", "Field6.beamName2", "Field6.coneName",
          "Field6.cutoutName", "Field6.wedgeName", "Field6.miscName", "Field6.trayName",
          "Field6.rateName", "Field6.EDWAngle"},
         "Field #7 (Field label 6): area, axisMode, modality, machineName, beamName0, beamName1, "
         "beamName2, coneName, cutoutName, wedgeName, miscName, trayName and 2 more"},
    };
    const auto original = FilledPatient();
    const QStringList whole = SaveToLines(*original);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines = whole;
        RemoveKeys(lines, c.removed);
        answerer->messages.clear();
        const auto read = ReadLines(lines);
        ASSERT_TRUE(read);
        ASSERT_EQ(answerer->messages.size(), 1u);
        const MessageRequest &shown = answerer->messages[0];
        EXPECT_EQ(shown.icon, MessageIcon::Caution);
        EXPECT_EQ(shown.text, QStringLiteral("Some lines of this patient file are missing."));
        EXPECT_TRUE(shown.explanation.startsWith(dir.filePath("p.vek") + ": "))
            << shown.explanation.toStdString();
        const QStringList named = shown.explanation.split('\n').mid(1);
        EXPECT_EQ(named, QStringList{c.named}) << shown.explanation.toStdString();
        // Opened as read: only lost keys can hold other values than the file's (a lost value
        // that was 0 reads the same).
        for (const QString &key : ChangedKeys(whole, SaveToLines(*read)))
            EXPECT_TRUE(c.removed.contains(key)) << key.toStdString();
    }
    // The depth as read, in the patient the open puts in place.
    QStringList lines = whole;
    RemoveKeys(lines, {"Field0.calcDepth", "Field0.physDepth"});
    const auto read = ReadLines(lines);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->field[0]->calcDepth, 0.0);
    EXPECT_EQ(read->field[0]->physDepth, 0.0);
}

// A field keeps, as values its file did not give, the lost keys whose values the user must set
// again; the keys of values the program makes again before any use (the MU, areas, crossings,
// the block's and dose points' sums and factors) and of how a window shows the field are not
// kept. A field whose whole section was lost keeps "index". A whole file leaves none.
TEST_F(PatientFile, AFieldKeepsTheLostValuesTheUserMustSetAgain)
{
    struct Case
    {
        const char *name;
        QStringList removed; // keys of field 1 (which has a block and one dose point)
        QStringList kept;
    };
    const Case cases[] = {
        {"both depths", {"calcDepth", "physDepth"}, {"calcDepth", "physDepth"}},
        {"set-up and mode", {"RxMode", "setupMode", "bolus"}, {"bolus", "RxMode", "setupMode"}},
        {"derived", {"area", "MU", "tpsRatio", "eqSqr", "xcount", "hCrossing", "minxRadius"}, {}},
        {"shown", {"PDDDepth", "plotMode", "printZoom", "enable", "mix", "dosePointIndex"}, {}},
        {"block's sums", {"block.pctBlocked", "block.TARd0", "block.effFields3"}, {}},
        // Without its count and its points the outline is not read: the count stands for it.
        {"block outline",
         {"block.enable", "block.numPoints", "block.x", "block.y"},
         {"block.enable", "block.numPoints"}},
        {"dose point", {"dosePoint0.x", "dosePoint0.dose", "dosePoint0.PDD"}, {"dosePoint0.x"}},
        {"whole section", {"index"}, {"index"}},
        // What the file holds gives what these lines summarised.
        {"block's count, from its points", {"block.numPoints"}, {}},
        {"count of dose points, from the point held", {"numDosePoints"}, {}},
        {"jaws mode, from the jaws", {"jawsMode"}, {}},
        // The Y pair, given whole, differs: the mode is read from it alone.
        {"jaws mode with an X jaw: read from the Y pair", {"jawsMode", "X2"}, {"X2"}},
        // Nothing reads it.
        {"a dose point's effective-field mode", {"dosePoint0.effFieldMode"}, {}},
    };
    const QStringList whole = SaveToLines(*FilledPatient());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines = whole;
        QStringList removed;
        for (const QString &key : c.removed)
            removed << QStringLiteral("Field1.") + key;
        RemoveKeys(lines, removed);
        const auto read = ReadLines(lines);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->field[1]->lostKeys.Keys(), c.kept);
        for (size_t i = 0; i < read->field.size(); ++i) {
            if (i != 1) {
                EXPECT_TRUE(read->field[i]->lostKeys.IsEmpty()) << i;
            }
        }
    }
    const auto read = ReadLines(whole);
    ASSERT_TRUE(read);
    for (const auto &field : read->field)
        EXPECT_TRUE(field->lostKeys.IsEmpty());
}

// A jaw line that holds no number is lost like a missing one, so a lost jaws mode is not read
// from the 0 put in its place.
TEST_F(PatientFile, ALostJawsModeIsNotReadFromAJawThatIsNoNumber)
{
    QStringList lines = SaveToLines(*FilledPatient());
    RemoveKeys(lines, {QStringLiteral("Field1.jawsMode")});
    int replaced = 0;
    for (QString &line : lines) {
        if (line.startsWith(QStringLiteral("Field1.X2\t"))) {
            line = QStringLiteral("Field1.X2\tabc");
            ++replaced;
        }
        // An equal Y pair says nothing of the mode either.
        if (line.startsWith(QStringLiteral("Field1.Y2\t"))) {
            line = QStringLiteral("Field1.Y2\t7.4");
            ++replaced;
        }
    }
    ASSERT_EQ(replaced, 2);
    const auto read = ReadLines(lines);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->field[1]->lostKeys.Keys(), (QStringList{"X2", "jawsMode"}));
}

// A lost jaws mode is read from each jaw pair the file gives whole (both jaws numbers), even when
// a jaw of the other pair is lost too: a pair that differs was entered asymmetric. Only when each
// pair given is equal and a pair is not given whole is the mode lost. Before, any lost jaw lost
// the mode: X 3 / 9 without Y2 opened as symmetric "12.0", and a click on Sym moved it to 6 / 6.
TEST_F(PatientFile, ALostJawsModeIsReadFromEachJawPairGivenWhole)
{
    struct Case
    {
        const char *what;
        QStringList removed;  // keys of field 1, the jaws mode among them
        QStringList replaced; // lines of field 1 as "key\tvalue"
        int32_t mode;
        QStringList lost;
    };
    const Case cases[] = {
        {"X 3 / 9 without Y2", {"jawsMode", "Y2"}, {"X1\t3", "X2\t9"}, 1, {"Y2"}},
        {"Y 4 / 6 without X1", {"jawsMode", "X1"}, {"Y1\t4", "Y2\t6"}, 1, {"X1"}},
        {"X 6 / 6 without Y2: the lost jaw may have differed",
         {"jawsMode", "Y2"},
         {"X1\t6", "X2\t6"},
         0,
         {"Y2", "jawsMode"}},
        {"X 6 / 6 with a Y jaw that is no number",
         {"jawsMode"},
         {"X1\t6", "X2\t6", "Y1\t1OO"},
         0,
         {"Y1", "jawsMode"}},
        {"both pairs equal", {"jawsMode"}, {"X1\t6", "X2\t6", "Y1\t4", "Y2\t4"}, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList lines = SaveToLines(*FilledPatient());
        QStringList removed;
        for (const QString &key : c.removed)
            removed << QStringLiteral("Field1.") + key;
        RemoveKeys(lines, removed);
        for (const QString &replacement : c.replaced) {
            const QString key = QStringLiteral("Field1.") + replacement.section(u'\t', 0, 0);
            int found = 0;
            for (QString &line : lines) {
                if (line.section(u'\t', 0, 0) == key) {
                    line = QStringLiteral("Field1.") + replacement;
                    ++found;
                }
            }
            ASSERT_EQ(found, 1) << key.toStdString();
        }
        const auto read = ReadLines(lines);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->field[1]->jawsMode, c.mode);
        EXPECT_EQ(read->field[1]->lostKeys.Keys(), c.lost);
    }
}

// A save writes no value nobody gave: the line of each value still lost is left out, whether a
// result reads it or not, and every other line is written as it was read, so the file read
// again holds the same lost values (before, each was written as the absent value it held and
// the next read took it as given). A field lost whole writes no line.
TEST_F(PatientFile, SaveLeavesOutTheLinesOfValuesStillLost)
{
    const QStringList cases[] = {
        {"calcDepth", "physDepth"}, {"coneName"}, {"wedgeOrientation"},
        {"dosePoint0.x"},           {"block.x"},  {"index"},
    };
    const QStringList whole = SaveToLines(*FilledPatient());
    for (const QStringList &keys : cases) {
        SCOPED_TRACE(keys.join(QStringLiteral(", ")).toStdString());
        QStringList lines = whole;
        QStringList removed;
        for (const QString &key : keys)
            removed << QStringLiteral("Field1.") + key;
        RemoveKeys(lines, removed);
        const auto read = ReadLines(lines);
        ASSERT_TRUE(read);
        ASSERT_EQ(read->field[1]->lostKeys.Keys(), keys);

        const QStringList saved = SaveToLines(*read);
        if (keys == QStringList{QStringLiteral("index")}) {
            for (const QString &line : saved) {
                EXPECT_FALSE(line.startsWith(QStringLiteral("Field1."))) << line.toStdString();
            }
        } else {
            EXPECT_EQ(saved, lines);
        }
        answerer->messages.clear();
        const auto again = ReadLines(saved);
        ASSERT_TRUE(again);
        EXPECT_EQ(answerer->messages.size(), 1u); // the caution names them again
        EXPECT_EQ(again->field[1]->lostKeys.Keys(), keys);
    }
}

// Lines lost in several sections are named in one message, section by section in file order; a
// field whose first line was lost is not read at all, and the message says it opens as a new
// field.
TEST_F(PatientFile, LostLinesOfSeveralSectionsAreNamedInOneMessage)
{
    const auto original = FilledPatient();
    QStringList lines = SaveToLines(*original);
    RemoveKeys(lines, {"Patient.comment", "Field0.RxDose", "Field9.block.name"});
    lines.removeIf([](const QString &line) { return line.startsWith("Field5."); });
    const auto read = ReadLines(lines);
    ASSERT_TRUE(read);
    ASSERT_EQ(answerer->messages.size(), 1u);
    const QStringList named = answerer->messages[0].explanation.split('\n').mid(1);
    EXPECT_EQ(named,
              (QStringList{
                  "Patient: Patient.comment",
                  "Field #1 (Field label 0): RxDose",
                  "Field #6: its whole section (no line Field5.index); it opens as a new field",
                  "Field #10 (Field label 9): block.name",
              }));
    ExpectSameField(*read->field[5], *NewPatient()->field[5]);
}

// A file with nothing between its first lines and its end line would open as a patient "0" of
// 16 new fields, and a Save would write that over whatever the file once held: it is refused on
// the road every open takes, with the file named, and nothing changes.
TEST_F(PatientFile, AFileWithNothingBetweenItsFirstLinesAndItsEndLineIsRefused)
{
    const QStringList whole = SaveToLines(*FilledPatient());
    struct Case
    {
        const char *name;
        QStringList lines;
    };
    const Case cases[] = {
        {"first two lines and the end line", {whole[0], whole[1], whole.last()}},
        {"magic and end line", {whole[0], whole.last()}},
        {"blank lines between", {whole[0], whole[1], "", "", "", whole.last()}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = WriteLines(c.lines, "lost.vek");
        const auto current = gPatients[0];
        current->name = QStringLiteral("Roe");
        current->fileName = dir.filePath("current.vek");
        gPatientFileDirty = true;
        answerer->messages.clear();

        EXPECT_FALSE(OpenPatientPath(path));
        ASSERT_EQ(answerer->messages.size(), 1u);
        const QString explanation = answerer->messages[0].explanation;
        EXPECT_EQ(answerer->messages[0].icon, MessageIcon::Stop);
        EXPECT_EQ(explanation,
                  path + ": the file holds no value of a patient between its first lines and its "
                         "end line \"VekPatientEOF\".");
        EXPECT_EQ(gPatients[0], current);
        EXPECT_EQ(gPatients[0]->name, QStringLiteral("Roe"));
        EXPECT_EQ(gPatients[0]->fileName, dir.filePath("current.vek"));
        EXPECT_TRUE(gPatientFileDirty);
    }
}

// Files the program writes, and files of the format as written elsewhere (another program's
// version text, CR LF line ends, no crossing-index line, which is never read), open as before:
// without a word, with every value.
TEST_F(PatientFile, WholeFilesOpenWithoutAWord)
{
    struct Case
    {
        const char *name;
        std::function<QByteArray(QStringList)> bytes;
    };
    const Case cases[] = {
        {"as saved", [](QStringList l) { return (l.join('\n') + '\n').toUtf8(); }},
        {"CR LF line ends", [](QStringList l) { return (l.join("\r\n") + "\r\n").toUtf8(); }},
        {"CR line ends", [](QStringList l) { return (l.join('\r') + '\r').toUtf8(); }},
        {"another version text",
         [](QStringList l) {
             l[1] = "Version\t2.1.5 (Beta)";
             return (l.join('\n') + '\n').toUtf8();
         }},
        {"no crossing-index lines",
         [](QStringList l) {
             l.removeIf([](const QString &line) {
                 return line.section('\t', 0, 0).endsWith(".ijCrossing");
             });
             return (l.join('\n') + '\n').toUtf8();
         }},
    };
    const auto original = FilledPatient();
    const QStringList whole = SaveToLines(*original);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath("whole.vek");
        ASSERT_TRUE(WriteFileAtomically(path, c.bytes(whole)));
        answerer->messages.clear();
        const auto current = gPatients[0];
        ASSERT_TRUE(OpenPatientPath(path));
        EXPECT_TRUE(answerer->Texts().isEmpty()) << answerer->Texts().join('\n').toStdString();
        ExpectSamePatient(*gPatients[0], *original);
        gPatients[0] = current;
    }
    // A new patient as saved, with its empty texts, default blocks and no dose points.
    const QString path = dir.filePath("new.vek");
    ASSERT_TRUE(SavePatientFile(*NewPatient(), path));
    answerer->messages.clear();
    ASSERT_TRUE(ReadPatientFile(path, 0));
    EXPECT_TRUE(answerer->messages.empty());
}

// Angles are whole degrees, and several writers stored them without bringing them into 0..359:
// a plan's couch angle of -5, a collimator of 360, a default angle typed in the preferences or
// given by the beam data. A file holding such an angle is the program's own and opens again,
// without a word, with the angle brought into 0..359 as the plan import brings it (the same
// direction, printed as one).
TEST_F(PatientFile, AnglesOutsideZeroTo359AreBroughtIntoThatRange)
{
    struct Case
    {
        const char *key;
        int32_t FieldClass::*member;
        int32_t angle;
        int32_t read;
    };
    const Case cases[] = {
        {"tableAngle", &FieldClass::tableAngle, -5, 355},
        {"collimatorAngle", &FieldClass::collimatorAngle, 360, 0},
        {"gantryAngle", &FieldClass::gantryAngle, 400, 40},
        {"gantryAngle", &FieldClass::gantryAngle, 0, 0},
        {"gantryAngle", &FieldClass::gantryAngle, 359, 359},
        {"collimatorAngle", &FieldClass::collimatorAngle, -90, 270},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.angle));
        auto patient = NewPatient();
        FieldClass &f = *patient->field[4];
        f.*c.member = c.angle;
        const QStringList lines = SaveToLines(*patient);
        EXPECT_TRUE(lines.contains(QStringLiteral("Field4.%1\t%2").arg(c.key).arg(c.angle)));
        answerer->messages.clear();
        const auto read = ReadLines(lines);
        ASSERT_TRUE(read);
        EXPECT_TRUE(answerer->messages.empty());
        EXPECT_EQ((*read->field[4]).*c.member, c.read);
    }
}

// A clinic's computer may run in a language whose decimal mark is a comma, and the
// application's start-up hands the C library that language. The file's numbers are written
// with a point and must still read back exactly.
TEST_F(PatientFile, NumbersReadTheSameUnderACommaDecimalLocale)
{
    struct NumericLocale
    {
        std::string saved = std::setlocale(LC_NUMERIC, nullptr);
        ~NumericLocale() { std::setlocale(LC_NUMERIC, saved.c_str()); }
    } restore;
    bool comma = false;
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8",
                             "nl_NL.UTF-8", "it_IT.UTF-8", "es_ES.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name) &&
            std::string(std::localeconv()->decimal_point) == ",") {
            comma = true;
            break;
        }
    }
    if (!comma)
        GTEST_SKIP() << "no locale with a decimal comma is installed";

    const auto original = FilledPatient();
    const auto read = ReadLines(SaveToLines(*original));
    ASSERT_TRUE(read);
    // FillField gives field 0's block a thickness of 6.5 cm and its off-axis X -1.25 cm.
    EXPECT_DOUBLE_EQ(read->field[0]->block->thickness, 6.5);
    EXPECT_DOUBLE_EQ(read->field[0]->RxOffAxisX, -1.25);
    ExpectSamePatient(*read, *original);
}

// Blank lines between the keys cost the reader their characters and nothing per line (the
// per-line bound is KeyWordTextLines.HoldLittleMoreThanTheirCharacters); the keys around them
// read as without them.
TEST_F(PatientFile, BlankLinesBetweenKeysReadAsWithoutThem)
{
    const QString blanks(16 << 20, u'\n');
    const QString path = dir.filePath("blank.vek");
    ASSERT_TRUE(WriteFileAtomically(
        path,
        (QStringLiteral("VekPatient\n") + blanks + QStringLiteral("Patient.name\tDoe\n") + blanks +
         QStringLiteral("Patient.gender\t1\n") + blanks + QStringLiteral("VekPatientEOF\n"))
            .toUtf8()));
    const auto p = ReadPatientFile(path, 0);
    ASSERT_TRUE(p);
    // The keys a whole file holds beside these two are named in one caution; it opens.
    ASSERT_EQ(answerer->messages.size(), 1u);
    EXPECT_EQ(answerer->messages[0].icon, MessageIcon::Caution);
    EXPECT_EQ(p->name, QStringLiteral("Doe"));
    EXPECT_EQ(p->gender, 1);
}

TEST_F(PatientFile, FirstLineMessageIsExact)
{
    EXPECT_FALSE(ReadLines({"", "VekPatientEOF"}));
    ASSERT_EQ(answerer->messages.size(), 1u);
    EXPECT_EQ(answerer->messages[0].text, QStringLiteral("File not recognized "));
}

// A foreign file's first line may be megabytes long: the message quotes only its start, so the
// message box can appear at all.
TEST_F(PatientFile, FirstLineMessageQuotesOnlyTheStartOfALongLine)
{
    const QString longLine = QStringLiteral("VekPatient") + QString(5'000'000, u'x');
    EXPECT_FALSE(ReadLines({longLine, "VekPatientEOF"}));
    ASSERT_EQ(answerer->messages.size(), 1u);
    EXPECT_EQ(answerer->messages[0].text,
              QStringLiteral("File not recognized ") + longLine.left(80) + QChar(0x2026));
}

TEST_F(PatientFile, SaveFailureIsReportedAndKeepsTheOldFile)
{
    const auto patient = FilledPatient();
    const QString missingFolder = dir.filePath("no such folder/p.vek");
    EXPECT_FALSE(SavePatientFile(*patient, missingFolder));
    ASSERT_EQ(answerer->messages.size(), 1u);
    EXPECT_TRUE(answerer->messages[0].explanation.contains(missingFolder));
    EXPECT_FALSE(QFile::exists(missingFolder));

    // A successful save replaces the old file as a whole.
    const QString path = dir.filePath("old.vek");
    ASSERT_TRUE(WriteFileAtomically(path, "old contents\n"));
    ASSERT_TRUE(SavePatientFile(*patient, path));
    QByteArray bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    EXPECT_TRUE(bytes.startsWith("VekPatient\n"));
    EXPECT_TRUE(bytes.endsWith("VekPatientEOF\n"));
}

// The largest patient the writer can produce: every count at its greatest (16 fields, a block
// of 10,000 vertices and 256 dose points in each), every number at its widest text (a sign, 17
// digits, a point and a three-digit exponent: "-2.2250738585072014e-308", 24 characters) and
// every text 1,000 bytes long. Worked out from the lines the writer really writes for that
// patient, so a key added to the file is counted too.
int64_t LargestWrittenPatientBytes()
{
    constexpr int64_t kWidestNumber = 24;
    constexpr int64_t kLongestText = 1000;
    auto patient = NewPatient();
    for (int f = 0; f < PatientClass::kNumFields; ++f) {
        FieldClass &field = *patient->field[size_t(f)];
        field.block->numPoints = BlockClass::kMaxPoints;
        field.block->x.assign(size_t(BlockClass::kMaxPoints), 0.0);
        field.block->y.assign(size_t(BlockClass::kMaxPoints), 0.0);
        field.dosePoint.clear();
        for (int i = 0; i < FieldClass::kMaxDosePoints; ++i) {
            auto point = std::make_shared<DosePointClass>();
            point->Init(i);
            field.dosePoint.push_back(point);
        }
        field.numDosePoints = FieldClass::kMaxDosePoints;
    }
    int64_t bytes = 0;
    for (const QString &line : SaveToLines(*patient)) {
        const QStringList values = line.split('\t');
        bytes += values[0].toUtf8().size() + 1; // the key and the line end
        for (qsizetype v = 1; v < values.size(); ++v) {
            bool isNumber = false;
            values[v].toDouble(&isNumber);
            const bool isBoolean = values[v] == "true" || values[v] == "false";
            bytes += 1 + (isNumber ? kWidestNumber : isBoolean ? 5 : kLongestText);
        }
    }
    return bytes;
}

TEST_F(PatientFile, SizeLimitHoldsTheLargestPatientTheProgramWrites)
{
    const int64_t largest = LargestWrittenPatientBytes();
    EXPECT_GT(largest, int64_t(100'000'000));
    EXPECT_LT(largest, kMaxPatientFileBytes);
    // The margin stays modest: a limit far above anything written would let a foreign file
    // take memory the reader cannot afford.
    EXPECT_GT(largest * 5 / 4, kMaxPatientFileBytes);
}

// The size is checked before a byte is read, on the one path every open takes (the Open
// command, a recent patient, a file handed over by the desktop): a file too big to be a
// patient is refused with its name and the limit, and the current patient, its file name and
// its unsaved-changes flag stay as they were.
TEST_F(PatientFile, OpeningAFileOverTheSizeLimitIsRefusedAndChangesNothing)
{
    struct Case
    {
        const char *name;
        int64_t extraBytes; // beyond a saved patient's own bytes; -1 for none
        bool opens;
    };
    const QString saved = dir.filePath("saved.vek");
    ASSERT_TRUE(SavePatientFile(*FilledPatient(), saved));
    const int64_t savedSize = QFileInfo(saved).size();
    const Case cases[] = {
        {"a saved patient", -1, true},
        {"one byte over the limit", kMaxPatientFileBytes + 1 - savedSize, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString path = saved;
        if (c.extraBytes >= 0) {
            // A sparse file: its size is over the limit without writing 192 MiB to the disk.
            path = dir.filePath("huge.vek");
            ASSERT_TRUE(QFile::copy(saved, path));
            QFile huge(path);
            ASSERT_TRUE(huge.resize(savedSize + c.extraBytes));
            ASSERT_EQ(QFileInfo(path).size(), kMaxPatientFileBytes + 1);
        }
        const auto current = gPatients[0];
        current->fileName = dir.filePath("current.vek");
        gPatientFileDirty = true;
        answerer->messages.clear();

        EXPECT_EQ(OpenPatientPath(path), c.opens);
        if (c.opens) {
            EXPECT_TRUE(answerer->messages.empty());
            EXPECT_NE(gPatients[0], current);
            EXPECT_EQ(gPatients[0]->fileName, QFileInfo(path).absoluteFilePath());
            EXPECT_FALSE(gPatientFileDirty);
            gPatients[0] = current;
            continue;
        }
        ASSERT_EQ(answerer->messages.size(), 1u);
        const QString explanation = answerer->messages[0].explanation;
        EXPECT_TRUE(explanation.contains(path)) << explanation.toStdString();
        EXPECT_TRUE(explanation.contains(QString::number(kMaxPatientFileBytes)))
            << explanation.toStdString();
        EXPECT_EQ(gPatients[0], current);
        EXPECT_EQ(gPatients[0]->fileName, dir.filePath("current.vek"));
        EXPECT_TRUE(gPatientFileDirty);
    }
}

} // namespace
