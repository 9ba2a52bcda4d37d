// The one reader of the staff and field-label list files: which lines are entries, and a file
// with the wrong first line refused before anything is handed over.

#include "database/ListStorage.h"
#include "platform/ScriptedAnswerer.h"

#include <QTextStream>
#include <gtest/gtest.h>

namespace {

struct EntriesCase
{
    const char *what;
    const char *text;
    bool accepted;
    QList<QStringList> entries;
};

} // namespace

TEST(ListEntries, OneEntryPerLineThatIsNeitherCommentNorBlank)
{
    const EntriesCase cases[] = {
        {"fields split at TABs, empty fields kept",
         "Vek Names\nLee\ttrue\t\tlee@x\nKim\n",
         true,
         {{"Lee", "true", "", "lee@x"}, {"Kim"}}},
        {"header in other letter case, CR LF line ends", "VEK NAMES\r\nLee\r\n", true, {{"Lee"}}},
        {"comments and blank lines are no entries",
         "Vek Names\n// staff\n\n   \n\t\nLee\n",
         true,
         {{"Lee"}}},
        {"a line with a leading blank is an entry", "Vek Names\n Lee\n", true, {{" Lee"}}},
        {"header alone", "Vek Names\n", true, {}},
        {"wrong header", "Names\nLee\n", false, {}},
        {"empty file", "", false, {}},
    };
    for (const EntriesCase &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedAnswerer::Scope answers;
        QString text = QString::fromUtf8(c.text);
        QTextStream stream(&text);
        QList<QStringList> entries;
        const bool accepted =
            ReadListEntries(stream, QStringLiteral("Vek Names"), QStringLiteral("Vek names"),
                            QStringLiteral("/lists/names.txt"),
                            [&](const QStringList &fields) { entries << fields; });
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(entries, c.entries);
        // A refused file beeps once and says which file and which first line it needed.
        EXPECT_EQ(answers->beeps, c.accepted ? 0 : 1);
        EXPECT_EQ(answers->Texts(),
                  c.accepted ? QStringList()
                             : QStringList{QStringLiteral(
                                   "The Vek names file appears to be damaged. The first line of "
                                   "\"/lists/names.txt\" is not \"Vek Names\"; the list was left "
                                   "as it was.")});
    }
}
