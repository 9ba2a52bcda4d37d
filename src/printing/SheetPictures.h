#pragma once

// The clinic's pictures of its treatment units, trays and miscellaneous modifiers: image files
// in the "(MachinePictures)" folder of the beam-data folder, named by the beam-data files. Each
// draw opens the file again, so a picture replaced on disk shows at the next drawing (a print
// job draws each once: JobPictures below). A missing
// folder, file or unreadable picture draws nothing, silently.

#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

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
// The picture file names those two draw; empty when the field's tray (misc) has none.
QString TrayPictureName(const std::shared_ptr<SetupClass> &setup);
QString MiscPictureName(const std::shared_ptr<SetupClass> &setup);

// The pictures of one print job. A job's sheets show some pictures again and again: the unit's
// picture on every first page, a tray's picture on every sheet with that tray, a field diagram or
// set-up picture equal to one an earlier sheet drew. The job makes each once and draws the same
// image each time, so that a device that encodes every picture it is given (a PDF file) holds it
// once. A job keeps them only while it runs: a picture file replaced on disk shows in the next.
class JobPictures
{
public:
    // The picture `make` paints for `key` (a name for everything the picture depends on in a
    // job), painted the first time the job asks for it.
    QImage Made(const QString &key, const std::function<QImage()> &make);
    // `picture`, or the equal picture (size, format and every pixel) the job kept before.
    QImage Shared(const QImage &picture);
    // How many pictures Made painted, and how many distinct pictures Shared kept.
    int MadeCount() const { return int(m_made.size()); }
    int SharedCount() const { return int(m_shared.size()); }

private:
    QHash<QString, QImage> m_made;
    std::vector<QImage> m_shared; // a few a job: compared byte for byte
};
