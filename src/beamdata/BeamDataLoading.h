#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class MachineClass;

// The start-up load of the clinic's beam-data folder: every ".txt" or ".text" file of the
// folder tree (walked depth first, each folder's items sorted by name in byte order so units and
// beams come in the same order on every machine) is read as Mac Roman lines, digested with MD5,
// checked against the digest stored under its path inside the folder (asking before a changed
// file is loaded; a record that knows files by their names alone is read once without a
// question where it cannot tell one file from another, and replaced; a digest of the earlier
// form vouches for an unchanged file only once the record holding the file's digest of the line
// form has been written whole in its place) and handed by its "type" to the equivalent-square table
// reader, the dynamic-wedge table reader or the unit and beam readers. Once a record was read from
// the checksum file at start, a file that would load data and that the record holds no digest for
// is asked about too, as one not in the record. The record is written at the end of a load that
// changed it. A file is taken whole or not at all, and a file that cannot load is refused before
// any question: one whose values are out of range, or whose counted blocks (tables, profiles,
// lists) are cut short, is refused with a message that names the file and the keys and lines, and
// the rest of the folder still loads. So is a beam file whose last line does not end with a line
// break (it may have been cut inside its last number), a unit's file without a "beamName" line (a
// unit's file without a beam gives "beamName" with an empty value, and loads without a word) and a
// file that the record holds as beam data or that gives a "beamName" but has no "machineName". Such
// a file that the record holds as beam data, or whose only fault is the missing final line break,
// is said at every start; any other is said once and kept in the record as refused
// (kRefusedDigestForm), so it says nothing while it is unchanged and is asked about once
// changed. A text file without "machineName", "beamName" or a table's "type", an empty one or
// one of blank lines, and one the user may not read, that the record does not hold as beam data
// (a note, another system's resource file, a new empty text), is passed over in silence and
// never keeps a lost record open; one that the record holds as beam data is refused at every
// start, naming the cause. An item named as a text file that is no regular file, its links
// followed (a named pipe, a device), is never opened; a link to a folder is not followed; a link
// that leads nowhere is passed over unless it stands where the record holds a beam file or a
// unit's files. The load names all of these in one message at its end. Problems are reported
// through the message gateway; progress goes to the installed BeamDataProgress.

// Largest count a beam-data file may give for a list or table dimension.
constexpr int32_t kMaxBeamDataCount = 1000;

// Largest number of table cells, wedge factors or profile points that the counts of one file
// may ask for together (two counts multiplied, or the points of all profiles of an axis added
// up): room for a table of 1000 depths by 100 field sizes. Every cell costs a look-up and, in a
// depth-dose table, conversions that interpolate over the whole table, so one damaged file with
// larger products would keep the start-up busy for minutes.
constexpr int64_t kMaxBeamDataCells = 100000;
// The largest beam-data file that is read, in bytes (16 MiB): some ten times what tables of
// kMaxBeamDataCells cells take. Its lines are held one text each, so a larger file of short
// lines could take gigabytes before any count is checked.
constexpr qsizetype kMaxBeamDataFileBytes = qsizetype(16) << 20;

// Loads the whole beam-data folder into `machines` (units and beams are only appended).
void LoadBeamData(std::vector<std::shared_ptr<MachineClass>> &machines);

// The beam-data folder: the preference beamDataFolder when set, else "Vek Beam Data" beside the
// application. Whether it exists is not tested. Empty when no folder can be formed.
QString GetDataFolder();

// Walks `folder` recursively, handling every file with OpenBeamDataFile. `validate` is cleared
// when the user chooses "Skip file validation".
void ParseFolder(std::vector<std::shared_ptr<MachineClass>> &machines, const QString &folder,
                 bool &validate);

// Reads, checks and dispatches one file; items that are not ".txt"/".text" are skipped. One that
// is no regular file is not opened (outside a load of the folder it is refused with a message).
void OpenBeamDataFile(std::vector<std::shared_ptr<MachineClass>> &machines, const QString &filePath,
                      bool &validate);

// What OpenBeamDataFile does with the bytes of the file at `filePath` once they are read:
// decodes and digests them, runs the change check and hands them to their reader. `filePath`
// is the file's path inside the beam-data folder, folders joined by "/" (its name alone when
// the file is read outside a load of the folder); messages name the file by it and its digest
// is kept under it.
void ReadBeamDataBytes(std::vector<std::shared_ptr<MachineClass>> &machines, QByteArray bytes,
                       const QString &filePath, bool &validate);

// The raw lines of a file's bytes, split at CR LF, CR or LF, without the breaks; at least one
// line (an empty file gives one empty line).
QList<QByteArray> SplitRawLines(const QByteArray &bytes);

// The digest that the checksum file keeps of lines 0..gBufferNumLines of `rawLines`:
// kLineDigestForm, then the MD5 value of the lines that are not blank (nothing but white space
// once decoded from Mac Roman, or nothing), one LF between each two; 17 raw bytes held as Latin-1
// characters. Where a line ends is kept, so a line split inside a number or two lines joined
// change the digest, while CR LF, CR or LF and blank lines, which no reader sees, do not.
QString CalcChecksum(const QList<QByteArray> &rawLines);

// The earlier form of the digest, which records written by earlier versions hold: the MD5 value
// of lines 0..gBufferNumLines of `rawLines`, blank ones included, fed in order with nothing
// between them, so line breaks never entered it; 16 raw bytes held as Latin-1 characters.
QString CalcEarlierChecksum(const QList<QByteArray> &rawLines);

// The lines of a beam-data file's bytes that are not blank (nothing but white space, such as
// blanks and TABs, or nothing), each decoded from Mac Roman as DecodeMacRoman decodes the line of
// SplitRawLines, and in `digest` what CalcChecksum gives for all lines of the file (in
// `earlierDigest`, when given, what CalcEarlierChecksum gives). No reader asks for a keyword of
// blanks or for the empty keyword, so a blank line is never read; left out, a file padded with
// blank lines costs nothing per blank line. `lineNumbers` receives the number in the file (from
// 1) of each line returned, for messages that name a line; it is left empty when no line was left
// out.
QStringList BeamDataFileLines(const QByteArray &bytes, QString &digest,
                              std::vector<int32_t> &lineNumbers, QString *earlierDigest = nullptr);

// Problems that refuse a beam file before any record is built: counts outside 0..1000 or
// whose products exceed kMaxBeamDataCells, missing values the calculation divides by or scales
// with, values no physical beam has (isocentre, calibration SSD, depth and output, jaw limits,
// a cobalt source's half-life) and a cobalt calibration date that does not exist, lies after
// `today` or more than ten half-lives before it. Empty when the file is usable. Each problem
// names its key.
QStringList CheckBeamFile(const QStringList &lines, const QDate &today = QDate::currentDate());

// Problems that refuse an equivalent-square table file (a count missing or not a number, its
// counts outside 0..1000, or more than kMaxBeamDataCells cells).
QStringList CheckEqsqrTableFile(const QStringList &lines);

// Problems that refuse a dynamic-wedge table file before its reader runs: more than
// kMaxBeamDataCells cells (the reader checks each count itself).
QStringList CheckEDWTableFile(const QStringList &lines);

// Names that collide between units, or between beams of one unit (a name or an alternate name
// of one equal to a name or alternate name of another), one text per collision.
QStringList FindNameCollisions(const std::vector<std::shared_ptr<MachineClass>> &machines);

// The path of a unit or modifier picture named in the beam data, resolved only inside the
// beam-data folder's "(MachinePictures)" sub-folder; empty when the name leaves nothing usable.
QString GetMachinePicturePath(const QString &pictureName);
