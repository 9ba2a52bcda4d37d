#pragma once

#include <QString>
#include <cstdint>
#include <functional>

// The check for a newer version: a plain HTTP GET of "/Vek/VersionInfo.txt" on the update
// server, whose base address is a build setting. The file is one record of TAB-separated
// fields: 1 the newest version number (major * 100 + minor * 10 + bug-fix), 2 the download's
// file name, 3 its path on the server; fields after the third are ignored.

enum class VersionCheckStatus {
    Newer,      // the server names a version above the running one
    NotNewer,   // the server names the running version or an older one
    NoNetwork,  // the computer has no network connection; nothing was sent
    Failed,     // no answer: refused, unreachable, an HTTP error, or the time-out passed
    Unreadable, // an answer that is no version-info file (field 1 does not begin with a number)
};

struct VersionInfo
{
    VersionCheckStatus status = VersionCheckStatus::Failed;
    int32_t runningVersion = 0;
    int32_t newestVersion = 0; // field 1 read as a number; 0 unless the answer was readable
    QString field1;            // as received
    QString field2;
    QString field3;
};

// Fetches and reads the version-info file, waiting at most timeoutSeconds (0 or less means the
// default of 30 s) while the event loop runs. Only Newer and NotNewer come from an answer: a
// failed check never reads as up to date.
VersionInfo FetchVersionInfo(int32_t timeoutSeconds);

// The start-up check: fetches with the preferences' time-out and, when the server names a newer
// version, says so in a message. Without a network connection it says that it could not check;
// any other failure shows nothing.
void CheckForVersionUpdate();

// The base address the version-info file is fetched from: the build setting, unless replaced.
// Tests point it at a server of their own on 127.0.0.1; empty restores the build setting.
QString UpdateBaseUrl();
void SetUpdateBaseUrl(const QString &baseUrl);

// Whether the computer has a network connection. Replaceable for tests; null restores the
// default test (any interface that is up, running and not the loopback).
void SetNetworkAvailableTest(std::function<bool()> test);
