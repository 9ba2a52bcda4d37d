/*
 * Draws the pictures of a set-up's treatment unit and of its field's tray and miscellaneous
 * modifiers from the data folder's pictures folder, scaled into a port, and keeps a print job's
 * pictures so each is painted and kept once. The tray and misc paths share one helper: a member
 * pointer picks the field's name, a lookup function turns it into an index into the beam's
 * modifiers, and that modifier's picture name goes to DrawNamedPicture. The image a draw returns,
 * null when nothing was drawn, is stored back on the beam or the modifier. JobPictures' Made
 * caches by key and Shared merges equal images.
 */
#include "printing/SheetPictures.h"

#include "beamdata/BeamDataLoading.h"
#include "beamdata/BeamDataLookups.h"
#include "core/BeamClass.h"
#include "core/ModifierClass.h"
#include "document/FieldClass.h"
#include "document/SetupClass.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <cstring>

namespace {

// The picture of the beam's modifier at `index`; empty name when there is none.
QString ModifierPictureName(const std::shared_ptr<BeamClass> &beam, int32_t index)
{
    // The beam must be non-null here; the index is checked against the modifier list, and a null
    // entry also gives the empty name.
    if (index < 0 || size_t(index) >= beam->modifiers.size() || !beam->modifiers[size_t(index)])
        return QString();
    return beam->modifiers[size_t(index)]->pictureName;
}

using ModifierLookUp = int32_t (*)(const std::shared_ptr<BeamClass> &, const QString &);

// The index of the modifier the field's `name` selects; -1 for none.
int32_t ModifierIndex(const std::shared_ptr<SetupClass> &setup, const QString FieldClass::*name,
                      ModifierLookUp lookUp)
{
    if (!setup || !setup->pBeam || !setup->pField)
        return -1;
    // The member pointer picks the tray or misc name of the field, so one function serves both
    // lookups.
    return lookUp(setup->pBeam, (*setup->pField).*name);
}

void DrawModifierPicture(QPainter &g, const QSize &port, const std::shared_ptr<SetupClass> &setup,
                         const QString FieldClass::*name, ModifierLookUp lookUp)
{
    const int32_t index = ModifierIndex(setup, name, lookUp);
    if (index < 0)
        return;
    const QString pictureName = ModifierPictureName(setup->pBeam, index);
    // The modifier keeps the image the draw returned, which is null when the file could not be
    // drawn.
    if (!pictureName.isEmpty())
        setup->pBeam->modifiers[size_t(index)]->modifierPicture =
            DrawNamedPicture(g, port, pictureName);
}

} // namespace

QImage DrawNamedPicture(QPainter &g, const QSize &port, const QString &name)
{
    const QString dataFolder = GetDataFolder();
    if (dataFolder.isEmpty() || !QFileInfo(dataFolder).isDir())
        return QImage();
    const QDir pictures(QDir(dataFolder).filePath(QStringLiteral("(MachinePictures)")));
    if (!QFileInfo(pictures.path()).isDir())
        return QImage();
    // A name from a data file never leaves its own folder.
    const QString fileName = QFileInfo(name).fileName();
    // A name ending in a separator has an empty last component; it and the dot names would point
    // at the folder itself or its parent, so they draw nothing.
    if (fileName.isEmpty() || fileName == QStringLiteral("..") || fileName == QStringLiteral("."))
        return QImage();
    const QImage picture(pictures.filePath(fileName));
    if (picture.isNull())
        return QImage();
    const int pw = picture.width(), ph = picture.height();
    // The ratio is width over height; a side below one pixel takes 1, so the divisions below never
    // divide by zero.
    const double ratio = pw >= 1 && ph >= 1 ? double(pw) / double(ph) : 1.0;
    const int W = port.width(), H = port.height();
    int width = 0, height = 0;
    // For example, a 400 x 200 picture in a 300 x 300 port has ratio 2, so it is drawn 300 x 150
    // at y = 75. A 200 x 400 picture is drawn 150 x 300 at x = 75. A side longer than the port is
    // not shrunk; it starts at 0.
    if (ph <= pw) {
        width = W;
        height = int(W / ratio);
    } else {
        height = H;
        width = int(ratio * H);
    }
    const int x = width < W ? (W - width) / 2 : 0;
    const int y = height < H ? (H - height) / 2 : 0;
    // The source rectangle is the whole picture, so drawImage scales all of it into the target.
    g.drawImage(QRect(x, y, width, height), picture, QRect(0, 0, pw, ph));
    return picture;
}

void DrawMachinePicture(QPainter &g, const QSize &port, const std::shared_ptr<SetupClass> &setup)
{
    if (!setup || !setup->pBeam || setup->pBeam->machinePictureName.isEmpty())
        return;
    // The beam keeps the image returned, which is null when the file could not be drawn.
    setup->pBeam->machinePicture = DrawNamedPicture(g, port, setup->pBeam->machinePictureName);
}

void DrawTrayPicture(QPainter &g, const QSize &port, const std::shared_ptr<SetupClass> &setup)
{
    DrawModifierPicture(g, port, setup, &FieldClass::trayName, &GetTrayIndex);
}

void DrawMiscPicture(QPainter &g, const QSize &port, const std::shared_ptr<SetupClass> &setup)
{
    DrawModifierPicture(g, port, setup, &FieldClass::miscName, &GetMiscIndex);
}

QString TrayPictureName(const std::shared_ptr<SetupClass> &setup)
{
    const int32_t index = ModifierIndex(setup, &FieldClass::trayName, &GetTrayIndex);
    return index < 0 ? QString() : ModifierPictureName(setup->pBeam, index);
}

QString MiscPictureName(const std::shared_ptr<SetupClass> &setup)
{
    const int32_t index = ModifierIndex(setup, &FieldClass::miscName, &GetMiscIndex);
    return index < 0 ? QString() : ModifierPictureName(setup->pBeam, index);
}

QImage JobPictures::Made(const QString &key, const std::function<QImage()> &make)
{
    // The first call for a key runs make and keeps its result, even a null image; later calls
    // return the kept image and never call make again.
    if (const auto found = m_made.constFind(key); found != m_made.constEnd())
        return *found;
    const QImage picture = make();
    m_made.insert(key, picture);
    return picture;
}

namespace {

// Whether two pictures draw the same: size, format, scale and every pixel. Pictures of 32 bits a
// pixel made here have no padding, so equal bytes are equal pixels (a difference in padding only
// keeps two equal pictures apart, which costs a second copy, never a wrong one).
bool SamePicture(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.format() != b.format() ||
        a.devicePixelRatio() != b.devicePixelRatio())
        return false;
    // The byte comparison is used only for two 32-bit pictures with equal line lengths; every
    // other pair falls back to QImage's own comparison.
    if (a.depth() == 32 && a.bytesPerLine() == b.bytesPerLine())
        return std::memcmp(a.constBits(), b.constBits(), size_t(a.sizeInBytes())) == 0;
    return a == b;
}

} // namespace

QImage JobPictures::Shared(const QImage &picture)
{
    // A null picture is returned as it is and never kept.
    if (picture.isNull())
        return picture;
    // This is a linear search; the first kept picture that matches is returned, so every sheet
    // draws that one image.
    for (const QImage &kept : m_shared)
        if (SamePicture(kept, picture))
            return kept;
    m_shared.push_back(picture);
    return picture;
}
