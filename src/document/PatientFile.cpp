/*
 * Writes a patient as text through an atomic file write, and reads one back. ReadPatientFile
 * checks the size, reads the bytes under the patient file limits and decodes them as UTF-8, then
 * hands the lines to ReadPatientLines, which ReadPatientBytes shares. Each failure shows a Stop
 * message naming the path and returns false or null.
 */
#include "document/PatientFile.h"

#include "beamdata/KeyWordLines.h"
#include "document/PatientClass.h"
#include "platform/AtomicFile.h"
#include "platform/FileLimits.h"
#include "platform/MessageGateway.h"
#include "platform/TextDecoding.h"

#include <QFileInfo>
#include <QTextStream>

bool SavePatientFile(const PatientClass &patient, const QString &path)
{
    QString text;
    {
        QTextStream out(&text);
        patient.Save(out);
    }
    QString error;
    if (!WriteFileAtomically(path, text.toUtf8(), &error)) {
        ShowMessage(QStringLiteral("The patient file could not be saved."),
                    path + QStringLiteral(": ") + error, MessageIcon::Stop);
        return false;
    }
    return true;
}

namespace {

std::shared_ptr<PatientClass> ReadPatientLines(KeyWordText &lines, const QString &path,
                                               int32_t index)
{
    // The patient gets `index` and Init before Read, and gets its file name only once Read has
    // accepted the lines. A refused read drops the patient.
    auto patient = std::make_shared<PatientClass>();
    patient->index = index;
    patient->Init();
    if (!patient->Read(lines, path))
        return nullptr;
    patient->fileName = path;
    return patient;
}

} // namespace

std::shared_ptr<PatientClass> ReadPatientFile(const QString &path, int32_t index)
{
    // The size comes from the file's metadata, so a file of 300 MiB is refused with its byte count
    // and the 192 MiB limit without being read.
    const int64_t size = QFileInfo(path).size();
    if (size > kMaxPatientFileBytes) {
        ShowMessage(QStringLiteral("The patient file could not be opened."),
                    path + QStringLiteral(": the file holds %1 bytes; a patient file holds at most "
                                          "%2 bytes (%3 MiB).")
                               .arg(size)
                               .arg(kMaxPatientFileBytes)
                               .arg(kMaxPatientFileBytes / (1024 * 1024)),
                    MessageIcon::Stop);
        return nullptr;
    }
    QByteArray bytes;
    QString error;
    if (ReadFileWithin(path, kPatientFileLimits, bytes, error) != FileReadResult::kRead) {
        ShowMessage(QStringLiteral("The patient file could not be opened."),
                    path + QStringLiteral(": ") + error, MessageIcon::Stop);
        return nullptr;
    }
    // The bytes are let go before the lines are read: the decoded text is all the read needs.
    KeyWordText lines(DecodeUtf8(bytes));
    bytes = QByteArray();
    return ReadPatientLines(lines, path, index);
}

std::shared_ptr<PatientClass> ReadPatientBytes(const QByteArray &bytes, const QString &path,
                                               int32_t index)
{
    KeyWordText lines(DecodeUtf8(bytes));
    return ReadPatientLines(lines, path, index);
}
