/*
 * Packs the build-time version macros into an AppVersion value.
 */
#include "platform/AppVersion.h"

AppVersion CurrentAppVersion()
{
    return AppVersion{TARSEL_VERSION_MAJOR, TARSEL_VERSION_MINOR, TARSEL_VERSION_BUGFIX,
                      TARSEL_STAGE_CODE};
}
