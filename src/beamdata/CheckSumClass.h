#pragma once

#include "platform/FileLimits.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// What the checksum file can hold: an entry per file of the beam-data folder, which holds some
// hundreds (a file per beam of each unit, and its tables); 8 192 entries are ten times the
// largest. An entry is a path and a digest of at most 255 bytes, each after its length byte:
// 512 bytes, so 4 MiB and the count; 5 MiB leaves room.
inline constexpr int32_t kMaxCheckSumEntries = 8192;
inline constexpr FileLimits kCheckSumFileLimits{"a checksum file", qint64(5) << 20, 0};

// The form byte that begins a digest of a beam-data file's lines: the MD5 value of the lines that
// are not blank, one LF between each two. A digest without it, 16 bytes long, is the earlier
// form, which earlier versions of the program wrote: the MD5 value of all lines run together, so
// a line split inside a number or two lines joined kept it. A digest of either form is stored the
// same way, its length byte saying which it is (17 bytes or 16), so a record holds both while an
// update replaces the one by the other. An earlier version still reads the file: it finds each
// digest of the new form unlike its own and asks before loading that file.
inline constexpr char kLineDigestForm = '\x02';

// The form byte of the digest kept for a text file of the beam-data folder that was refused, not
// loaded (a note that lists keys as beam files do, a new file with a value out of range), then
// the MD5 value of its lines as in the line form. It vouches for nothing: it only lets the load
// pass over that file in silence while it is unchanged; any change is asked about as a file
// the record does not hold. An earlier version finds it unlike its own digest and asks.
inline constexpr char kRefusedDigestForm = '\x03';

// The MD5 digests of the beam-data files as they were when each file was last accepted, kept
// between runs in the file "VekChecksums" in the user's Preferences folder. The beam-data load
// compares every file with its stored digest and asks before loading a changed one, and, once a
// record was read at start, before loading a file that the record does not hold.
//
// A digest is held as a text of 17 characters, each the Latin-1 character of one raw byte:
// kLineDigestForm, then the 16 bytes of the MD5 value (not hexadecimal), so it goes to and from
// the file byte for byte. A record written by an earlier version holds 16-character digests of
// the earlier form, which the load accepts for an unchanged file once and replaces.
class CheckSumClass
{
public:
    // Each file's path inside the beam-data folder ("Unit 2/Photon 6 MV.txt", folders joined by
    // "/"), in the order in which they were first recorded. Two paths that differ only in letter
    // case share one entry. Clinics keep many units whose files share names, so a file is known
    // by its path; a record written before paths were kept holds file names alone, which the
    // beam-data load reads once and replaces.
    std::vector<QString> fileNames;
    // The digest of fileNames[i], at the same index.
    std::vector<QString> checkSums;
    // Number of entries; every method that reads or changes the lists keeps it equal to their
    // length.
    int32_t numFiles = 0;
    // Set when the stored digests cannot vouch for a file they do not list: a checksum file
    // existed but could not be read or was refused, or there is no Preferences folder to keep
    // one in, or no checksum file can be created in it. A beam-data file without a digest may
    // then be a changed file rather than a new one, and the beam-data load asks before loading
    // it. The marker file beside the checksum file (LostMarkerPath) holds the loss until a
    // complete record replaces the checksum file (EndLoss), so no ending of a run (a crash, a
    // killed process, a quit after "Don't load") lets a changed file load unasked at the next
    // start. Init clears it.
    bool digestsLost = false;
    // Set when Load read the record from the checksum file: it then holds every beam-data file
    // accepted at earlier starts, and a file without a digest in it is new to it (or lost from
    // it by damage that cannot be told from a new file), so the beam-data load asks before
    // loading such a file. Clear at the first start, when there is no checksum file yet and
    // every file loads without a question. Init clears it.
    bool readFromFile = false;
    // Why the digests were lost, a clause for the change question ("the checksum file that held
    // its digest was damaged"); empty unless digestsLost.
    QString lossCause;
    // The same for the record as a whole, for the message that a new checksum file was begun
    // ("the checksum file was damaged"); empty unless digestsLost.
    QString recordLossCause;

    // Records `checkSum` for `fileName`: replaces the digest of the entry whose name equals it
    // without regard to letter case (keeping the name as first recorded), or appends a new
    // entry.
    void UpdateList(const QString &fileName, const QString &checkSum);
    // Removes the entry whose name equals `fileName` without regard to letter case, if any.
    void Remove(const QString &fileName);
    // Empties the record.
    void Init();
    // The digest stored for `fileName` (letter case ignored); empty when it is not listed.
    QString GetCheckSum(const QString &fileName);
    // Writes the record to the checksum file as a whole: a temporary file renamed over the old
    // one, so the file is never left half-written and holds nothing beyond the last entry.
    // False when there is no Preferences folder or the write failed (a message names the
    // file). When there was no checksum file yet, one that cannot be created is taken as a
    // Preferences folder that cannot keep it: the digests are lost for this run (digestsLost,
    // so every beam-data file is asked about), a message says so once, naming the folder, and
    // no later save tries again or says more. An existing checksum file that cannot be written
    // over is said once as well, naming the file and the system's cause: the files accepted in
    // this run stay unrecorded and are asked about again at the next start, and no later save
    // of this run tries again or says more. Entries whose names are too long to be stored
    // are named in a message. While the digests are lost and no marker holds that (it could
    // not be written), the refused file is the only trace of the loss: nothing is written over
    // it and the answer is false; where there is no file, a new record is begun. A link in the
    // file's place is written through only to the record this run read (AcceptAsOwnFile).
    bool Save();
    // Replaces the record with the checksum file's contents. False when the file does not exist
    // or cannot be read, leaving the record as it was. A missing file is a first start only with
    // `firstStart` (the data folder is new at this start); otherwise the record was lost (the
    // Preferences folder was removed to reset the settings): digestsLost is set and the marker
    // written, as for a damaged file, so every beam-data file is asked about. a file whose count is
    // negative or whose counted entries do not fill it exactly (too few bytes for them, or bytes
    // left after them) is refused with a message naming the file, and the record is left as it was.
    // An existing file that is not read sets digestsLost and writes the marker (the message says so
    // when it cannot be written); a marker left by an earlier run sets digestsLost too (a link at
    // the marker's name is none: Tarsel never writes it through a link). Without a
    // Preferences folder it sets digestsLost and a message names the folder and says that changed
    // beam-data files cannot be detected. An entry whose name is not UTF-8 text is left out and
    // named in a message; the others load, and its file is asked about as one the record does
    // not hold. A file that is read sets readFromFile. A checksum file that is refused (damaged,
    // unreadable) and stands behind a link, or is no file at all, is never written: the message
    // that names it says so, and this run goes on as without a place to keep a digest (every
    // beam-data file is asked about, and nothing more is said at a save). A link that leads
    // nowhere is taken as no file; the save then finds it no place for one.
    bool Load(bool firstStart = true);
    // Whether the record can be written at the end of this run's load: there is a place for it
    // and the record's bytes can be written beside it (tried once a run, into a temporary file
    // that is then removed). A Preferences folder that the save would find read-only, or a disk
    // without room for the record, answers false.
    bool CanKeepRecord();
    // Called before the first question of a load: when the record cannot be written, says so
    // now, once, so that the reason for the questions comes before them, and no save of this
    // run says it again.
    void SayIfRecordCannotBeKept();
    // Ends a loss once a load of the beam data has vouched for every file (each beam file it
    // found was read and recorded): writes the record over the checksum file, whole, and only then
    // removes the marker, so that an ending at any moment leaves the marker or a complete record.
    // False, with the loss kept, when either fails.
    bool EndLoss();

    // Path of the checksum file in the user's Preferences folder; empty when there is none.
    static QString FilePath();
    // Path of the marker file beside the checksum file that says the digests were lost; empty
    // when there is no Preferences folder. Its presence is what counts; the text in it is for
    // whoever finds it.
    static QString LostMarkerPath();
    // The file's bytes for this record: big-endian count, then per entry a length byte and the
    // name's UTF-8 bytes, a length byte and the digest's raw bytes. A name longer than 255
    // bytes cannot be described by its length byte: its entry is left out (not cut, which would
    // store another name) and the name is added to `leftOut`.
    QByteArray Serialize(QStringList *leftOut = nullptr);
    // Parses `bytes` into a fresh record; false (and `problem` set) when the bytes are not
    // exactly a whole checksum file: the count's entries and nothing after them. An entry whose
    // name bytes are not UTF-8 is skipped and described in `refused`, so every name read is the
    // name that was written.
    static bool Parse(const QByteArray &bytes, CheckSumClass &result, QString &problem,
                      QStringList *refused = nullptr);

private:
    // Writes the record to the checksum file, whatever the loss.
    bool Write();
    // A write that was to create the checksum file failed with `error`: sets digestsLost and
    // noPlaceForDigests, and a message names the folder, the system's cause and that changed
    // beam-data files cannot be detected.
    void LoseForWantOfAFile(const QString &error);
    // Sets digestsLost with `cause` (and recordLossCause) and writes the marker; empty when it was
    // written, else a sentence for the message that reports the loss.
    QString RecordLoss(const QString &cause, const QString &recordCause);

    // Set when the checksum file could not be created: this run has no place to keep a digest,
    // as without a Preferences folder. No write is tried again, so the failure said at start is
    // not said again at a later save (the load's end, Quit). Init clears it.
    bool noPlaceForDigests = false;
    // Set when the checksum file could not be written over: said once, and no write is tried
    // again in this run, so a read-only Preferences folder is not said again at every save.
    // Init clears it.
    bool writeRefused = false;
    // What CanKeepRecord found: 0 not tried yet, 1 the record can be written, -1 it cannot (with
    // `keepError` the system's reason). Init clears it.
    int keepable = 0;
    QString keepError;
    // The names last said to be too long to store, so that the writes of one run say them once.
    // Init clears it.
    QStringList leftOutSaid;
    // Says that the checksum file could not be written (`error`) and that the files accepted in
    // this run stay unrecorded; sets writeRefused.
    void SayNotWritten(const QString &error);
    // A checksum file that was refused and that stands behind a link, or is no file: sets
    // noPlaceForDigests and answers the sentence that the refusal's message ends with; empty
    // for a regular file, which a complete record may replace.
    QString KeepRefusedPlace(const QString &path);
};
