#pragma once

#include <QString>
#include <cstdint>

// The program's one name: in every window title, menu item, message title and page footer
// that names the program.
inline const QString kProgramName = QStringLiteral("Tarsel");

// The version of this build, as CMake sets it: major, minor and bug-fix numbers and the
// release stage (0 development, 1 alpha, 2 beta, 3 final).
struct AppVersion
{
    int32_t major = 0;
    int32_t minor = 0;
    int32_t bugFix = 0;
    int32_t stageCode = 0;
};

AppVersion CurrentAppVersion();
