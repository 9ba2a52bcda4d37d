#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

class PatientClass;

// Writes the patient to `path` safely: the whole text is written to a temporary file beside
// it and renamed over the old file only when every write succeeded. On failure a message
// names the file and the cause, the old file is left as it was and false is returned; the
// patient's fileName is not changed here (the save commands set it after success).
bool SavePatientFile(const PatientClass &patient, const QString &path);

// Reads the patient file at `path` (UTF-8, lines ended by CR, LF or CR LF) into a new patient
// that gets `index` and fileName `path`. Returns null when the file cannot be read or is
// refused; a message has then named the file and the cause. The caller puts the returned
// patient in place of the current one, so a refused file changes nothing.
std::shared_ptr<PatientClass> ReadPatientFile(const QString &path, int32_t index);

// What ReadPatientFile does with the file's bytes once they are read from `path`.
std::shared_ptr<PatientClass> ReadPatientBytes(const QByteArray &bytes, const QString &path,
                                               int32_t index);
