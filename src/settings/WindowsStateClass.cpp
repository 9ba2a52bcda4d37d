/*
 * Keeps the saved top-left positions of the main and preview windows. It moves them between a
 * big-endian file record (Read, Write), the live windows reached through the installed
 * WindowsStateHost (Install, UpdateAll) and the main screen's available area (ValidateAll,
 * ValidateTopLeft). The host sits in a function-local static, and with none installed the window
 * operations change nothing. ValidateAll stores the screen edges that ValidateTopLeft then clamps
 * against.
 */
#include "settings/WindowsStateClass.h"

#include "core/PrefsClass.h"
#include "platform/BigEndianStream.h"
#include "platform/MessageGateway.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace {

const QString kHeader = QStringLiteral("Vek Window States");

// Lowest top (pixels) that keeps a window's title bar below the menu bar, and lowest left.
constexpr int32_t kMinTop = 46;
constexpr int32_t kMinLeft = 1;

std::shared_ptr<WindowsStateHost> &Host()
{
    static std::shared_ptr<WindowsStateHost> host;
    return host;
}

// Hands the cause of a damaged file to the caller when it asked for it, else says the damage.
void ReportDamaged(QString *problem, const QString &cause)
{
    if (problem) {
        *problem = cause;
        return;
    }
    Beep();
    ShowMessage(QString::fromLatin1(kWindowsStatesDamagedText));
}

// Screen arithmetic in 64 bits, then back into range: a stored position may be any Int32.
int32_t Clamp32(int64_t value)
{
    // Example: an available left of INT32_MAX plus a width of 10 would wrap in 32 bits; here it
    // stays INT32_MAX.
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace

MainScreenMetrics MeasureMainScreen()
{
    MainScreenMetrics metrics;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return metrics;
    const QRect full = screen->geometry();
    const QRect available = screen->availableGeometry();
    metrics.height = full.height();
    metrics.width = full.width();
    metrics.availHeight = available.height();
    metrics.availWidth = available.width();
    // The available area may start away from 0, for instance below a menu bar; ValidateAll adds
    // these offsets to the sizes to get the far edges.
    metrics.availTop = available.top();
    metrics.availLeft = available.left();
    return metrics;
}

void SetWindowsStateHost(std::shared_ptr<WindowsStateHost> host)
{
    Host() = std::move(host);
}

void WindowsStateClass::Init()
{
    // Same values as kMinTop and kMinLeft, so a fresh record already meets ValidateTopLeft's lower
    // bounds.
    VekWndwTop = 46;
    VekWndwLeft = 1;
    PreviewWndwTop = 46;
    PreviewWndwLeft = 1;
}

void WindowsStateClass::Install()
{
    if (!Host())
        return;
    StateWindow &main = Host()->MainWindow();
    main.SetTop(VekWndwTop);
    main.SetLeft(VekWndwLeft);
    StateWindow &preview = Host()->PreviewWindow();
    preview.SetTop(PreviewWndwTop);
    preview.SetLeft(PreviewWndwLeft);
}

bool WindowsStateClass::Read(BigEndianReader &stream, QString *problem)
{
    const QString header = stream.ReadPString();
    // A failed string read counts the same as a wrong header.
    if (!stream.Ok() || header.compare(kHeader, Qt::CaseInsensitive) != 0) {
        ReportDamaged(problem, QStringLiteral("it does not begin with \"") + kHeader + u'"');
        return false;
    }
    // Layout after the header: 8 Int32, then main top and left, 6 Int32, then preview top and
    // left, 6 Int32, then 8 flag bytes; only the four positions are used.
    stream.Skip(8 * 4);
    const int32_t mainTop = stream.ReadInt32();
    const int32_t mainLeft = stream.ReadInt32();
    stream.Skip(6 * 4);
    const int32_t previewTop = stream.ReadInt32();
    const int32_t previewLeft = stream.ReadInt32();
    stream.Skip(6 * 4);
    stream.Skip(8);
    // One Ok check covers all the reads; the values wait in locals, so a short record leaves the
    // stored positions unchanged.
    if (!stream.Ok()) {
        ReportDamaged(problem, QStringLiteral("it ends before the positions of both windows"));
        return false;
    }
    VekWndwTop = mainTop;
    VekWndwLeft = mainLeft;
    PreviewWndwTop = previewTop;
    PreviewWndwLeft = previewLeft;
    return true;
}

void WindowsStateClass::Write(BigEndianWriter &stream) const
{
    stream.WritePString(kHeader);
    // The running version fills the first of the eight leading Int32 that Read skips.
    stream.WriteInt32(PrefsClass::RunningVersionNumber());
    for (int i = 0; i < 7; ++i)
        stream.WriteInt32(0);
    stream.WriteInt32(VekWndwTop);
    stream.WriteInt32(VekWndwLeft);
    for (int i = 0; i < 6; ++i)
        stream.WriteInt32(0);
    stream.WriteInt32(PreviewWndwTop);
    stream.WriteInt32(PreviewWndwLeft);
    for (int i = 0; i < 6; ++i)
        stream.WriteInt32(0);
    // A fixed pattern of eight flags, matching the 8 bytes Read skips; none comes from this
    // record.
    for (bool flag : {true, true, true, true, true, false, false, false})
        stream.WriteFlag(flag);
}

void WindowsStateClass::UpdateAll()
{
    if (!Host())
        return;
    const StateWindow &main = Host()->MainWindow();
    VekWndwTop = main.Top();
    VekWndwLeft = main.Left();
    const StateWindow &preview = Host()->PreviewWindow();
    PreviewWndwTop = preview.Top();
    PreviewWndwLeft = preview.Left();
}

void WindowsStateClass::ValidateAll()
{
    if (!Host())
        return;
    const MainScreenMetrics screen = Host()->MainScreen();
    mainScreenHeight = screen.height;
    mainScreenWidth = screen.width;
    mainScreenAvailHeight = screen.availHeight;
    mainScreenAvailWidth = screen.availWidth;
    mainScreenAvailTop = screen.availTop;
    mainScreenAvailLeft = screen.availLeft;
    // Example: availLeft 0 and availWidth 1440 give a right edge of 1440.
    mainScreenRight = Clamp32(int64_t(mainScreenAvailLeft) + mainScreenAvailWidth);
    mainScreenBottom = Clamp32(int64_t(mainScreenAvailTop) + mainScreenAvailHeight);
    ValidateTopLeft(Host()->MainWindow(), VekWndwTop, VekWndwLeft);
    ValidateTopLeft(Host()->PreviewWindow(), PreviewWndwTop, PreviewWndwLeft);
}

void WindowsStateClass::ValidateTopLeft(const StateWindow &window, int32_t &top,
                                        int32_t &left) const
{
    // Example: right 1440 and width 800 give maxLeft 639, so left 900 becomes 639; a window wider
    // than the screen pins left at 1.
    int32_t maxLeft = Clamp32(int64_t(mainScreenRight) - window.Width() - 1);
    if (maxLeft < kMinLeft)
        maxLeft = kMinLeft;
    // With bottom 900 and height 400, maxTop is 499; a window taller than the area is held at 46.
    int32_t maxTop = Clamp32(int64_t(mainScreenBottom) - window.Height() - 1);
    if (maxTop < kMinTop)
        maxTop = kMinTop;
    // The maxima never fall below the minima, so top ends in [46, maxTop] and left in [1,
    // maxLeft].
    if (top < kMinTop)
        top = kMinTop;
    else if (top > maxTop)
        top = maxTop;
    if (left < kMinLeft)
        left = kMinLeft;
    else if (left > maxLeft)
        left = maxLeft;
}
