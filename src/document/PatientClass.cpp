#include "document/PatientClass.h"

#include "beamdata/KeyWordLines.h"
#include "core/Colors.h"
#include "core/ConstantTables.h"
#include "core/TreatmentUnitsState.h"
#include "document/AbsentKeyLog.h"
#include "document/FieldRecord.h"
#include "document/JawLimits.h"
#include "document/LostKeys.h"
#include "document/PatientFileRange.h"
#include "document/PatientFileValues.h"
#include "platform/MessageGateway.h"
#include "platform/QuotedInput.h"

#include <algorithm>

namespace {

const QString kMagicLine = QStringLiteral("VekPatient");
const QString kEndLine = QStringLiteral("VekPatientEOF");

// The absent keys of one section, as a list to read: the first ones by name, each whose line
// held no number with the text it held, the rest counted.
QString KeyList(const AbsentKeyLog::Section &section)
{
    QStringList named = section.named;
    for (QString &key : named) {
        const QString withText = key + QStringLiteral(" \"");
        for (const QString &unreadable : section.unreadable) {
            if (unreadable.startsWith(withText)) {
                key = unreadable;
                break;
            }
        }
    }
    QString list = named.join(QStringLiteral(", "));
    const int64_t more = section.absent - section.named.size();
    if (more > 0)
        list += QStringLiteral(" and %1 more").arg(more);
    return list;
}

// "Field #3 (AP)": the field's number as the field list shows it and its label as read, when
// it has one that was not lost itself (a lost label reads "0").
QString FieldTitle(const PatientClass &patient, int32_t position, const QStringList &lostKeys)
{
    QString title = QStringLiteral("Field #") + QString::number(int64_t(position) + 1);
    if (position < 0 || size_t(position) >= patient.field.size() ||
        !patient.field[size_t(position)])
        return title;
    const QString &label = RecordOf(*patient.field[size_t(position)]).fieldLabel;
    if (!label.isEmpty() && !lostKeys.contains(QStringLiteral("fieldName")))
        title += QStringLiteral(" (") + QuoteInput(label) + QLatin1Char(')');
    return title;
}

// The explanation of the message that names, section by section, the keys a file lost.
QString AbsentKeysExplanation(const PatientClass &patient, const AbsentKeyLog &absent,
                              const QString &fileName)
{
    QStringList sections;
    for (const AbsentKeyLog::Section &section : absent.Sections()) {
        if (section.field < 0) {
            sections << QStringLiteral("Patient: ") + KeyList(section);
            continue;
        }
        // A field without its first line is not read at all: it keeps what a new field holds.
        if (section.named == QStringList{QStringLiteral("index")}) {
            sections << FieldTitle(patient, section.field, section.named) +
                            QStringLiteral(": its whole section (no line Field%1.index); it "
                                           "opens as a new field")
                                .arg(section.field);
            continue;
        }
        sections << FieldTitle(patient, section.field, section.named) + QStringLiteral(": ") +
                        KeyList(section);
    }
    const QString file = fileName.isEmpty() ? QString() : fileName + QStringLiteral(": ");
    const bool unreadable = std::any_of(
        absent.Sections().begin(), absent.Sections().end(),
        [](const AbsentKeyLog::Section &section) { return !section.unreadable.isEmpty(); });
    const QString lost =
        unreadable ? QStringLiteral("lines that every patient file holds are not in it, or hold no "
                                    "number where the key needs one (the text they hold is "
                                    "quoted). The patient opens with what the file holds, and "
                                    "each such value reads as 0 (a text as \"0\", a switch as "
                                    "off), never as the number its text begins with, which can "
                                    "give a wrong MU. Check these values, and save only once they "
                                    "are right.\n")
                   : QStringLiteral("lines that every patient file holds are not in it. The "
                                    "patient opens with what the file holds, and each missing "
                                    "value reads as 0 (a text as \"0\", a switch as off), which "
                                    "can give a wrong MU. Check these values, and save only once "
                                    "they are right.\n");
    return file + lost + sections.join(QLatin1Char('\n'));
}

// The explanation's part for jaws beyond their unit's limits that the reading held there, one
// line a field: "Field #1 (AP): X was held at 40.0 cm (read 41.0 cm): the unit's limit."
QString HeldJawsExplanation(const std::vector<std::pair<QString, QStringList>> &held)
{
    QStringList lines;
    for (const auto &[title, notices] : held)
        lines << title + QStringLiteral(": ") + notices.join(QLatin1Char(' '));
    return QStringLiteral("jaws beyond the limits of their unit were held at the limits, as a "
                          "typed jaw is; the MU is that of the jaws held.\n") +
           lines.join(QLatin1Char('\n'));
}

} // namespace

PatientClass::PatientClass() = default;
PatientClass::~PatientClass() = default;

void PatientClass::NewShowing()
{
    showing = std::make_shared<const Showing>();
}

void PatientClass::Init()
{
    opening = std::make_shared<PatientOpening>();
    NewShowing();
    fileName.clear();
    name = QStringLiteral("unknown");
    id.clear();
    resident.clear();
    planner.clear();
    physicist.clear();
    comment.clear();
    doctor.clear();
    nameDirty = idDirty = commentDirty = residentDirty = false;
    doctorDirty = fieldIndexDirty = plannerDirty = physicistDirty = false;
    fieldIndex = 0;
    // A new patient's gender is not known until someone sets it.
    gender = kGenderUnknown;

    field.clear();
    numFields = kNumFields;
    for (int32_t i = 0; i < numFields; ++i) {
        field.push_back(NewField(i));
    }

    numIsodoses = kNumIsodoses;
    isodoseValues = {0.95, 0.9, 0.8,  0.7,  0.6,  0.5,  0.4,  0.3,
                     0.2,  0.1, 0.07, 0.05, 0.03, 0.02, 0.01, 0.001};
    isodoseEnable.assign(size_t(kNumIsodoses), true);
    isodoseColors = {gBrightRedC,   gOrangeC,   gYellowC,    gBrightGreenC,
                     gMediumGreenC, gGreenC,    gCyanC,      gBrightBlueC,
                     gBlueC,        gVioletC,   gBrownC,     gPalePinkC,
                     gPaleGreenC,   gPaleBlueC, gBlockBlueC, gBlackC};
}

void PatientClass::Save(QTextStream &out) const
{
    out << kMagicLine << '\n';
    Save1String(QStringLiteral("Version"), gVersion, out);
    Save1String(QStringLiteral("Patient.name"), name, out);
    Save1String(QStringLiteral("Patient.id"), id, out);
    Save1String(QStringLiteral("Patient.doctor"), doctor, out);
    Save1String(QStringLiteral("Patient.resident"), resident, out);
    Save1String(QStringLiteral("Patient.physicist"), physicist, out);
    Save1String(QStringLiteral("Patient.planner"), planner, out);
    Save1String(QStringLiteral("Patient.comment"), comment, out);
    Save1Integer(QStringLiteral("Patient.fieldIndex"), fieldIndex, out);
    Save1Integer(QStringLiteral("Patient.gender"), gender, out);
    // Only levels that all three lists hold are written, so the count always matches them.
    const int32_t levels = std::clamp<int32_t>(
        numIsodoses, 0,
        int32_t(std::min({isodoseEnable.size(), isodoseColors.size(), isodoseValues.size()})));
    Save1Integer(QStringLiteral("numIsodoses"), levels, out);
    for (int32_t i = 0; i < levels; ++i) {
        const QString n = QString::number(i);
        Save1Boolean(QStringLiteral("isodoseEnable") + n, isodoseEnable[size_t(i)], out);
        Save1Color(QStringLiteral("isodoseColors") + n, isodoseColors[size_t(i)], out);
        Save1Float(QStringLiteral("isodoseValues") + n, isodoseValues[size_t(i)], out);
    }
    Save1Integer(QStringLiteral("Patient.numFields"), numFields, out);
    for (int32_t i = 0; i < numFields && size_t(i) < field.size(); ++i) {
        if (field[size_t(i)])
            RecordOf(*field[size_t(i)]).Save(out);
    }
    out << kEndLine << '\n';
}

bool PatientClass::Read(const QStringList &fileLines, const QString &fileName)
{
    KeyWordText lines(fileLines);
    return Read(lines, fileName);
}

bool PatientClass::Read(KeyWordText &lines, const QString &fileName)
{
    const QStringView first = lines.Line(0);
    if (first.compare(kMagicLine, Qt::CaseInsensitive) != 0) {
        ShowMessage(QStringLiteral("File not recognized ") + QuoteInput(first), fileName,
                    MessageIcon::Stop);
        return false;
    }
    auto refuse = [&fileName](const QString &cause) {
        ShowMessage(QStringLiteral("The patient file could not be read."),
                    fileName.isEmpty() ? cause : fileName + QStringLiteral(": ") + cause,
                    MessageIcon::Stop);
        return false;
    };

    // A file without its end line was cut short: its missing keys would silently take their
    // absent values. Lines after the end line are not part of the patient.
    // The end line is a line whose keyword is the end line's and which has no other field:
    // the keyword index, which the look-ups below need anyway, finds it without a walk over
    // every line. Thousands of keys are looked up, each in a window of the file: the text
    // indexes its lines once, on this first look-up, which keeps the read linear in the file's
    // size.
    qsizetype end = -1;
    for (qsizetype from = 1;; from = end + 1) {
        end = lines.FindLine(kEndLine, from, lines.size() - 1);
        if (end < 0 || lines.Line(end).size() == kEndLine.size())
            break;
    }
    if (end < 0)
        return refuse(QStringLiteral("the end line \"%1\" is missing.").arg(kEndLine));
    lines.KeepFirstLines(end + 1);
    gBufferOffset = 0;
    gBufferNumLines = int32_t(lines.size() - 1);

    QString error;
    // Each key the reads below ask for is one every file holds (given its counts): a key that
    // is absent was lost, and its value reads as the absent value. A field keeps those of its
    // lost keys that the user must set again.
    AbsentKeyLog absent(&LostKeys::IsUsersValue);
    Read1String(QStringLiteral("Version"), lines);
    const int64_t headerKeys = absent.FoundCount();
    name = Read1String(QStringLiteral("Patient.name"), lines);
    id = Read1String(QStringLiteral("Patient.id"), lines);
    doctor = Read1String(QStringLiteral("Patient.doctor"), lines);
    resident = Read1String(QStringLiteral("Patient.resident"), lines);
    physicist = Read1String(QStringLiteral("Patient.physicist"), lines);
    planner = Read1String(QStringLiteral("Patient.planner"), lines);
    comment = Read1String(QStringLiteral("Patient.comment"), lines);
    fieldIndex = Read1Integer(QStringLiteral("Patient.fieldIndex"), lines);
    if (!CheckRange(QStringLiteral("Patient.fieldIndex"), fieldIndex, 0, kNumFields - 1, error))
        return refuse(error);
    gender = Read1Integer(QStringLiteral("Patient.gender"), lines);
    const int32_t genders = std::max<int32_t>(int32_t(gGenderStrg.size()), 1);
    if (!CheckRange(QStringLiteral("Patient.gender"), gender, 0, genders - 1, error))
        return refuse(error);

    const int32_t n = Read1Integer(QStringLiteral("numIsodoses"), lines);
    if (n > 0) {
        const int32_t m =
            std::min<int32_t>({n, numIsodoses, int32_t(isodoseEnable.size()),
                               int32_t(isodoseColors.size()), int32_t(isodoseValues.size())});
        for (int32_t i = 0; i < m; ++i) {
            const QString level = QString::number(i);
            isodoseEnable[size_t(i)] = Read1Boolean(QStringLiteral("isodoseEnable") + level, lines);
            isodoseColors[size_t(i)] = Read1Color(QStringLiteral("isodoseColors") + level, lines);
            isodoseValues[size_t(i)] = Read1Float(QStringLiteral("isodoseValues") + level, lines);
        }
    }
    // Every part of the program expects 16 fields: the 16 sections are read whatever the
    // file's count says.
    Read1Integer(QStringLiteral("Patient.numFields"), lines);

    for (size_t i = 0; i < field.size(); ++i) {
        if (!field[i])
            continue;
        if (!ReadField(*field[i], int32_t(i), lines, error))
            return refuse(error);
    }
    // Such a file would open as a patient "0" of 16 new fields, and a Save would write that
    // over whatever the file once held.
    if (absent.FoundCount() == headerKeys)
        return refuse(QStringLiteral("the file holds no value of a patient between its first "
                                     "lines and its end line \"%1\".")
                          .arg(kEndLine));
    bool unreadable = false;
    for (const AbsentKeyLog::Section &section : absent.Sections()) {
        unreadable = unreadable || !section.unreadable.isEmpty();
        if (section.field < 0 || size_t(section.field) >= field.size() ||
            !field[size_t(section.field)])
            continue;
        LostKeys &lost = RecordOf(*field[size_t(section.field)]).lostKeys;
        for (const QString &key : section.kept)
            lost.Add(key);
    }
    // Jaws no control could set are held where the unit stops them, as a typed jaw is, so the
    // MU is never that of a field the unit cannot give.
    std::vector<std::pair<QString, QStringList>> held;
    for (size_t i = 0; i < field.size(); ++i) {
        if (!field[i])
            continue;
        const QStringList notices = HoldReadJawsInLimits(RecordOf(*field[i]));
        if (!notices.isEmpty())
            held.emplace_back(FieldTitle(*this, int32_t(i), RecordOf(*field[i]).lostKeys.Keys()),
                              notices);
    }
    const QString file = fileName.isEmpty() ? QString() : fileName + QStringLiteral(": ");
    if (!absent.Sections().empty()) {
        QString explanation = AbsentKeysExplanation(*this, absent, fileName);
        if (!held.empty())
            explanation += QStringLiteral("\nAlso, ") + HeldJawsExplanation(held);
        ShowMessage(unreadable
                        ? QStringLiteral("Some values of this patient file are missing or not "
                                         "numbers.")
                        : QStringLiteral("Some lines of this patient file are missing."),
                    explanation, MessageIcon::Caution);
    } else if (!held.empty()) {
        ShowMessage(
            QStringLiteral("Some jaws of this patient file lie beyond their unit's limits."),
            file + HeldJawsExplanation(held), MessageIcon::Caution);
    }
    return true;
}
