#pragma once

#include <QString>
#include <QStringList>

// A kind of document file: its name, its file-name extensions (without the dot) and its Mac
// type and creator codes, which only serve where a file system keeps them.
struct FileType
{
    QString name;       // "text/block"
    QString extensions; // "blk; blok; block"
    QString macType;    // four characters
    QString macCreator; // four characters

    // The extensions as a list: "blk", "blok", "block".
    QStringList ExtensionList() const;
    // The filter a file dialog takes: "text/block (*.blk *.blok *.block)".
    QString DialogFilter() const;
    // True when the file's extension (letter case not counted) is one of this type's.
    bool Matches(const QString &path) const;
};

// The four document file types, created once when the program starts.
namespace VekFileTypes {
// Creates the four types (plain text, MLC leaf files, block files, patient files); running it
// again changes nothing.
void Init();
// MLC leaf files, "mlc".
const FileType &MLC();
// Block files, "blk; blok; block".
const FileType &BLOCK();
// Every type, in creation order: plain text, MLC, block, patient.
QList<FileType> All();
} // namespace VekFileTypes
