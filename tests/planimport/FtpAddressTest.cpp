#include "planimport/FtpAddress.h"
#include "planimport/FtpListing.h"
#include "planimport/FtpStatusSink.h"
#include "support/PeakMemory.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct SegmentCase
{
    const char16_t *segment;
    const char *encoded; // nullptr: refused
};

TEST(FtpAddress, EncodesEachSegmentFromLatin1AndRefusesControlCharacters)
{
    const SegmentCase cases[] = {
        {u"..", ".."},
        {u"Institution_0", "Institution_0"},
        {u"plan.Trial", "plan.Trial"},
        {u"Mount 0", "Mount%200"},
        {u"?", "%3F"}, // a missing PatientPath reads "?", which must not start a query
        {u"a#b%c", "a%23b%25c"},
        {u"x;type=a", "x%3Btype%3Da"},
        {u"M\u00fcller", "M%FCller"}, // Latin-1 byte, not UTF-8
        {u"a/b", "a%2Fb"},            // a slash inside one segment stays inside it
        {u"", ""},
        {u"a\rb", nullptr},
        {u"a\nPASS x", nullptr},
        {u"a\u007fb", nullptr},
        {u"a\u0085b", nullptr},
        {u"\u20ac", nullptr}, // outside Latin-1
    };
    for (const SegmentCase &c : cases) {
        const auto got = EncodeFtpSegment(QString::fromUtf16(c.segment));
        if (!c.encoded) {
            EXPECT_FALSE(got.has_value()) << QString::fromUtf16(c.segment).toStdString();
        } else {
            ASSERT_TRUE(got.has_value()) << c.encoded;
            EXPECT_EQ(*got, QByteArray(c.encoded));
        }
    }
}

TEST(FtpAddress, BuildsFolderAndFileAddresses)
{
    QString error;
    const QString host = QStringLiteral("pinnacle:2121");
    EXPECT_EQ(BuildFtpUrl(host,
                          QStringLiteral("../../PrimaryPatientData/NewPatients/Institution_0/"),
                          QStringLiteral("Institution"), error)
                  .value_or("refused"),
              QByteArray("ftp://pinnacle:2121/../../PrimaryPatientData/NewPatients/Institution_0/"
                         "Institution"));
    EXPECT_EQ(
        BuildFtpUrl(host, QStringLiteral("/abs//Plan_1/"), QString(), error).value_or("refused"),
        QByteArray("ftp://pinnacle:2121/%2Fabs/Plan_1/"));
    EXPECT_EQ(BuildFtpUrl(host, QStringLiteral("P/Patient 7/"), QStringLiteral("plan.Trial"), error)
                  .value_or("refused"),
              QByteArray("ftp://pinnacle:2121/P/Patient%207/plan.Trial"));
    EXPECT_FALSE(BuildFtpUrl(host, QStringLiteral("P/x\r\nDELE y/"), QStringLiteral("f"), error));
    EXPECT_TRUE(error.contains(QStringLiteral("server folder")));
    EXPECT_FALSE(BuildFtpUrl(host, QStringLiteral("P/"), QStringLiteral("../f"), error));
}

TEST(FtpAddress, TakesOnlyAPlainHostAndPort)
{
    struct Case
    {
        const char *address;
        const char *host; // nullptr: refused
    } cases[] = {
        {"127.0.0.1:2121", "127.0.0.1:2121"},
        {"  pinnacle.clinic.example  ", "pinnacle.clinic.example"},
        {"[::1]:21", "[::1]:21"},
        {"", nullptr},
        {"   ", nullptr},
        {"user:pw@host", nullptr},
        {"host/path", nullptr},
        {"ftp://host", nullptr},
        {"host:0", nullptr},
        {"host:70000", nullptr},
    };
    for (const Case &c : cases) {
        QString error;
        const auto got = ParseFtpHost(QString::fromLatin1(c.address), error);
        if (!c.host) {
            EXPECT_FALSE(got.has_value()) << c.address;
            EXPECT_FALSE(error.isEmpty()) << c.address;
        } else {
            EXPECT_EQ(got.value_or(QStringLiteral("refused")), QString::fromLatin1(c.host));
        }
    }
}

TEST(FtpListing, KeepsLastComponentAndEveryNonEmptyLine)
{
    // The last line has no line end: it is still a file.
    const QByteArray listing =
        "drwxr-xr-x   2 owner    group        4096 Dec 14 10:00 Plan_1\r\n"
        "-rw-r--r--   1 owner    group         120 Dec 14 10:00 plan.Trial\r\n"
        "-rw-r--r--   1 owner    group           9 Dec 14 10:00 ../escape\n"
        "\r\n"
        "-rw-r--r--   1 owner    group           9 Jan  3  2025 a/b\r"
        "lrwxrwxrwx   1 owner    group           9 Dec 14 10:00 link -> plan.Trial\r\n"
        "drwxr-xr-x   2 owner    group        4096 Dec 14 10:00 ..\r\n"
        "12-14-26  10:00AM       <DIR>          Dos Folder\r\n"
        "12-14-26  10:00AM                 1234 plan name.PlanInfo\r\n"
        "total 12\r\n"
        "-rw-r--r--   1 owner    group           9 Dec 14 10:00 last file";
    const std::vector<FtpListEntry> entries = ParseDirList(listing);
    QStringList files, folders;
    for (const FtpListEntry &e : entries)
        (e.isFile ? files : folders) << e.name;
    EXPECT_EQ(files, (QStringList{"plan.Trial", "escape", "b", "plan name.PlanInfo", "last file"}));
    EXPECT_EQ(folders, (QStringList{"Plan_1", "Dos Folder"}));
}

// A line that is valid UTF-8 reads as UTF-8 (before, "Ä" read as "Ã" and a C1 control
// character, and the name was dropped); any other line as ISO Latin-1. Each name is then sent
// in the bytes it was listed with.
TEST(FtpListing, DecodesEachLineAsUtf8WhenItIsAndLatin1Otherwise)
{
    const QByteArray listing = "-rw-r--r--   1 owner group 9 Dec 14 10:00 \xc3\x84rger "
                               "\xc3\x96l \xc3\x9c \xc3\x9f.txt\r\n"
                               "-rw-r--r--   1 owner group 9 Dec 14 10:00 Gr\xf6\xdf"
                               "e.txt\r\n"
                               "drwxr-xr-x   2 owner group 4096 Dec 14 10:00 \xc3\xa9t\xc3\xa9\r\n";
    const std::vector<FtpListEntry> entries = ParseDirList(listing);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, QStringLiteral("\u00c4rger \u00d6l \u00dc \u00df.txt"));
    EXPECT_EQ(entries[1].name, QStringLiteral("Gr\u00f6\u00dfe.txt"));
    EXPECT_EQ(entries[2].name, QStringLiteral("\u00e9t\u00e9"));
    EXPECT_TRUE(entries[2].isDir);
    EXPECT_EQ(EncodeFtpSegment(entries[0].name).value_or("refused"),
              "%C3%84rger%20%C3%96l%20%C3%9C%20%C3%9F.txt");
    EXPECT_EQ(EncodeFtpSegment(entries[1].name).value_or("refused"), "Gr%F6%DFe.txt");
    EXPECT_EQ(EncodeFtpSegment(entries[2].name).value_or("refused"), "%C3%A9t%C3%A9");
}

TEST(FtpListing, NameWithControlCharacterIsNeitherKind)
{
    const FtpListEntry e =
        ParseDirListLine(QStringLiteral("-rw-r--r--   1 owner group 9 Dec 14 10:00 bad\x01name"));
    EXPECT_FALSE(e.isFile);
    EXPECT_FALSE(e.isDir);
}

TEST(FtpListing, ReadsEachLineFormAndRefusesOthers)
{
    struct Case
    {
        const char *line;
        const char *name; // empty: no usable name
        char kind;        // 'f' a file, 'd' a folder, 0 neither
    } const cases[] = {
        {"-rw-r--r--   1 owner group 9 Dec 14 10:00 plan.Trial", "plan.Trial", 'f'},
        {"-rw-r--r--   1 owner 9 Dec 14 10:00 no group", "no group", 'f'}, // group left out
        {"drwxr-xr-x+  2 owner group 4096 Jan  3  2025  Plan 1 ", "Plan 1", 'd'},
        {"-rw-r--r--@ 1 o g 9 Dec 14 10:00 a", "a", 'f'},
        {"-rw-r--r--x.extra 1 o g 9 Dec 14 10:00 b", "b", 'f'}, // more after the permissions
        {"-rw-r--r-- 1 o g 9 Dec 14 10:00\tc", "c", 'f'},       // a tab before the name
        {"lrwxrwxrwx 1 o g 9 Dec 14 10:00 link -> target", "link", 0},
        {"crw-r--r-- 1 o g 9 Dec 14 10:00 device", "device", 0},
        {"-rw-r--r-- 1 o g 9 Dec 14 10:00 ", "", 0},    // no name
        {"-rw-r--r-- 1 o g 9 Dec 14 10:00", "", 0},     // no blank after the time
        {"-rw-r--r 1 o g 9 Dec 14 10:00 short", "", 0}, // eight permission characters
        {" -rw-r--r-- 1 o g 9 Dec 14 10:00 lead", "", 0},
        {"-rw-r--r-- x o g 9 Dec 14 10:00 links", "", 0},
        {"-rw-r--r-- 1 o g 9 Dec x 10:00 day", "", 0},
        {"-rw-r--r-- 1 o g 9 Dec 14 10h00 time", "", 0},
        {"-rw-r--r-- 1 o g 9 Dec 14 10:00 one\n", "one", 'f'}, // a final line feed
        {"-rw-r--r-- 1 o g 9 Dec 14 10:00 \ntwo", "", 0},      // a line feed in the name
        {"12-14-26  10:00AM       <DIR>          Dos Folder", "Dos Folder", 'd'},
        {"12-14-2026  22:00  1234  dos file", "dos file", 'f'},
        {"12-14-26 10:00pm 1 x", "x", 'f'},
        {"12-14-26 10:00 <DIR>x y", "", 0},
        {"12-14-26 10:00 12a y", "", 0},
        {"12-14-202 10:00 1 y", "", 0},
        {"12-14-26 10:00 1 ", "", 0},
        {"total 12", "", 0},
        {"", "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const FtpListEntry e = ParseDirListLine(QString::fromLatin1(c.line));
        EXPECT_EQ(e.name, QString::fromLatin1(c.name));
        EXPECT_EQ(e.isDir, c.kind == 'd');
        EXPECT_EQ(e.isFile, c.kind == 'f');
    }
}

TEST(FtpListing, ALineIsBoundInLengthAndReadOnce)
{
    // A line of 8,192 characters is read; one more and it is no entry.
    const QString columns = QStringLiteral("-rw-r--r-- 1 o g 9 Dec 14 10:00 ");
    const QString longest = columns + QString(8192 - columns.size(), u'n');
    EXPECT_TRUE(ParseDirListLine(longest).isFile);
    EXPECT_EQ(ParseDirListLine(longest).name.size(), 8192 - columns.size());
    EXPECT_FALSE(ParseDirListLine(longest + u'n').isFile);

    // Lines that a backtracking reader takes quadratic time over: a run of mode characters, and
    // a mode followed by columns that never end in a name. Both are no entry.
    const QString dashes(64 * 1024, u'-');
    for (const QString &line :
         {QString(8000, u'-'), dashes, QString(1 << 20, u'-'),
          QStringLiteral("-rw-r--r-- ") + QStringLiteral("1 a ").repeated(2000)}) {
        const FtpListEntry e = ParseDirListLine(line);
        EXPECT_FALSE(e.isFile || e.isDir) << line.size();
    }
    // A listing of one megabyte-long line and a good line keeps the good one.
    const std::vector<FtpListEntry> entries =
        ParseDirList(dashes.toLatin1() + "\r\n-rw-r--r-- 1 o g 9 Dec 14 10:00 kept\r\n");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, QStringLiteral("kept"));
}

// A listing is held whole (up to the transfer's limit, FtpSession::kMaxFileBytes) and read line
// by line in place: 8 MiB of one-character lines take no more than the listing's size again,
// where a text per line took some thirty times it.
TEST(FtpListing, AListingOfShortLinesIsReadWithinItsOwnSize)
{
    const QByteArray listing = QByteArray("1\n").repeated(4 << 20);
    std::vector<FtpListEntry> entries;
    const qint64 peak = PeakMemoryGrowth([&] { entries = ParseDirList(listing); });
    ASSERT_GE(peak, 0) << "the peak memory cannot be measured";
    EXPECT_TRUE(entries.empty());
    EXPECT_LE(peak, listing.size()) << "a listing of " << listing.size() << " bytes took " << peak;
}

TEST(FtpStatusSink, FormatsByteCountsByRange)
{
    struct Case
    {
        int64_t bytes;
        const char *text;
    } cases[] = {
        {0, "0 bytes"},       {1024, "1024 bytes"}, // up to 1,024: bytes
        {1025, "1 KB"},                             // 1025 / 1024 = 1.001 -> 1
        {1048576, "1024 KB"},                       // 1,048,576 / 1024 = 1024, still KB
        {1048577, "1.0 MB"},                        // just above 1 MiB
        {1572864, "1.5 MB"},                        // 1.5 MiB exactly
        {1536 + 1, "2 KB"}, // 1537 / 1024 = 1.50098 -> 2 (half away from zero)
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatBytes(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

} // namespace
