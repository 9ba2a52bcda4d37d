// Progress of long work in the shared progress window, driven by a fake clock: hidden until the
// work has run 0.2 s, painted at most ten times a second, Stop seen, and the window given back as
// it was made.

#include "ui/kit/WorkProgress.h"
#include "support/PaintCounting.h"
#include "ui/kit/ProgressBarWndw.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A clock the test moves by hand (ms), installed for every WorkProgress of the test.
class WorkProgressTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WorkProgress::SetClock([this] { return now; });
    }
    void TearDown() override
    {
        WorkProgress::SetClock({});
        delete ProgressBarWndw::Existing();
    }

    static void ExpectWindowAsMade()
    {
        ProgressBarWndw *window = ProgressBarWndw::Instance();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->windowModality(), Qt::NonModal);
        EXPECT_TRUE(window->Message()->text().isEmpty());
        EXPECT_TRUE(window->Comment()->text().isEmpty());
        EXPECT_FALSE(window->Comment()->isVisibleTo(window));
        EXPECT_FALSE(window->StopBtn()->isVisibleTo(window));
        EXPECT_EQ(window->ProgressBar1()->value(), 0);
        EXPECT_EQ(window->ProgressBar1()->maximum(), 100);
    }

    qint64 now = 5000;
};

TEST_F(WorkProgressTest, HiddenUntilTheWorkHasRunAFifthOfASecond)
{
    ProgressBarWndw *window = ProgressBarWndw::Instance();
    const struct
    {
        qint64 at; // ms after the work began
        int row;
        bool shown;
    } cases[] = {
        {0, 0, false}, {120, 1, false}, {199, 2, false}, {200, 3, true}, {260, 4, true},
    };
    {
        WorkProgress progress(QStringLiteral("Calculating"), true, true);
        const qint64 start = now;
        // Modal from the start, so that once it shows no other window takes input.
        EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
        for (const auto &c : cases) {
            SCOPED_TRACE(c.at);
            now = start + c.at;
            EXPECT_TRUE(progress.Report(c.row, 9, QStringLiteral("row %1").arg(c.row + 1)));
            EXPECT_EQ(window->isVisible(), c.shown);
            EXPECT_EQ(progress.Shown(), c.shown);
        }
        // Shown at 200 ms with that step; the step at 260 ms waits for the next paint.
        EXPECT_EQ(window->Message()->text(), QStringLiteral("Calculating"));
        EXPECT_EQ(window->ProgressBar1()->maximum(), 9);
        EXPECT_EQ(window->ProgressBar1()->value(), 3);
        EXPECT_EQ(window->Comment()->text(), QStringLiteral("row 4"));
        EXPECT_TRUE(window->StopBtn()->isVisible());
    }
    ExpectWindowAsMade();
}

// A quick computation never shows the window and never paints it.
TEST_F(WorkProgressTest, QuickWorkNeverShowsOrPaints)
{
    ProgressBarWndw *window = ProgressBarWndw::Instance();
    painting::PaintCounter counter;
    window->installEventFilter(&counter);
    {
        WorkProgress progress(QStringLiteral("Calculating"), false, true);
        for (int row = 0; row < 100; ++row) {
            now += 1; // 100 rows in 0.1 s
            EXPECT_TRUE(progress.Report(row, 99));
        }
        EXPECT_FALSE(progress.Shown());
    }
    window->removeEventFilter(&counter);
    EXPECT_EQ(counter.paints, 0);
    ExpectWindowAsMade();
}

// 2000 steps of 0.5 ms: the window is up for the last 0.8 s and painted at most ten times a
// second (at 200 ms, then every 100 ms to 1000 ms: 9 times), not once per step.
TEST_F(WorkProgressTest, PaintsAtMostTenTimesASecond)
{
    ProgressBarWndw *window = ProgressBarWndw::Instance();
    painting::PaintCounter counter;
    window->installEventFilter(&counter);
    int lastShownValue = -1;
    {
        WorkProgress progress(QStringLiteral("Printing"), true, false);
        for (int step = 0; step <= 2000; ++step) {
            now += step % 2; // 0.5 ms a step on a clock of whole milliseconds
            progress.Report(step, 2000);
        }
        EXPECT_TRUE(progress.Shown());
        lastShownValue = window->ProgressBar1()->value();
    }
    window->removeEventFilter(&counter);
    EXPECT_GE(counter.paints, 1);
    EXPECT_LE(counter.paints, 9);
    // The bar shows the step reached at the last paint, at 1000 ms: the clock moves on odd
    // steps, so it reads 1000 ms from step 1999 on.
    EXPECT_EQ(lastShownValue, 1999);
    ExpectWindowAsMade();
}

// Stop, clicked while the work runs, is seen at the next report that lets events through, both
// before the window shows (a click made by the program) and after; the window is given back.
TEST_F(WorkProgressTest, StopIsSeenAndTheWindowIsGivenBack)
{
    for (const qint64 firstReportAt : {qint64(0), qint64(300)}) {
        SCOPED_TRACE(firstReportAt);
        {
            WorkProgress progress(QStringLiteral("Calculating"), false, true);
            QTimer::singleShot(0, [] { ProgressBarWndw::Instance()->StopBtn()->click(); });
            now += firstReportAt;
            EXPECT_FALSE(progress.Report(0, 10));
            EXPECT_TRUE(progress.StopRequested());
            EXPECT_FALSE(progress.Report(1, 10));
        }
        ExpectWindowAsMade();
    }
    // A later piece of work starts without the earlier Stop.
    WorkProgress progress(QStringLiteral("Calculating"), false, true);
    EXPECT_TRUE(progress.Report(0, 10));
    EXPECT_FALSE(progress.StopRequested());
}

} // namespace
