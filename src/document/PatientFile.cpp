#include "document/PatientFile.h"

#include "document/PatientClass.h"
#include "platform/AtomicFile.h"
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

std::shared_ptr<PatientClass> ReadPatientFile(const QString &path, int32_t index)
{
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
    if (!ReadWholeFile(path, bytes, &error)) {
        ShowMessage(QStringLiteral("The patient file could not be opened."),
                    path + QStringLiteral(": ") + error, MessageIcon::Stop);
        return nullptr;
    }
    return ReadPatientBytes(bytes, path, index);
}

std::shared_ptr<PatientClass> ReadPatientBytes(const QByteArray &bytes, const QString &path,
                                               int32_t index)
{
    auto patient = std::make_shared<PatientClass>();
    patient->index = index;
    patient->Init();
    if (!patient->Read(SplitLines(DecodeUtf8(bytes)), path))
        return nullptr;
    patient->fileName = path;
    return patient;
}
