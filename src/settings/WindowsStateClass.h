#pragma once

#include <cstdint>
#include <memory>

class BigEndianReader;
class BigEndianWriter;
class QString;

// The first line of the message about a damaged window-states file.
inline constexpr const char *kWindowsStatesDamagedText =
    "The Vek Window States file appears to be damaged.";

// A window whose position the window-states record keeps: its position and size in screen
// pixels. The main window and the print preview implement it.
class StateWindow
{
public:
    virtual ~StateWindow() = default;
    virtual int32_t Left() const = 0;
    virtual int32_t Top() const = 0;
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    virtual void SetLeft(int32_t left) = 0;
    virtual void SetTop(int32_t top) = 0;
};

// The main screen (the one with the menu bar), pixels: full size and the available area
// (the screen less the menu bar and the dock).
struct MainScreenMetrics
{
    int32_t height = 0;
    int32_t width = 0;
    int32_t availHeight = 0;
    int32_t availWidth = 0;
    int32_t availTop = 0;
    int32_t availLeft = 0;
};

// The main screen as the windowing system reports it; all zero without a screen.
MainScreenMetrics MeasureMainScreen();

// What the window-states record moves and measures. The window layer installs it; each call
// may create the window it answers for.
class WindowsStateHost
{
public:
    virtual ~WindowsStateHost() = default;
    virtual StateWindow &MainWindow() = 0;
    virtual StateWindow &PreviewWindow() = 0;
    virtual MainScreenMetrics MainScreen() = 0;
};

// Replaces the host; null removes it, and then Install, UpdateAll and ValidateAll do nothing.
void SetWindowsStateHost(std::shared_ptr<WindowsStateHost> host);

// Saved positions (screen pixels) of the main and print-preview windows, and the last
// measured main screen they are clamped to. Window sizes are not kept.
class WindowsStateClass
{
public:
    int32_t VekWndwLeft = 0;
    int32_t VekWndwTop = 0;
    int32_t mainScreenAvailHeight = 0;
    int32_t mainScreenAvailLeft = 0;
    int32_t mainScreenAvailTop = 0;
    int32_t mainScreenAvailWidth = 0;
    int32_t mainScreenBottom = 0;
    int32_t mainScreenHeight = 0;
    int32_t mainScreenRight = 0;
    int32_t mainScreenWidth = 0;
    int32_t PreviewWndwLeft = 0;
    int32_t PreviewWndwTop = 0;

    virtual ~WindowsStateClass() = default;

    // Both windows just below the menu bar at the left edge; the screen fields stay as they are.
    virtual void Init();
    // Moves the main and preview windows to the stored positions (top before left).
    virtual void Install();
    // Reads the window-states file's layout at the stream's position. A header other than
    // "Vek Window States" (letter case not counted) reads nothing more; a record cut short is
    // damaged the same way. In both cases the record keeps its values; true only when the
    // positions were read. With `problem` the cause of the damage goes there, for the caller's
    // message, which names the file; without it, Read beeps and shows kWindowsStatesDamagedText.
    virtual bool Read(BigEndianReader &stream, QString *problem = nullptr);
    // Writes the 122-byte window-states layout at the stream's position.
    virtual void Write(BigEndianWriter &stream) const;
    // Takes the current positions of the main and preview windows.
    virtual void UpdateAll();
    // Measures the main screen and clamps both stored positions onto its available area.
    virtual void ValidateAll();
    // Clamps top and left (pixels) so that window, at its current size, lies on the main
    // screen's available area as last measured: top at least 46, left at least 1.
    virtual void ValidateTopLeft(const StateWindow &window, int32_t &top, int32_t &left) const;
};
