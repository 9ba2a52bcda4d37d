// A patient read from its file keeps its dose points' crossing tables as text until they are
// needed, and a field other than the current one lets its raster picture go once calculated:
// neither may change a bit of what the user sees or saves. Each case sets the quick way beside
// the plain one (the tables entered as soon as they are read; the picture kept) on the bundled
// sample data (the sample linac's 6 MV beam).

#include "../beamdata/BeamDataTestSupport.h"

#include "beamdata/BeamDataLookups.h"
#include "core/BeamClass.h"
#include "core/EditFlags.h"
#include "core/PatientState.h"
#include "core/TreatmentUnitsState.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/PatientCreation.h"
#include "document/PatientFile.h"
#include "document/SetupClass.h"
#include "dosimetry/CalcMU.h"
#include "dosimetry/FieldRaster.h"
#include "platform/TextDecoding.h"
#include "present/FieldListRow.h"

#include <QFile>
#include <bit>

namespace {

class StoredCrossings : public SampleBeamDataTest
{
protected:
    void SetUp() override
    {
        SampleBeamDataTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(dir.isValid());
        linac = gMachines[0];
        const int32_t i = GetBeamIndex(linac, QStringLiteral("6 MV"));
        ASSERT_GE(i, 0);
        beam = linac->beam[size_t(i)];
        gPatients.clear();
        AddNewPatient(gPatients);
        gPatientIndex = 0;
        gSetup->pField.reset();
    }
    void TearDown() override
    {
        gPatients.clear();
        gSetup->pField.reset();
        gCalcDosePointRadii = false;
        SampleBeamDataTest::TearDown();
    }

    // Field `n` of the current patient: 20 x 20 cm at the isocentre, SAD at 10 cm depth, 200
    // cGy, with the corner block (the opening less an 8 x 8 cm corner, Cerrobend, scatter
    // mode) and dose points on a row across the open band, 2 cm apart from (-6 + n, -5).
    std::shared_ptr<FieldClass> MakeField(size_t n, int points)
    {
        const std::shared_ptr<FieldClass> field = gPatients[0]->field[n];
        field->machineName = linac->name;
        field->modality = FieldClass::kModalityPhoton;
        field->beamName[0] = beam->name;
        field->setupMode = FieldClass::kSetupSAD;
        field->jawsMode = FieldClass::kJawsAsymmetric;
        field->X1 = field->X2 = field->Y1 = field->Y2 = 10.0;
        field->SSD = 90.0;
        field->RxMode = FieldClass::kRxAtDepth;
        field->calcDepth = field->physDepth = 10.0;
        field->RxDose = 200.0;
        field->block->x = {-10, 10, 10, 2, 2, -10};
        field->block->y = {-10, -10, 2, 2, 10, 10};
        field->block->numPoints = 6;
        field->block->enable = true;
        field->block->effFieldMode = BlockClass::kEffFieldScatter;
        field->block->name = QStringLiteral("Cerrobend");
        field->block->thickness = 7.5;
        field->dosePoint.clear();
        for (int k = 0; k < points; ++k) {
            auto point = std::make_shared<DosePointClass>();
            point->Init(k);
            point->x = -6.0 + double(n) + 2.0 * k;
            point->y = -5.0;
            point->SSD = 90.0;
            point->calcDepth = point->physDepth = 10.0;
            field->dosePoint.push_back(point);
        }
        field->numDosePoints = points;
        field->dosePointIndex = points > 0 ? 0 : -1;
        field->enable = true;
        field->bufferDirty = true;
        return field;
    }

    FieldResult Calculate(const std::shared_ptr<FieldClass> &field)
    {
        return CalcMU(field, linac, beam);
    }

    QString Save(const PatientClass &patient, const QString &name)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(SavePatientFile(patient, path));
        return path;
    }

    static QByteArray Bytes(const QString &path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // The text of the line of `key` in the file.
    static QString Line(const QString &path, const QString &key)
    {
        for (const QString &line : SplitLines(DecodeUtf8(Bytes(path))))
            if (line.startsWith(key + QLatin1Char('\t')))
                return line;
        return QString();
    }

    // A saved patient of two calculated fields with three dose points each. Cells that no ray
    // reaches (column 8 of ray 5, all of ray 72) are given values of their own before the save,
    // as a file written after other edits carries: they must come back as they were.
    QString SavedCalculatedPatient()
    {
        for (size_t n : {size_t(0), size_t(1)}) {
            const std::shared_ptr<FieldClass> field = MakeField(n, 3);
            const FieldResult result = Calculate(field);
            EXPECT_TRUE(result.valid);
            field->MU = result.MU;
            for (const auto &point : field->dosePoint) {
                point->hCrossing[72][3] = 12.5 + double(n);
                point->vCrossing[72][0] = -0.375;
                point->hCrossing[5][8] = 3.0625;
            }
        }
        return Save(*gPatients[0], QStringLiteral("saved_vek.txt"));
    }

    // The patient read from `path` with every dose point's tables entered at once, as a reader
    // that parses every table on open leaves it.
    static std::shared_ptr<PatientClass> ReadEntered(const QString &path)
    {
        std::shared_ptr<PatientClass> patient = ReadPatientFile(path, 0);
        if (patient)
            for (const auto &field : patient->field)
                for (const auto &point : field->dosePoint)
                    point->EnterStoredCrossings();
        return patient;
    }

    QTemporaryDir dir;
    std::shared_ptr<MachineClass> linac;
    std::shared_ptr<BeamClass> beam;
};

TEST_F(StoredCrossings, OpenedAndSavedUnchangedWritesTheSameBytes)
{
    const QString saved = SavedCalculatedPatient();
    const std::shared_ptr<PatientClass> opened = ReadPatientFile(saved, 0);
    ASSERT_TRUE(opened);
    ASSERT_EQ(opened->field[0]->numDosePoints, 3);
    EXPECT_TRUE(opened->field[0]->dosePoint[0]->HoldsStoredCrossings());
    const QString again = Save(*opened, QStringLiteral("again_vek.txt"));
    EXPECT_EQ(Bytes(again), Bytes(saved));
    // The cells no ray reaches are in the file, not zeros.
    EXPECT_TRUE(Line(again, QStringLiteral("Field1.dosePoint2.hCrossing")).contains("\t13.5\t"));
}

TEST_F(StoredCrossings, EnteredTablesEqualTheTablesThatWereSaved)
{
    const QString saved = SavedCalculatedPatient();
    const std::shared_ptr<PatientClass> opened = ReadPatientFile(saved, 0);
    ASSERT_TRUE(opened);
    for (size_t n : {size_t(0), size_t(1)}) {
        for (size_t k = 0; k < 3; ++k) {
            DosePointClass &read = *opened->field[n]->dosePoint[k];
            const DosePointClass &written = *gPatients[0]->field[n]->dosePoint[k];
            read.EnterStoredCrossings();
            EXPECT_FALSE(read.HoldsStoredCrossings());
            EXPECT_EQ(read.hCrossing, written.hCrossing) << n << " " << k;
            EXPECT_EQ(read.vCrossing, written.vCrossing) << n << " " << k;
        }
    }
}

// The first calculation after an open casts the rays over the held tables: its MU, dose-point
// doses and the tables it saves equal those of a patient whose tables were all read on open,
// with and without an edit of the field before the calculation.
TEST_F(StoredCrossings, CalculationAfterOpenEqualsTheOneOnTablesReadAtOnce)
{
    const QString saved = SavedCalculatedPatient();
    for (const bool edit : {false, true}) {
        const std::shared_ptr<PatientClass> quick = ReadPatientFile(saved, 0);
        const std::shared_ptr<PatientClass> plain = ReadEntered(saved);
        ASSERT_TRUE(quick && plain);
        for (size_t n : {size_t(0), size_t(1)}) {
            for (const auto &patient : {quick, plain}) {
                if (edit) {
                    patient->field[n]->X2 = 8.0;
                    patient->field[n]->bufferDirty = true;
                }
                patient->field[n]->MU = Calculate(patient->field[n]).MU;
            }
            EXPECT_EQ(std::bit_cast<uint64_t>(quick->field[n]->MU),
                      std::bit_cast<uint64_t>(plain->field[n]->MU));
            for (size_t k = 0; k < 3; ++k)
                EXPECT_EQ(std::bit_cast<uint64_t>(quick->field[n]->dosePoint[k]->dose),
                          std::bit_cast<uint64_t>(plain->field[n]->dosePoint[k]->dose));
        }
        const QString quickPath = Save(*quick, QStringLiteral("quick_vek.txt"));
        const QString plainPath = Save(*plain, QStringLiteral("plain_vek.txt"));
        EXPECT_EQ(Bytes(quickPath), Bytes(plainPath)) << "edit " << edit;
        // The recast tables are written: after the edit the X2 jaw at 8 cm moves the crossings
        // of the rays that reach it.
        const QString key = QStringLiteral("Field0.dosePoint0.hCrossing");
        if (edit)
            EXPECT_NE(Line(quickPath, key), Line(saved, key));
        else
            EXPECT_EQ(Line(quickPath, key), Line(saved, key));
    }
}

// A copied point takes the held text with it: the copy saves what the plain copy saves.
TEST_F(StoredCrossings, CopiedPointCarriesItsHeldTables)
{
    const QString saved = SavedCalculatedPatient();
    const std::shared_ptr<PatientClass> quick = ReadPatientFile(saved, 0);
    const std::shared_ptr<PatientClass> plain = ReadEntered(saved);
    ASSERT_TRUE(quick && plain);
    DosePointClass quickCopy, plainCopy;
    quickCopy.Oppose(*quick->field[1]->dosePoint[2]);
    plainCopy.Oppose(*plain->field[1]->dosePoint[2]);
    EXPECT_TRUE(quickCopy.HoldsStoredCrossings());
    QString quickText, plainText;
    {
        QTextStream quickOut(&quickText), plainOut(&plainText);
        quickCopy.Save(QStringLiteral("P."), quickOut);
        plainCopy.Save(QStringLiteral("P."), plainOut);
    }
    EXPECT_EQ(quickText, plainText);
}

class ReleasedRaster : public StoredCrossings
{
};

// The field list calculates the fields that are not current and lets their pictures go; the
// current field keeps its picture.
TEST_F(ReleasedRaster, FieldListKeepsOnlyTheCurrentFieldsPicture)
{
    const std::shared_ptr<FieldClass> current = MakeField(0, 2);
    const std::shared_ptr<FieldClass> other = MakeField(1, 2);
    gPatients[0]->fieldIndex = 0;
    gSetup->pField = current;
    MakeFieldListRow(current);
    MakeFieldListRow(other);
    EXPECT_TRUE(current->buffer);
    EXPECT_FALSE(current->bufferDirty);
    EXPECT_FALSE(other->buffer);
    EXPECT_FALSE(other->bufferDirty);
}

// A field whose picture was let go calculates from the crossings it kept, and paints the same
// picture again when it becomes current: MU, blocked percentage and dose-point doses equal, to
// the bit, those of the same field that kept its picture all along.
TEST_F(ReleasedRaster, ReleasedAndRemadeFieldGivesTheKeptFieldsResults)
{
    const std::shared_ptr<FieldClass> current = MakeField(0, 1);
    const std::shared_ptr<FieldClass> released = MakeField(1, 4);
    gPatients[0]->fieldIndex = 0;
    gSetup->pField = current;
    // The same field outside the patient: never released.
    auto kept = std::make_shared<FieldClass>(*released);
    kept->block = std::make_shared<BlockClass>(*released->block);
    kept->dosePoint.clear();
    for (const auto &point : released->dosePoint)
        kept->dosePoint.push_back(std::make_shared<DosePointClass>(*point));
    kept->index = 16;

    const FieldResult keptResult = Calculate(kept);
    ASSERT_TRUE(keptResult.valid);
    ASSERT_TRUE(kept->buffer);
    const FieldListRow row = MakeFieldListRow(released);
    ASSERT_FALSE(released->buffer);
    const auto same = [&](const FieldResult &result, const char *when) {
        EXPECT_EQ(std::bit_cast<uint64_t>(result.MU), std::bit_cast<uint64_t>(keptResult.MU))
            << when;
        EXPECT_EQ(result.formula, keptResult.formula) << when;
        EXPECT_EQ(std::bit_cast<uint64_t>(released->block->pctBlocked),
                  std::bit_cast<uint64_t>(kept->block->pctBlocked))
            << when;
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ(std::bit_cast<uint64_t>(released->dosePoint[k]->dose),
                      std::bit_cast<uint64_t>(kept->dosePoint[k]->dose))
                << when << " point " << k;
    };
    EXPECT_EQ(std::bit_cast<uint64_t>(released->MU), std::bit_cast<uint64_t>(keptResult.MU));
    // Calculated again while not current: from the kept crossings, without a picture.
    same(Calculate(released), "released");
    EXPECT_FALSE(released->buffer);

    // Made current: the picture comes back, pixel for pixel.
    gPatients[0]->fieldIndex = 1;
    gSetup->pField = released;
    same(Calculate(released), "remade");
    ASSERT_TRUE(released->buffer);
    EXPECT_TRUE(*released->buffer == *kept->buffer);
    EXPECT_EQ(released->hCrossing, kept->hCrossing);
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(released->dosePoint[k]->hCrossing, kept->dosePoint[k]->hCrossing);
    EXPECT_FALSE(row.cells.isEmpty());
}

} // namespace
