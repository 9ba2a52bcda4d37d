#pragma once

// The clinic's pictures of its treatment units, trays and miscellaneous modifiers: image files
// in the "(MachinePictures)" folder of the beam-data folder, named by the beam-data files. Each
// draw opens the file again, so a picture replaced on disk shows at the next drawing. A missing
// folder, file or unreadable picture draws nothing, silently.

#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

class QPainter;
class SetupClass;

// Draws the picture file `name` (its last path component only, resolved inside the pictures
// folder) into the port of size `port` (pixels), scaled by its longer side and centred: a
// landscape picture spans the port's width, a portrait one its height. Returns the picture, null
// when none was drawn.
QImage DrawNamedPicture(QPainter &g, const QSize &port, const QString &name);

// The unit picture of the set-up's beam.
void DrawMachinePicture(QPainter &g, const QSize &port, const std::shared_ptr<SetupClass> &setup);
// The picture of the modifier the field's tray (misc) name selects (exact name, GetTrayIndex
// and GetMiscIndex).
void DrawTrayPicture(QPainter &g, const QSize &port, const std::shared_ptr<SetupClass> &setup);
void DrawMiscPicture(QPainter &g, const QSize &port, const std::shared_ptr<SetupClass> &setup);
