#pragma once

// How a planning-server request becomes an FTP address: the host comes only from the
// preference the user set, and every folder or file name (some of which come from files the
// server sent) is percent-encoded one segment at a time, so a name can never add a host, a
// query or a command to the request.

#include <QByteArray>
#include <QString>
#include <optional>

// "host" or "host:port" (an IPv6 host in brackets) as the preference `pinnacleAddress` holds
// it, trimmed, or nothing with `error` set when it is empty or not a plain host and port.
std::optional<QString> ParseFtpHost(const QString &address, QString &error);

// One folder or file name as URL bytes: ISO Latin-1 (UTF-8 for a name the last listing gave in
// UTF-8, ListedInUtf8), every byte other than the unreserved
// letters, digits and "-._~" percent-encoded ("." and ".." stay as they are). Nothing when the
// name holds a control character (C0, DEL or C1) or a character outside Latin-1.
std::optional<QByteArray> EncodeFtpSegment(const QString &segment);

// "ftp://host/" + the encoded segments of `folder` + the encoded `fileName`; the address ends
// in "/" when `fileName` is empty (a folder listing). A folder that starts with "/" is absolute
// ("%2F" first); otherwise it starts at the account's log-in folder. Empty segments ("a//b")
// are dropped. Nothing, with `error` naming the offending name, when a segment is refused.
std::optional<QByteArray> BuildFtpUrl(const QString &host, const QString &folder,
                                      const QString &fileName, QString &error);
