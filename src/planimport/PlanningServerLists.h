#pragma once

// What the planning-server browser lists, read from the element trees of the fetched files:
// the patients of the institution file, the identity and plans of a patient file, the trials
// of a trial file and the beams of one trial. Each reader returns rows of cell texts in file
// order; the window sorts and shows them. Tags compare without regard to letter case.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class PinnacleElementList;

// The six numbers of a planning-system time stamp "Y-M-D h:m:s" (year, month, day, hour,
// minute, second), each the whole number its piece begins with (0 when none or absent).
// Compared as a tuple they order time stamps chronologically, and a text without numbers
// before every dated one.
std::array<int32_t, 6> GetPinnacleDate(const QString &text);

// The whole number a text begins with, 0 when none (saturating to Int32).
int32_t LeadingNumber(const QString &text);

// Columns of the patient list.
enum PatientColumn {
    kPatientLastName,
    kPatientFirstName,
    kPatientMRN,
    kPatientMD,
    kPatientDate,
    kPatientP3ID,
    kPatientPath,
    kPatientColumns
};

// One row per "PatientLite" block of each top-level "PatientLiteList" block: the parts 0, 1,
// 3, 4 and 5 of the "&&"-separated "FormattedDescription", then "PatientID" and "PatientPath"
// ("?" for a key the block lacks; its last occurrence counts). An empty description gives no
// row; a missing one "?" as last name.
std::vector<QStringList> ReadInstitutionPatients(const std::shared_ptr<PinnacleElementList> &tree);

// The identity a patient file gives the current patient.
struct PinnacleIdentity
{
    QString patientID; // "PatientID", checked against the row the user chose
    QString name;      // "LastName, FirstName"
    QString id;        // "MedicalRecordNumber"
    QString comment;
    QString doctor;           // "RadiationOncologist"
    int32_t gender = 0;       // 1 when "Gender" starts with "F" (either case), else 0
    bool genderGiven = false; // the file gives a "Gender" that is not blank
};
PinnacleIdentity ReadPatientIdentity(const std::shared_ptr<PinnacleElementList> &tree);

// Columns of the plan list.
enum PlanColumn {
    kPlanID,
    kPlanName,
    kPlanType,
    kPlanCreated,
    kPlanUpdated,
    kPlanDosimetrist,
    kPlanPlanner,
    kPlanComment,
    kPlanColumns
};
// One row per "Plan" block of the top-level "PlanList" block; nothing when there is no such
// block (`found` false).
std::vector<QStringList> ReadPlanRows(const std::shared_ptr<PinnacleElementList> &tree,
                                      bool &found);

// One row (name, created, updated) per top-level "Trial" block.
std::vector<QStringList> ReadTrialRows(const std::shared_ptr<PinnacleElementList> &tree);

// Columns of the beam list.
enum BeamColumn {
    kBeamName,
    kBeamModality,
    kBeamEnergy,
    kBeamGantry,
    kBeamWedgeOrCone,
    kBeamOrientation,
    kBeamMLC,
    kBeamColumns
};
// One row per "Beam" block of the trial's "BeamList" block: name, modality text, energy, the
// gantry of control point "#0", the wedge (photons, "none" without one), the applicator
// (electrons) or "?", the wedge orientation, and "Y" when "UseMLC" is above 0, else "N".
std::vector<QStringList> ReadBeamRows(const std::shared_ptr<PinnacleElementList> &trial);
