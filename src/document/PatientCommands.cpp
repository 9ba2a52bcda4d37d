#include "document/PatientCommands.h"

#include "core/PatientState.h"
#include "document/CurrentSelection.h"
#include "document/FieldRecord.h"
#include "document/LostKeys.h"
#include "document/LostValuesRead.h"
#include "document/PatientClass.h"
#include "document/PatientFile.h"
#include "document/PatientFolder.h"
#include "document/SetupClass.h"
#include "platform/Locations.h"
#include "platform/MessageGateway.h"
#include "platform/QuotedInput.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

std::shared_ptr<PatientClass> CurrentPatient()
{
    if (gPatientIndex < 0 || size_t(gPatientIndex) >= gPatients.size())
        return nullptr;
    return gPatients[size_t(gPatientIndex)];
}

void RefreshSetup()
{
    if (!gSetup)
        gSetup = std::make_shared<SetupClass>();
    *gSetup = SetupClass();
    GetCurrentSetup(gPatientIndex, -1, *gSetup);
}

// The current patient's file as it was on disk when this program last read or wrote it, so a
// save can tell whether something else (another program, another Tarsel of another user) has
// changed the file since.
struct FileStamp
{
    QString path;
    qint64 size = -1;
    QDateTime modified;
};

FileStamp &CurrentFileStamp()
{
    static FileStamp stamp;
    return stamp;
}

FileStamp StampOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {path, -1, QDateTime()};
    return {path, info.size(), info.lastModified()};
}

// True when the file at `path` is no longer the one this program last read or wrote there: a
// different size or time, or a file where there was none. Unknown files count as unchanged.
bool ChangedOnDisk(const QString &path)
{
    const FileStamp &known = CurrentFileStamp();
    if (known.path != path)
        return false;
    const FileStamp now = StampOf(path);
    if (now.size < 0)
        return false; // gone: writing it again loses nothing
    return now.size != known.size || now.modified != known.modified;
}

// One line per field with a result that reads values its file did not give: "Field #1 (AP):
// calcDepth, physDepth"; empty when none does. A lost value no result reads (the cone of a
// photon field) is left out of the file as it came, and asks nothing.
QStringList LostValueLines(const PatientClass &patient)
{
    QStringList lines;
    for (size_t i = 0; i < patient.field.size(); ++i) {
        if (!patient.field[i])
            continue;
        const FieldRecord &field = RecordOf(*patient.field[i]);
        const LostKeys read = LostKeysOfResults(field);
        if (read.IsEmpty())
            continue;
        QString title = QStringLiteral("Field #%1").arg(i + 1);
        if (!field.fieldLabel.isEmpty() && !field.lostKeys.Contains(u"fieldName"))
            title += QStringLiteral(" (%1)").arg(QuoteInput(field.fieldLabel));
        lines << title + QStringLiteral(": ") + read.Text();
    }
    return lines;
}

// The answers of the lost-values question, default first, and the sentence that says what the
// default does.
struct LostValuesAnswers
{
    QString keep;
    QString write;
    QString keepSays;
};

LostValuesAnswers AnswersBefore(PendingCommand command)
{
    switch (command) {
    case PendingCommand::New:
        return {QStringLiteral("Cancel New"), QStringLiteral("Save Anyway and New"),
                QStringLiteral("Cancel New saves nothing and keeps this patient open as it is, "
                               "with its changes unsaved.")};
    case PendingCommand::Open:
        return {QStringLiteral("Cancel Open"), QStringLiteral("Save Anyway and Open"),
                QStringLiteral("Cancel Open saves nothing and keeps this patient open as it is, "
                               "with its changes unsaved.")};
    case PendingCommand::Quit:
        return {QStringLiteral("Cancel Quit"), QStringLiteral("Save Anyway and Quit"),
                QStringLiteral("Cancel Quit saves nothing and keeps Tarsel open with this patient "
                               "as it is, its changes unsaved.")};
    case PendingCommand::None:
        break;
    }
    return {QStringLiteral("Don't Save"), QStringLiteral("Save Anyway"), QString()};
}

// Before a patient with results that read values its file did not give is written: one Enter
// must not turn a lost depth into a stored 0, so the default answer writes nothing (and stops
// the command the save was for). True when the user chose to write all the same, or there is
// nothing to ask.
bool MayWriteLostValues(const PatientClass &patient, PendingCommand command)
{
    const QStringList lines = LostValueLines(patient);
    if (lines.isEmpty())
        return true;
    const LostValuesAnswers answers = AnswersBefore(command);
    QString explanation =
        QStringLiteral("These values were missing from the file this patient was opened from "
                       "and were read as 0 (a text as \"0\", a switch as off); nobody has set "
                       "them since. Saving leaves their lines out of the file, as they came, "
                       "so the file opens with them missing again; the fields' results stay "
                       "invalid until each value is set. Set each value, or clear its field, "
                       "before you save.");
    if (!answers.keepSays.isEmpty())
        explanation += QLatin1Char(' ') + answers.keepSays;
    const int answer =
        AskQuestion(QStringLiteral("Save ") + QuoteInput(patient.name) +
                        QStringLiteral(" with values its patient file did not give?"),
                    explanation + QLatin1Char('\n') + lines.join(QLatin1Char('\n')),
                    {answers.keep, answers.write}, 0, 0);
    return answer == 1;
}

bool SaveTo(PatientClass &patient, const QString &path)
{
    if (!SavePatientFile(patient, path))
        return false;
    patient.fileName = path;
    gPatientFileDirty = false;
    CurrentFileStamp() = StampOf(path);
    return true;
}

} // namespace

bool SettleUnsavedChanges(PendingCommand command)
{
    if (!gPatientFileDirty)
        return true;
    const auto patient = CurrentPatient();
    const int answer = AskQuestion(
        QStringLiteral("Save changes to ") + (patient ? patient->name : QString()) +
            QStringLiteral("?"),
        QString(), {QStringLiteral("Save"), QStringLiteral("Don't Save"), QStringLiteral("Cancel")},
        0, 2);
    if (answer == 1)
        return true;
    if (answer == 0)
        return SaveCurrentPatient(command);
    return false;
}

bool SaveCurrentPatient(PendingCommand command)
{
    const auto patient = CurrentPatient();
    if (!patient)
        return false;
    const QString path = patient->fileName;
    // A patient that has no file yet is the only one asked for a name.
    if (path.isEmpty())
        return SaveCurrentPatientAs(command);
    if (!MayWriteLostValues(*patient, command))
        return false;
    // The file lacks the lines of the lost values, which the patient now holds as 0: writing
    // them is a change, even when nothing else changed.
    const bool holdsLostValues = !LostValueLines(*patient).isEmpty();
    if (ChangedOnDisk(path)) {
        const int answer = AskQuestion(
            QStringLiteral("The file \"") + QDir::toNativeSeparators(path) +
                QStringLiteral("\" was changed by another program since you opened it."),
            QStringLiteral("Replace overwrites those changes with this patient as you see it; "
                           "Save As keeps that file and saves this patient under another name."),
            {QStringLiteral("Replace"), QStringLiteral("Save As..."), QStringLiteral("Cancel")}, 1,
            2);
        if (answer == 1)
            return SaveCurrentPatientAs();
        if (answer != 0)
            return false;
    } else if (!gPatientFileDirty && !holdsLostValues && QFileInfo(path).isFile()) {
        // Nothing changed since the file was read or written: the file already holds it, and
        // the user who asked to save is told so rather than left wondering.
        ShowMessage(path + QStringLiteral(" is up to date."));
        return true;
    }
    if (!SaveTo(*patient, path))
        return false;
    ShowMessage(path + QStringLiteral(" updated."));
    return true;
}

bool SaveCurrentPatientAs(PendingCommand command)
{
    const auto patient = CurrentPatient();
    if (!patient || !MayWriteLostValues(*patient, command))
        return false;
    FileDialogRequest request;
    request.title = QStringLiteral("Save as...");
    request.prompt = QStringLiteral("Save patient as...");
    const QString folder = GetPatientFolder();
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        request.folder = folder;
    request.fileName = patient->name + QStringLiteral(".vek");
    request.filters = {QStringLiteral("TEXT (*.vek)")};
    const QString path = Messages().ChooseSaveFile(request);
    if (path.isEmpty())
        return false;
    return SaveTo(*patient, path);
}

void NewCurrentPatient()
{
    const auto patient = CurrentPatient();
    if (!patient)
        return;
    patient->Init();
    RefreshSetup();
    // Nobody has changed the new patient yet: leaving it loses nothing, so nothing is asked
    // until its first change.
    gPatientFileDirty = false;
}

bool OpenPatientPath(const QString &path)
{
    if (!CurrentPatient() || path.isEmpty())
        return false;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Stamped before the read: a change made while reading makes the next save ask.
    const FileStamp stamp = StampOf(absolute);
    auto opened = ReadPatientFile(path, gPatientIndex);
    if (!opened)
        return false;
    opened->fileName = absolute;
    gPatients[size_t(gPatientIndex)] = opened;
    RefreshSetup();
    gPatientFileDirty = false;
    CurrentFileStamp() = stamp;
    return true;
}

bool OpenPatientWithDialog()
{
    if (!CurrentPatient())
        return false;
    FileDialogRequest request;
    request.title = QStringLiteral("Select an Vek patient file");
    request.prompt = QStringLiteral("Open a patient file...");
    const QString folder = GetPatientFolder();
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        request.folder = folder;
    request.filters = {QStringLiteral("Vek Files (*.txt *.vek)")};
    const QString path = Messages().ChooseOpenFile(request);
    if (path.isEmpty())
        return false;
    return OpenPatientPath(path);
}

bool OpenPatientByName(const QString &name)
{
    const QString folder = GetPatientFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // The name comes from a folder listing; only its last component is used.
    const QString path = ResolveInsideFolder(folder, name);
    if (path.isEmpty())
        return false;
    return OpenPatientPath(path);
}
