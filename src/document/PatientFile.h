#pragma once

#include "platform/FileLimits.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

class PatientClass;

// The largest patient file that is read, in bytes (192 MiB, about 201 MB). The largest patient
// this program writes (16 fields, each with a block of 10,000 vertices and 256 dose points,
// every number at its widest text of 24 characters and every text 1,000 bytes long) takes
// about 165 MB; the limit leaves a fifth more. Reading needs about six times the file in
// memory, so a larger file, which cannot be one of ours, is refused before it is read rather
// than exhaust the memory.
inline constexpr int64_t kMaxPatientFileBytes = int64_t(192) * 1024 * 1024;
inline constexpr FileLimits kPatientFileLimits{"a patient file", kMaxPatientFileBytes, 0};

// Writes the patient to `path` safely: the whole text is written to a temporary file beside
// it and renamed over the old file only when every write succeeded. On failure a message
// names the file and the cause, the old file is left as it was and false is returned; the
// patient's fileName is not changed here (the save commands set it after success).
bool SavePatientFile(const PatientClass &patient, const QString &path);

// Reads the patient file at `path` (UTF-8, lines ended by CR, LF or CR LF) into a new patient
// that gets `index` and fileName `path`. Returns null when the file cannot be read or is
// refused (a file larger than kMaxPatientFileBytes is refused before it is read, and what is no
// regular file, a named pipe or a device, before it is opened); a message has then named the
// file and the cause. The caller puts the returned patient in place of the current one, so a
// refused file changes nothing. A file that lost lines opens as it is, with one caution naming
// them (PatientClass::Read).
std::shared_ptr<PatientClass> ReadPatientFile(const QString &path, int32_t index);

// What ReadPatientFile does with the file's bytes once they are read from `path`.
std::shared_ptr<PatientClass> ReadPatientBytes(const QByteArray &bytes, const QString &path,
                                               int32_t index);
