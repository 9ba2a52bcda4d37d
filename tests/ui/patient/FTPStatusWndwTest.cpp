/*
 * Checks the FTP status log window against the showFTPStatus preference: while it is off the
 * window stays hidden and ignores appended lines, and once on it shows once, counts each line in
 * gFTPMessageCount and trims the oldest when the count passes 300. The fixture deletes the
 * existing window after each test, and the test also checks that the text area follows a resize.
 */
#include "PatientWndwTestSupport.h"
#include "core/ImportState.h"
#include "core/SettingsState.h"

#include "ui/kit/TextArea.h"
#include "ui/pinnacle/FTPStatusWndw.h"

using namespace patienttest;

namespace {

class FTPStatusWndwTest : public PatientWndwTest
{
protected:
    void TearDown() override
    {
        // The window is deleted here so that its shown state and its text do not reach the next
        // test that calls Instance.
        delete FTPStatusWndw::Existing();
        PatientWndwTest::TearDown();
    }
};

TEST_F(FTPStatusWndwTest, KeepsThreeHundredLinesWhileThePreferenceIsOn)
{
    // With the preference off, an appended line leaves both the text area and the counter
    // untouched.
    gPrefs->showFTPStatus = false;
    gFTPMessageCount = 0;
    FTPStatusWndw *log = FTPStatusWndw::Instance();
    EXPECT_FALSE(log->isVisible());
    EXPECT_FALSE(log->ShowConditional());
    log->AppendMessageLine(QStringLiteral("ignored"));
    EXPECT_EQ(log->msg()->Text(), QString());
    EXPECT_EQ(gFTPMessageCount, 0);

    gPrefs->showFTPStatus = true;
    EXPECT_TRUE(log->ShowConditional());
    // The first show places the window at (20, 50).
    EXPECT_EQ(log->pos(), QPoint(20, 50));
    EXPECT_FALSE(log->ShowConditional()); // already shown
    for (int i = 1; i <= 300; ++i)
        log->AppendMessageLine(QStringLiteral("line %1").arg(i));
    EXPECT_EQ(gFTPMessageCount, 300);
    EXPECT_TRUE(log->msg()->Text().startsWith(QStringLiteral("line 1\n")));
    // The 301st counted line first drops lines 1 to 30: 271 lines remain.
    log->AppendMessageLine(QStringLiteral("line 301"));
    EXPECT_EQ(gFTPMessageCount, 271);
    const QStringList lines = log->msg()->Text().split(u'\n');
    EXPECT_EQ(lines.size(), 271);
    EXPECT_EQ(lines.first(), QStringLiteral("line 31"));
    EXPECT_EQ(lines.last(), QStringLiteral("line 301"));

    log->resize(300, 200);
    // The text area keeps a 20-pixel margin on every side: 300 − 2 × 20 = 260 wide and 200 − 2 ×
    // 20 = 160 high.
    EXPECT_EQ(log->msg()->geometry(), QRect(20, 20, 260, 160));
}

} // namespace
