/*
 * Checks that Instance makes the progress window hidden, with its fixed title, size and bar
 * placement, an empty message, a hidden comment and a bar from 0 to 100, and returns that same
 * window when called again.
 */
#include "ui/kit/ProgressBarWndw.h"

#include <QLabel>
#include <QProgressBar>
#include <gtest/gtest.h>
#include <memory>

TEST(ProgressWindow, CreatedHiddenAndReused)
{
    // Made here, the window ends with the test.
    const std::unique_ptr<ProgressBarWndw> made(ProgressBarWndw::Instance());
    ProgressBarWndw *window = made.get();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Tarsel Progress");
    EXPECT_EQ(window->size(), QSize(340, 113));
    EXPECT_TRUE(window->Message()->text().isEmpty());
    EXPECT_FALSE(window->Comment()->isVisibleTo(window));
    EXPECT_EQ(window->ProgressBar1()->value(), 0);
    EXPECT_EQ(window->ProgressBar1()->maximum(), 100);
    EXPECT_EQ(window->ProgressBar1()->geometry(), QRect(70, 73, 200, 20));
    EXPECT_EQ(ProgressBarWndw::Instance(), window);
}
