#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <vector>

// The look-ups the patient file's value readers (PatientFileValues.h) make while a log lives: how
// many found their key, and which keys were absent, by section. The patient reader holds one over
// the whole file, so a file that lost lines (a hand edit, a copy cut short, a damaged disk block)
// is told from a whole one: every key a reader asks for is one the writer writes into every file,
// given the counts the file holds. Logs nest; only the innermost one records. Files are read one at
// a time, on the program's one thread.
class AbsentKeyLog
{
public:
    // Keys named per section; a section that lost more keys counts them only, so a file that
    // lost thousands of lines costs no more than one that lost a few.
    static constexpr int32_t kNamedPerSection = 12;
    // The absent keys of one section of the file.
    struct Section
    {
        int32_t field = -1; // the field's position ("Field3." is 3); -1 for the patient section
        int64_t absent = 0; // keys not found
        QStringList named;  // the first kNamedPerSection of them, without the field's prefix
        QStringList kept;   // every one of them that the log's filter keeps, without the prefix
        // Of the named, those whose line was there but held no number the key can take: the
        // key, a blank and the line's text quoted ("SSD \"1OO\"").
        QStringList unreadable;
    };

    // A key's test for the sections' kept lists (the key without its field's prefix).
    using KeyFilter = bool (*)(QStringView key);

    // Without a filter no section keeps a key.
    explicit AbsentKeyLog(KeyFilter filter = nullptr);
    ~AbsentKeyLog();
    AbsentKeyLog(const AbsentKeyLog &) = delete;
    AbsentKeyLog &operator=(const AbsentKeyLog &) = delete;

    // The number of look-ups that found their key.
    int64_t FoundCount() const { return found; }
    // The sections with an absent key, in the order their first absent key was asked for.
    const std::vector<Section> &Sections() const { return sections; }

    // Records a look-up of `key` in the innermost live log; nothing when none lives.
    static void Record(QStringView key, bool wasFound);
    // Records a look-up of `key` whose line holds `text`, which is no value the key can take (no
    // number where the key needs one): the key is absent as if its line were missing, and the
    // section names the text.
    static void RecordUnreadable(QStringView key, QStringView text);

private:
    // The section of the absent key, which is named in it.
    Section &AddAbsent(QStringView key);

    KeyFilter keep;
    int64_t found = 0;
    std::vector<Section> sections;
    AbsentKeyLog *outer;
};
