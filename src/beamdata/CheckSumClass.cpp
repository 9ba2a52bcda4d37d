#include "beamdata/CheckSumClass.h"

#include "platform/AtomicFile.h"
#include "platform/BigEndianStream.h"
#include "platform/Locations.h"
#include "platform/MessageGateway.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kCheckSumFileName = QStringLiteral("VekChecksums");

// The smallest entry: an empty name and an empty digest, two length bytes.
constexpr qsizetype kSmallestEntryBytes = 2;

// Reads one length-prefixed run of raw bytes.
QByteArray ReadCountedBytes(BigEndianReader &reader, const QByteArray &bytes)
{
    const qsizetype start = reader.Position();
    reader.Skip(1);
    if (!reader.Ok())
        return QByteArray();
    const qsizetype length = uchar(bytes[start]);
    reader.Skip(length);
    if (!reader.Ok())
        return QByteArray();
    return bytes.mid(start + 1, length);
}

} // namespace

void CheckSumClass::UpdateList(const QString &fileName, const QString &checkSum)
{
    numFiles = int32_t(fileNames.size());
    for (size_t i = 0; i < fileNames.size(); ++i) {
        if (fileNames[i].compare(fileName, Qt::CaseInsensitive) == 0) {
            checkSums[i] = checkSum;
            return;
        }
    }
    fileNames.push_back(fileName);
    checkSums.push_back(checkSum);
    numFiles = int32_t(fileNames.size());
}

void CheckSumClass::Init()
{
    fileNames.clear();
    checkSums.clear();
    numFiles = 0;
}

QString CheckSumClass::GetCheckSum(const QString &fileName)
{
    numFiles = int32_t(fileNames.size());
    for (size_t i = 0; i < fileNames.size(); ++i) {
        if (fileNames[i].compare(fileName, Qt::CaseInsensitive) == 0)
            return checkSums[i];
    }
    return QString();
}

QString CheckSumClass::FilePath()
{
    const QString folder = PreferencesFolder();
    if (folder.isEmpty())
        return QString();
    return QDir(folder).filePath(kCheckSumFileName);
}

QByteArray CheckSumClass::Serialize()
{
    numFiles = int32_t(fileNames.size());
    BigEndianWriter writer;
    writer.WriteInt32(numFiles);
    for (size_t i = 0; i < fileNames.size(); ++i) {
        // A name longer than 255 bytes is cut at a character boundary; such a file then simply
        // has no stored digest at the next start and loads without a question.
        writer.WritePString(fileNames[i]);
        const QByteArray digest = checkSums[i].toLatin1().left(255);
        writer.WriteBytes(QByteArray(1, char(uchar(digest.size()))));
        writer.WriteBytes(digest);
    }
    return writer.Bytes();
}

bool CheckSumClass::Parse(const QByteArray &bytes, CheckSumClass &result, QString &problem)
{
    result.Init();
    BigEndianReader reader(bytes);
    const int32_t count = reader.ReadInt32();
    if (!reader.Ok()) {
        problem = QStringLiteral("the file is shorter than its count");
        return false;
    }
    // The count sizes the lists, so it must be one the file's bytes can actually hold.
    const qsizetype room = (bytes.size() - 4) / kSmallestEntryBytes;
    if (count > room) {
        problem = QStringLiteral("the count %1 is larger than the file can hold").arg(count);
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        const QByteArray name = ReadCountedBytes(reader, bytes);
        const QByteArray digest = ReadCountedBytes(reader, bytes);
        if (!reader.Ok()) {
            problem = QStringLiteral("entry %1 of %2 runs past the end of the file")
                          .arg(i + 1)
                          .arg(count);
            result.Init();
            return false;
        }
        result.fileNames.push_back(QString::fromUtf8(name));
        result.checkSums.push_back(QString::fromLatin1(digest));
    }
    result.numFiles = int32_t(result.fileNames.size());
    return true;
}

bool CheckSumClass::Save()
{
    const QString path = FilePath();
    if (path.isEmpty())
        return false;
    QString error;
    if (!WriteFileAtomically(path, Serialize(), &error)) {
        Beep();
        ShowMessage(QStringLiteral("Module1 CheckSumClass.Save: could not write ") + path, error,
                    MessageIcon::Caution);
        return false;
    }
    return true;
}

bool CheckSumClass::Load()
{
    const QString path = FilePath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    QByteArray bytes;
    if (!ReadWholeFile(path, bytes))
        return false;
    CheckSumClass fresh;
    QString problem;
    if (!Parse(bytes, fresh, problem)) {
        Beep();
        ShowMessage(
            QStringLiteral("Module1 CheckSumClass.Load: ") + path + QStringLiteral(" is damaged"),
            QStringLiteral("numFiles: ") + problem + QStringLiteral("."), MessageIcon::Caution);
        return false;
    }
    fileNames = std::move(fresh.fileNames);
    checkSums = std::move(fresh.checkSums);
    numFiles = int32_t(fileNames.size());
    return true;
}
