#pragma once

#include <QImage>
#include <QString>
#include <memory>

// The program's own pictures, read from the resources folder at first use and handed out from
// then on as the same cached object. Each accessor answers null while its picture is not
// available (folder or file missing, or not a readable picture), without a message, and tries
// the file again at the next call; a picture once loaded is never read again.

// The resources folder: "Resources" in the folder beside the application.
QString ResourcesFolder();

// Backdrop of the launch and about windows, 500 x 225 pixels ("VekBkg500x225.png").
std::shared_ptr<QImage> VekBkg500x225();
// Backdrop of the main window's MU result display, 172 x 56 pixels ("VekResultBkg172x56.png").
std::shared_ptr<QImage> VekResultBkg172x56();
// Logo in the footer of every printed calculation sheet, 32 x 32 pixels ("VekLogo32x32.png").
std::shared_ptr<QImage> VekLogo32x32();

// Forgets every cached picture, so the next use reads the files again (tests).
void ForgetPictures();
