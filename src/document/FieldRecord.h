#pragma once

#include "core/WedgeHeel.h"
#include "document/LostKeys.h"
#include "document/PatientFileValues.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <cstdint>
#include <memory>
#include <vector>

class BlockClass;
class DosePointClass;
class FieldClass;

// What the patient file holds of one treatment field: unit, beam and modifiers, set-up, jaws
// and angles, prescription, result and the planning system's figure, the sector trace from the
// prescription point, its block and extra dose points. The patient file's readers and writers
// see a field only as this record, so a change to the field's working state (FieldClass) does
// not rebuild them.
//
// Lengths are cm, angles whole degrees, doses cGy. Jaws are measured from the central axis
// toward their own side, at the distance fsMode names (isocentre, skin or fsDistance).
class FieldRecord
{
public:
    // Largest dose-point count accepted from a patient file.
    static constexpr int32_t kMaxDosePoints = 256;

    // --- Prescription point position and depths ---
    // axisMode: where the prescription point lies.
    static constexpr int32_t kAxisCentral = 0; // on the central ray
    static constexpr int32_t kAxisOffAxis = 1; // at (RxOffAxisX, RxOffAxisY)
    int32_t axisMode = kAxisCentral;
    // --- Unit, beam and modifiers ---
    // modality: the radiation of the field; a beam's modality uses the same codes.
    static constexpr int32_t kModalityPhoton = 0; // photons, cobalt-60 included
    static constexpr int32_t kModalityElectron = 1;
    int32_t modality = kModalityPhoton;
    // Beam per modality: [0] photon beam, [1] electron beam, [2] belongs to no modality.
    std::vector<QString> beamName{QString(), QString(), QString()};
    QString coneName;
    QString fieldLabel;
    double fsDistance = 0.0; // cm from the source, where the jaws are defined when fsMode is 2
    // fsMode: the plane in which the jaws are defined.
    static constexpr int32_t kFSAtIsocenter = 0;
    static constexpr int32_t kFSAtSSD = 1;
    static constexpr int32_t kFSAtDistance = 2; // fsDistance from the source
    int32_t fsMode = kFSAtIsocenter;
    // jawsMode: how the jaws are entered.
    static constexpr int32_t kJawsSymmetric = 0; // X1 = X2 and Y1 = Y2
    static constexpr int32_t kJawsAsymmetric = 1;
    int32_t jawsMode = kJawsSymmetric;
    QString miscName;
    double calcDepth = 0.0; // cm, depth of the depth-dose look-ups
    double RxIsodose = 0.0; // per cent
    bool RxIsodoseEnable = false;
    double RxDose = 0.0; // cGy
    // RxMode: the depth of the prescription point.
    static constexpr int32_t kRxAtDepth = 0; // at calcDepth / physDepth
    static constexpr int32_t kRxAtDmax = 1;  // at the beam's (electrons: the cone's) Dmax
    int32_t RxMode = kRxAtDepth;
    double RxOffAxisX = 0.0; // cm at the isocentre
    double RxOffAxisY = 0.0; // cm at the isocentre
    // setupMode: how the patient is set up.
    static constexpr int32_t kSetupSAD = 0; // isocentric: the point at the isocentre distance
    static constexpr int32_t kSetupSSD = 1; // the skin at the field's SSD
    int32_t setupMode = kSetupSAD;
    QString trayName;
    double SSD = 0.0;    // source-to-skin distance, cm
    QString machineName; // treatment unit, exact name or alternate name
    QString wedgeName;
    double X1 = 0.0, X2 = 0.0, Y2 = 0.0, Y1 = 0.0; // jaws, cm
    bool virgin = false;
    QString rateName;
    // Position in the patient's field list, 0..15; -1 for the field clipboard.
    int32_t index = 0;
    double MU = 0.0;        // monitor units; minutes for a cobalt-60 unit
    double RxTPSDose = 0.0; // cGy
    double TPSMU = 0.0;
    double tpsRatio = 0.0; // MU / TPSMU when TPSMU > 0, else 0
    bool enable = false;   // printed with all included fields
    std::shared_ptr<BlockClass> block;
    double area = 0.0;
    // --- Sector trace from the prescription point (rays every 5 degrees) ---
    std::vector<double> xcount = std::vector<double>(size_t(kCrossingRows), 0.0);
    CrossingTable vCrossing = NewCrossingTable(); // cm, raster frame, growing downward
    CrossingTable hCrossing = NewCrossingTable(); // cm, raster frame
    bool xStart = false;                          // the prescription point lies in the open field
    std::vector<double> xRadius = std::vector<double>(size_t(kCrossingRows), 0.0); // cm
    double minxRadius = 0.0; // cm to the nearest block or jaw edge
    int32_t minxIndex = 0;
    // --- Dose points ---
    std::vector<std::shared_ptr<DosePointClass>> dosePoint;
    int32_t numDosePoints = 0;
    int32_t dosePointIndex = 0; // -1 for none
    // --- Orientation and angles ---
    // wedgeOrientation: the jaw the wedge's heel (thick end) points to.
    static constexpr int32_t kWedgeHeelX1 = WedgeHeel::X1;
    static constexpr int32_t kWedgeHeelX2 = WedgeHeel::X2;
    static constexpr int32_t kWedgeHeelY1 = WedgeHeel::Y1;
    static constexpr int32_t kWedgeHeelY2 = WedgeHeel::Y2;
    int32_t wedgeOrientation = kWedgeHeelX1;
    // patientOrientation: head or feet first, supine or prone.
    static constexpr int32_t kPatientHFS = 0;
    static constexpr int32_t kPatientHFP = 1;
    static constexpr int32_t kPatientFFS = 2;
    static constexpr int32_t kPatientFFP = 3;
    static constexpr int32_t kPatientOther = 4;
    int32_t patientOrientation = kPatientHFS;
    QString beamOrientation;
    int32_t gantryAngle = 0;
    bool lockFieldSize = false;
    double eqSqr = 0.0; // cm
    QString cutoutName;
    double bolus = 0.0; // cm
    int32_t tableAngle = 0;
    int32_t collimatorAngle = 0;
    double zoom = 0.0;      // block editor magnification
    double invZoom = 0.0;   // 1 / zoom, kept with it
    double printZoom = 0.0; // print preview magnification
    double userFactor = 0.0;
    bool mix = false;      // added into the summed dose of mixed fields
    int32_t plotMode = 0;  // isodose plane: 0 cross plane, 1 in plane, 2 beam's-eye view
    double PDDDepth = 0.0; // cm, depth of the depth-dose graph's read-out
    QString EDWAngle;
    double physDepth = 0.0; // cm
    bool RxDepthSync = false;
    bool TPSEnable = false;
    // The values the patient file this field was read from did not give and nobody has set
    // since (not written: see LostKeys.h).
    LostKeys lostKeys;

    FieldRecord();
    ~FieldRecord();
    FieldRecord(const FieldRecord &) = default;
    FieldRecord &operator=(const FieldRecord &) = default;
    FieldRecord(FieldRecord &&) = default;
    FieldRecord &operator=(FieldRecord &&) = default;

    void SetX1(double value);
    void SetX2(double value);
    void SetY2(double value);
    void SetY1(double value);

    // Writes the field's section of the patient file, with its block and dose points, leaving
    // out the line of each value still lost (lostKeys): the next read finds it lost again. A
    // section lost whole is not written.
    void Save(QTextStream &out) const;
    // Reads the section of the field at `position` from the file's lines into this record.
    // A field whose "FieldN.index" line is absent is left as it was (true). False, with `error`
    // naming the key, when a count, index or value read is out of range; the field may then
    // hold part of the section and the patient it belongs to must be dropped.
    bool Read(int32_t position, const KeyWordText &lines, QString &error);
    bool Readvcrossing(QStringView key, const KeyWordText &lines, QString &error);
    bool Readhcrossing(QStringView key, const KeyWordText &lines, QString &error);

private:
    // Save's lines, every value's written.
    void SaveSection(QTextStream &out) const;
    // The jaws mode of a section that lost its line, from the jaws it gave (a pair that differs
    // is asymmetric); lost, and symmetric, when a jaw's line is missing too.
    void DeriveJawsMode(SectionKeys &key, const KeyWordText &lines);
    // The dose points of the section at `prefix` ("Field3.") that the file holds: one beyond the
    // last section "dosePointN." that has a line, so a point whose lines were all lost before
    // others is read as lost (its keys named) and the points after it are kept. None found: the
    // count is lost.
    static int32_t DosePointsHeld(const QString &prefix, const KeyWordText &lines);
};

// The seam between the record and the working field, for the patient file's code, which holds
// fields but includes only this header. Defined beside FieldClass.
FieldRecord &RecordOf(FieldClass &field);
// A new field at position `index`, with the start values of FieldClass::Init.
std::shared_ptr<FieldClass> NewField(int32_t index);
// FieldClass::Read: the record's Read, with the working state marked as describing the field
// as it was.
bool ReadField(FieldClass &field, int32_t position, const KeyWordText &lines, QString &error);
