#pragma once

#include "document/Showing.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <cstdint>
#include <memory>
#include <vector>

class FieldClass;
class KeyWordText;

// One opening of a patient: each File > New and each file read makes one (PatientClass::Init).
// A window that keeps it weakly can tell whether the open patient is still the one it showed or
// worked for, also when the same object now holds another patient (File > New clears the open
// patient in place).
struct PatientOpening
{
};

// One patient document: identity and staff names, the patient's 16 treatment fields, the
// index of the current field, the path of its file and the 16 isodose levels of the isodose
// display. Field i always carries index i.
class PatientClass
{
public:
    static constexpr int32_t kNumFields = 16;
    static constexpr int32_t kNumIsodoses = 16;

    QString name;
    QString id;
    QString resident;
    QString comment;
    bool nameDirty = false;
    bool idDirty = false;
    bool commentDirty = false;
    bool residentDirty = false;
    std::vector<std::shared_ptr<FieldClass>> field;
    QString doctor;
    bool doctorDirty = false;
    int32_t fieldIndex = 0; // the patient's current field, 0..15
    bool fieldIndexDirty = false;
    QString planner;
    bool plannerDirty = false;
    int32_t index = 0; // position in gPatients
    int32_t numFields = 0;
    QString fileName; // full path of the patient's file; empty while it has none
    // Index into gGenderStrg: male, female, or not known (never set, or not given).
    static constexpr int32_t kGenderMale = 0;
    static constexpr int32_t kGenderFemale = 1;
    static constexpr int32_t kGenderUnknown = 2;
    int32_t gender = kGenderUnknown;
    QString physicist;
    bool physicistDirty = false;
    int32_t numIsodoses = 0;
    std::vector<bool> isodoseEnable;
    std::vector<QColor> isodoseColors;
    std::vector<double> isodoseValues; // fraction of the maximum dose
    // Made anew by Init; shared by a copy, which is the same opening of the same patient.
    std::shared_ptr<const PatientOpening> opening;
    // What the boxes show of the patient (identity, staff, isodose levels): made anew by Init
    // and by NewShowing, shared by a copy. Unlike the opening, it changes whenever another
    // writer than a box's own typing writes one of those values (MarkPatientEdited: a planning
    // patient's identity taken, an MLC file's patient taken), while it stays the same opening.
    std::shared_ptr<const Showing> showing = std::make_shared<const Showing>();

    PatientClass();
    ~PatientClass();

    // The initial state: name "unknown", empty texts, 16 new fields, the default isodose
    // levels, a new opening and a new showing. Keeps index.
    void Init();
    // Makes the patient's values a new showing: the door through which they are written calls it
    // for every write that is not a box's own typing (MarkPatientEdited), so every box forgets
    // what was typed for the values another writer replaced.
    void NewShowing();

    // Reads the lines of a patient file (line 0 first) into this patient, which should be a
    // fresh one: the caller puts it in place of the current patient only when this returns
    // true, so a refused file changes nothing. The read window is set to the lines from 0 to
    // the end line. Refuses, with a message naming `fileName` and the cause, a file whose
    // first line is not "VekPatient", one without its "VekPatientEOF" end line, one that holds
    // no value of a patient between its first lines ("VekPatient", "Version") and its end line,
    // and one in which a count, index or value is out of range (the message names the key).
    // A file that lost lines every file holds is read as it is (each lost key reads as its
    // absent value) and one caution names the file, each section and the keys missing from it.
    bool Read(const QStringList &lines, const QString &fileName = QString());
    // The same read of a file's text held once; the lines after the end line are dropped from
    // `lines`.
    bool Read(KeyWordText &lines, const QString &fileName = QString());

    // Writes the whole file, from "VekPatient" to "VekPatientEOF", to the stream.
    void Save(QTextStream &out) const;
};
