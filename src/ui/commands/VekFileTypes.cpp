/*
 * Describes the four document file types as FileType records held in one static set that is filled
 * on demand. The FileType helpers turn the semicolon-separated extension string into a list, a
 * file-dialog filter and a suffix test. Every accessor calls Init first, so the types exist
 * whatever order callers use. Init fills them only once, guarded by a flag.
 */
#include "ui/commands/VekFileTypes.h"

#include <QFileInfo>

namespace {

// One creator code for every Tarsel document.
const QString kCreator = QStringLiteral("TrsL");

// Holds the four types and the flag that says they have been filled.
struct Types
{
    FileType pTEXT;
    FileType pMLC;
    FileType pBLOCK;
    FileType pVek;
    bool created = false;
};

Types &TheTypes()
{
    static Types types;
    return types;
}

} // namespace

QStringList FileType::ExtensionList() const
{
    QStringList list;
    // Example: "blk; blok; block" splits into "blk", " blok" and " block", and trimming gives
    // "blk", "blok" and "block". SkipEmptyParts drops an empty part from ";;", and the isEmpty
    // check drops a part made only of spaces.
    for (const QString &part : extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString ext = part.trimmed();
        if (!ext.isEmpty())
            list << ext;
    }
    return list;
}

QString FileType::DialogFilter() const
{
    QStringList patterns;
    for (const QString &ext : ExtensionList())
        patterns << QStringLiteral("*.") + ext;
    // Example: the block type gives "text/block (*.blk *.blok *.block)".
    return name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QStringLiteral(")");
}

bool FileType::Matches(const QString &path) const
{
    // suffix() is the text after the last dot, so "plan.v1.BLK" gives "BLK", which matches "blk".
    // A name with no dot has an empty suffix and never matches.
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty())
        return false;
    for (const QString &ext : ExtensionList())
        if (suffix.compare(ext, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void VekFileTypes::Init()
{
    Types &t = TheTypes();
    // Every call after the first returns here, so the records are never built twice.
    if (t.created)
        return;
    t.pTEXT = {QStringLiteral("text/plain"), QStringLiteral("txt; text"), QStringLiteral("TEXT"),
               kCreator};
    t.pMLC = {QStringLiteral("text/mlc"), QStringLiteral("mlc"), QStringLiteral("TEXT"), kCreator};
    t.pBLOCK = {QStringLiteral("text/block"), QStringLiteral("blk; blok; block"),
                QStringLiteral("TEXT"), kCreator};
    t.pVek = {QStringLiteral("text/patient"), QStringLiteral("vek"), QStringLiteral("TEXT"),
              kCreator};
    t.created = true;
}

const FileType &VekFileTypes::MLC()
{
    Init();
    return TheTypes().pMLC;
}

const FileType &VekFileTypes::BLOCK()
{
    Init();
    return TheTypes().pBLOCK;
}

QList<FileType> VekFileTypes::All()
{
    Init();
    const Types &t = TheTypes();
    // Returns copies of the four records, in creation order.
    return {t.pTEXT, t.pMLC, t.pBLOCK, t.pVek};
}
