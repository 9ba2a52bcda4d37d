/*
 * Tests reading and writing the VekWindowsStates file in the sandbox's Preferences folder, the
 * clamping of window positions to the main screen, and the exchange of positions with host
 * windows. ExpectedFile builds the 122-byte file independently with ExpectedBytes, so a written
 * file can be compared whole. Loading takes positions into gWindowsStates. A damaged file beeps,
 * shows one message and is left for the next save to replace. Saving writes only over a file that
 * already exists. FakeWindow and FakeHost let ValidateAll, Install and UpdateAll run without real
 * windows.
 */
#include "settings/WindowsStatesFile.h"
#include "core/SettingsState.h"

#include "SettingsSandbox.h"
#include "platform/BigEndianStream.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The window-states file as the layout lists it.
QByteArray ExpectedFile(int32_t mainTop, int32_t mainLeft, int32_t previewTop, int32_t previewLeft,
                        const QByteArray &header = "Vek Window States")
{
    // The offsets are: header 0 to 17, version 18, main position 50, preview position 82, and
    // flags 114 to 121.
    ExpectedBytes e;
    e.PString(header);
    e.Int32(120); // Tarsel 1.2.0
    for (int i = 0; i < 7; ++i)
        e.Int32(0);
    e.Int32(mainTop);
    e.Int32(mainLeft);
    for (int i = 0; i < 6; ++i)
        e.Int32(0);
    e.Int32(previewTop);
    e.Int32(previewLeft);
    for (int i = 0; i < 6; ++i)
        e.Int32(0);
    for (bool f : {true, true, true, true, true, false, false, false})
        e.Flag(f);
    return e.bytes;
}

class WindowsStatesFile : public SettingsSandbox
{
};

TEST_F(WindowsStatesFile, FirstStartCreatesTheDefaultFile)
{
    gWindowsStates->VekWndwTop = 500;
    // With no file, loading returns false, puts the default top of 46 into the record in place of
    // 500, and writes the defaults as a new file.
    EXPECT_FALSE(LoadWindowsStates());
    const QByteArray bytes = ReadBytes("VekWindowsStates");
    // Header 1 + 17, version and 7 reserved 32, two positions 8, 6 reserved 24, two positions
    // 8, 6 reserved 24, 8 flags: 122 bytes.
    ASSERT_EQ(bytes.size(), 122);
    EXPECT_EQ(bytes.left(18), QByteArray("\x11Vek Window States"));
    EXPECT_EQ(bytes.mid(18, 4), QByteArray::fromHex("00000078"));
    // 0x2e is 46 and 1 is the default left, for the main window here and for the preview at 82.
    EXPECT_EQ(bytes.mid(50, 8), QByteArray::fromHex("0000002e00000001"));
    EXPECT_EQ(bytes.mid(82, 8), QByteArray::fromHex("0000002e00000001"));
    // Five flags are set and three are clear, one byte each.
    EXPECT_EQ(bytes.right(8), QByteArray::fromHex("0101010101000000"));
    EXPECT_EQ(bytes, ExpectedFile(46, 1, 46, 1));
    EXPECT_EQ(gWindowsStates->VekWndwTop, 46);
}

struct ReadCase
{
    const char *name;
    QByteArray file;
    // A damaged case expects the record to keep the values set before the read. The header is
    // accepted in any case, but one wrong letter marks the file damaged. The short file holds 88
    // bytes, so it contains the main position at 50 to 57 but stops inside the preview position at
    // 82. Even so, all four old values stay, so nothing is taken from a short file.
    bool damaged;
    int32_t mainTop, mainLeft, previewTop, previewLeft;
};

// The record holds 10, 20, 30, 40 before each read.
const ReadCase kReadCases[] = {
    {"WellFormed", ExpectedFile(100, 200, 300, 400), false, 100, 200, 300, 400},
    {"HeaderInOtherCase", ExpectedFile(101, 202, 303, 404, "VEK WINDOW states"), false, 101, 202,
     303, 404},
    {"DamagedHeader", ExpectedFile(100, 200, 300, 400, "Vek Window Statez"), true, 10, 20, 30, 40},
    {"ShortFile", ExpectedFile(100, 200, 300, 400).left(88), true, 10, 20, 30, 40},
    {"EmptyFile", QByteArray(), true, 10, 20, 30, 40},
};

class WindowsStatesFileRead : public WindowsStatesFile,
                              public ::testing::WithParamInterface<ReadCase>
{
};

TEST_P(WindowsStatesFileRead, FromTable)
{
    const ReadCase &c = GetParam();
    // The empty case still creates a file, of zero bytes.
    WriteBytes("VekWindowsStates", c.file);
    gWindowsStates->VekWndwTop = 10;
    gWindowsStates->VekWndwLeft = 20;
    gWindowsStates->PreviewWndwTop = 30;
    gWindowsStates->PreviewWndwLeft = 40;
    // An existing file counts as read, whatever it held.
    EXPECT_TRUE(LoadWindowsStates());
    EXPECT_EQ(gWindowsStates->VekWndwTop, c.mainTop);
    EXPECT_EQ(gWindowsStates->VekWndwLeft, c.mainLeft);
    EXPECT_EQ(gWindowsStates->PreviewWndwTop, c.previewTop);
    EXPECT_EQ(gWindowsStates->PreviewWndwLeft, c.previewLeft);
    if (c.damaged) {
        EXPECT_EQ(answers->beeps, 1);
        EXPECT_EQ(answers->Texts(),
                  QStringList{"The Vek Window States file appears to be damaged."});
        // The message names the file and says what becomes of the windows and of the file.
        const QString explanation = answers->messages.front().explanation;
        EXPECT_TRUE(explanation.startsWith(QDir::toNativeSeparators(PrefsPath("VekWindowsStates")) +
                                           QStringLiteral(": ")))
            << explanation.toStdString();
        EXPECT_TRUE(explanation.endsWith(
            QStringLiteral(". The windows keep their usual places. The file is replaced when the "
                           "places of the windows are next saved.")))
            << explanation.toStdString();
    } else {
        EXPECT_EQ(answers->beeps, 0);
        EXPECT_TRUE(answers->messages.empty());
    }
    // The file is left as it was until the next save.
    EXPECT_EQ(ReadBytes("VekWindowsStates"), c.file);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowsStatesFileRead, ::testing::ValuesIn(kReadCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(WindowsStatesFile, SaveReplacesAnExistingFileOnly)
{
    gWindowsStates->VekWndwTop = 120;
    gWindowsStates->VekWndwLeft = 130;
    gWindowsStates->PreviewWndwTop = 140;
    gWindowsStates->PreviewWndwLeft = 150;
    // With no file yet, saving creates none and returns false.
    EXPECT_FALSE(SaveWindowsStates());
    EXPECT_FALSE(QFileInfo::exists(PrefsPath("VekWindowsStates")));

    // Any existing file, even one that would not load, is overwritten whole.
    WriteBytes("VekWindowsStates", "damaged");
    EXPECT_TRUE(SaveWindowsStates());
    EXPECT_EQ(ReadBytes("VekWindowsStates"), ExpectedFile(120, 130, 140, 150));
}

TEST_F(WindowsStatesFile, NoPreferencesFolderDoesNothing)
{
    // The configuration folder is a plain file here, so neither call can reach the Preferences
    // folder: both return false, the record keeps 300, and nothing is reported.
    MakePreferencesFolderUnavailable();
    gWindowsStates->VekWndwTop = 300;
    EXPECT_FALSE(LoadWindowsStates());
    EXPECT_FALSE(SaveWindowsStates());
    EXPECT_EQ(gWindowsStates->VekWndwTop, 300);
    EXPECT_TRUE(answers->messages.empty());
}

// A window of a fixed size at a settable position.
class FakeWindow : public StateWindow
{
public:
    FakeWindow(int32_t w, int32_t h) : width(w), height(h) {}
    int32_t Left() const override { return left; }
    int32_t Top() const override { return top; }
    int32_t Width() const override { return width; }
    int32_t Height() const override { return height; }
    void SetLeft(int32_t value) override
    {
        left = value;
        moves.push_back('L');
    }
    void SetTop(int32_t value) override
    {
        top = value;
        moves.push_back('T');
    }
    // moves records each setter call in order, so a test can check that top is set before left.
    int32_t left = 0, top = 0, width, height;
    std::string moves;
};

struct ClampCase
{
    const char *name;
    // The fields follow the order of the table entries: the window size, then the requested top
    // and left, then the expected ones.
    int32_t width, height, top, left;
    int32_t expectedTop, expectedLeft;
};

// The available area is 1280 x 776 at (0, 24): right edge 1280, bottom edge 800. A window of
// 600 x 400 may then go to left 1280 - 600 - 1 = 679 and top 800 - 400 - 1 = 399.
const ClampCase kClampCases[] = {
    {"InsideStays", 600, 400, 100, 200, 100, 200},
    {"TopZeroBecomes46", 600, 400, 0, 200, 46, 200},
    {"LeftZeroOrBelowBecomes1", 600, 400, 100, -50, 100, 1},
    {"LeftPastRightEdgeStopsThere", 600, 400, 100, 5000, 100, 679},
    {"TopPastBottomEdgeStopsThere", 600, 400, 9000, 200, 399, 200},
    {"ExactLimitsStay", 600, 400, 399, 679, 399, 679},
    {"WiderThanTheAreaGetsLeft1", 1400, 400, 100, 300, 100, 1},
    {"TallerThanTheAreaGetsTop46", 600, 900, 300, 200, 46, 200},
    {"ExtremeValuesDoNotOverflow", 600, 400, INT32_MIN, INT32_MAX, 46, 679},
};

class WindowClamp : public ::testing::TestWithParam<ClampCase>
{
};

TEST_P(WindowClamp, FromTable)
{
    const ClampCase &c = GetParam();
    WindowsStateClass states;
    states.mainScreenRight = 1280;
    states.mainScreenBottom = 800;
    FakeWindow window(c.width, c.height);
    int32_t top = c.top;
    int32_t left = c.left;
    // The screen here has a right edge of 1280 and a bottom edge of 800. For a window wider than
    // the area, 1280 - 1400 - 1 = -121 lies below 1, so left becomes 1. For a window taller than
    // the area, 800 - 900 - 1 = -101 gives top 46. INT32_MIN and INT32_MAX clamp to 46 and 679
    // without wrapping.
    states.ValidateTopLeft(window, top, left);
    EXPECT_EQ(top, c.expectedTop);
    EXPECT_EQ(left, c.expectedLeft);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowClamp, ::testing::ValuesIn(kClampCases),
                         [](const auto &info) { return std::string(info.param.name); });

class FakeHost : public WindowsStateHost
{
public:
    StateWindow &MainWindow() override { return main; }
    StateWindow &PreviewWindow() override { return preview; }
    MainScreenMetrics MainScreen() override { return screen; }
    FakeWindow main{800, 600};
    FakeWindow preview{500, 700};
    // These values make the right edge 0 + 1440 and the bottom edge 24 + 876, as the test below
    // checks.
    MainScreenMetrics screen{900, 1440, 876, 1440, 24, 0};
};

TEST(WindowsStateClassHost, ValidateAllMeasuresAndClampsInstallMovesTopFirst)
{
    auto host = std::make_shared<FakeHost>();
    SetWindowsStateHost(host);
    WindowsStateClass states;
    states.VekWndwTop = 5000;
    states.VekWndwLeft = 5000;
    states.PreviewWndwTop = 10;
    states.PreviewWndwLeft = 0;
    // ValidateAll reads the screen from the host, then clamps the stored positions of both
    // windows.
    states.ValidateAll();
    // Right edge 0 + 1440, bottom edge 24 + 876 = 900.
    EXPECT_EQ(states.mainScreenRight, 1440);
    EXPECT_EQ(states.mainScreenBottom, 900);
    EXPECT_EQ(states.mainScreenHeight, 900);
    EXPECT_EQ(states.mainScreenAvailTop, 24);
    // Main 800 x 600: left 1440 - 800 - 1 = 639, top 900 - 600 - 1 = 299.
    EXPECT_EQ(states.VekWndwLeft, 639);
    EXPECT_EQ(states.VekWndwTop, 299);
    // Preview 500 x 700: top 10 is raised to 46, left 0 to 1.
    EXPECT_EQ(states.PreviewWndwTop, 46);
    EXPECT_EQ(states.PreviewWndwLeft, 1);

    states.Install();
    EXPECT_EQ(host->main.top, 299);
    EXPECT_EQ(host->main.left, 639);
    EXPECT_EQ(host->main.moves, "TL");
    EXPECT_EQ(host->preview.top, 46);

    host->main.top = 77;
    host->preview.left = 88;
    // UpdateAll copies positions back from the host windows into the record.
    states.UpdateAll();
    EXPECT_EQ(states.VekWndwTop, 77);
    EXPECT_EQ(states.PreviewWndwLeft, 88);
    // Clearing the host keeps later tests from using this one.
    SetWindowsStateHost(nullptr);
}

} // namespace
