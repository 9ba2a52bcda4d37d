#include "document/FieldClass.h"

#include "beamdata/BeamDataLookups.h"
#include "beamdata/FieldSizeFactors.h"
#include "core/BeamClass.h"
#include "core/MachineClass.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "platform/LargeImage.h"

#include <algorithm>
#include <cmath>

FieldClass::FieldClass() = default;
FieldClass::~FieldClass() = default;

void FieldClass::Init(int32_t newIndex)
{
    index = newIndex;
    Reset(false);
}

void FieldClass::Clear()
{
    Reset(true);
}

void FieldClass::NewShowing()
{
    showing = std::make_shared<const Showing>();
}

// The steps of Init; `keepObjects` gives Clear's differences (index, block object, raster and
// physDepth kept, dose points emptied).
void FieldClass::Reset(bool keepObjects)
{
    // Nothing of a new or cleared field is what a file did not give, nor what a box showed.
    lostKeys.Clear();
    NewShowing();
    // Step 1.
    virgin = true;
    mix = false;
    RxDepthSync = true;
    fieldLabel.clear();

    // Step 2: names from the preferences.
    const PrefsClass *prefs = gPrefs.get();
    machineName = prefs ? prefs->defaultUnit : QString();
    rateName = prefs ? prefs->defaultRate : QString();
    beamName.resize(3);
    beamName[0] = prefs ? prefs->defaultPBeam : QString();
    beamName[1] = prefs ? prefs->defaultEBeam : QString();
    beamName[2] = QStringLiteral("none");
    EDWAngle = QStringLiteral("none");

    // Step 3.
    xStart = true;
    minxRadius = 1000000.0;
    minxIndex = -1;
    numDosePoints = 0;
    dosePointIndex = -1;
    if (keepObjects)
        dosePoint.clear();
    wedgeOrientation = kWedgeHeelX1;
    patientOrientation = kPatientHFS;
    beamOrientation = QStringLiteral("Anterior");
    plotMode = 2;
    matrixH = 40;
    matrixV = 40;
    matrixHiRes = false;
    bolus = 0.0;
    zoom = 1.0;
    invZoom = 1.0;
    printZoom = 1.0;
    userFactor = 1.0;

    // Step 4: with no default unit, the first unit with a photon or electron beam.
    for (const auto &unit : gMachines) {
        if (!unit)
            continue;
        for (const auto &beam : unit->beam) {
            if (!beam)
                continue;
            if (beam->modality == BeamClass::kModalityPhoton && IsNoneName(machineName)) {
                machineName = unit->name;
                beamName[0] = beam->name;
            }
            if (beam->modality == BeamClass::kModalityElectron && IsNoneName(machineName)) {
                machineName = unit->name;
                beamName[1] = beam->name;
            }
        }
    }

    // Step 5.
    coneName = QStringLiteral("none");
    miscName = QStringLiteral("none");
    trayName = QStringLiteral("none");
    wedgeName = QStringLiteral("none");
    cutoutName = QStringLiteral("none");
    enable = false;
    MU = 0.0;
    TPSMU = 0.0;
    tpsRatio = 0.0;
    setupMode = kSetupSAD;
    jawsMode = kJawsAsymmetric;
    axisMode = kAxisCentral;
    fsMode = kFSAtIsocenter;
    fsDistance = 100.0;
    RxIsodoseEnable = false;
    lockFieldSize = false;
    DoseMatrixValid = false;
    TPSEnable = false;
    X1 = X2 = Y2 = Y1 = 5.0;
    eqSqr = 10.0;
    RxIsodose = 100.0;
    RxDose = prefs ? prefs->RxDose : 0.0;
    RxTPSDose = RxDose;
    RxOffAxisX = 0.0;
    RxOffAxisY = 0.0;
    gantryAngle = prefs ? prefs->gantryAngle : 0;
    collimatorAngle = prefs ? prefs->collimatorAngle : 0;
    tableAngle = prefs ? prefs->tableAngle : 0;

    // Step 6.
    RxMode = kRxAtDepth;
    calcDepth = 5.0;
    physDepth = calcDepth;
    SSD = 100.0 - calcDepth;
    PDDDepth = 5.0;
    modality = kModalityPhoton;

    // Step 7: depths, SSD and angles of the default photon beam, when it is loaded.
    const int32_t unitIndex = GetMachineIndex(gMachines, machineName);
    if (unitIndex >= 0 && size_t(unitIndex) < gMachines.size()) {
        const auto &unit = gMachines[size_t(unitIndex)];
        const int32_t beamIndex = GetBeamIndex(unit, beamName[size_t(modality)]);
        if (unit && beamIndex >= 0 && size_t(beamIndex) < unit->beam.size() &&
            unit->beam[size_t(beamIndex)]) {
            const auto &beam = unit->beam[size_t(beamIndex)];
            RxMode = kRxAtDmax;
            // Dmax at the reference field, cm below the surface.
            calcDepth = InterpolateDmax(beam, beam->refFieldSize);
            if (!keepObjects)
                physDepth = calcDepth;
            // The skin lies Dmax above the isocentre (cm from the source).
            SSD = beam->isocenter - calcDepth;
            gantryAngle = beam->defaultGantry;
            collimatorAngle = beam->defaultCollimator;
            tableAngle = beam->defaultTable;
        }
    }

    // Step 8.
    if (keepObjects && block) {
        block->Clear();
    } else {
        block = std::make_shared<BlockClass>();
        block->Init();
    }

    // Step 9: the picture itself is made on first use (Buffer()).
    bufferDirty = true;
    radiiValid = false;
    if (!keepObjects) {
        bufferWidth = 800;
        bufferHeight = 800;
        bufferhc = int32_t(std::lround(bufferWidth * 0.5));
        buffervc = int32_t(std::lround(bufferHeight * 0.5));
        buffer.reset();
    }
}

QImage &FieldClass::Buffer()
{
    if (!buffer || buffer->width() != bufferWidth || buffer->height() != bufferHeight) {
        buffer = std::make_shared<QImage>(MakeLargeImage(
            std::max(bufferWidth, 1), std::max(bufferHeight, 1), QImage::Format_RGB32));
        buffer->fill(Qt::white);
    }
    return *buffer;
}

bool FieldClass::Read(int32_t position, const KeyWordText &lines, QString &error)
{
    // The raster, the mixed-dose trace and the isodose matrix describe the field as it was.
    bufferDirty = true;
    radiiValid = false;
    DoseMatrixValid = false;
    return FieldRecord::Read(position, lines, error);
}

FieldRecord &RecordOf(FieldClass &field)
{
    return field;
}

std::shared_ptr<FieldClass> NewField(int32_t index)
{
    auto field = std::make_shared<FieldClass>();
    field->Init(index);
    return field;
}

bool ReadField(FieldClass &field, int32_t position, const KeyWordText &lines, QString &error)
{
    return field.Read(position, lines, error);
}
