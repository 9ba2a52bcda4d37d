/*
 * Loads the program's pictures from the Resources folder beside the application at first use, and
 * keeps each one in a shared image until ForgetPictures drops it.
 */
#include "ui/kit/Pictures.h"

#include "platform/Locations.h"

#include <QDir>
#include <QFileInfo>

namespace {

struct CachedPicture
{
    const char *fileName;
    std::shared_ptr<QImage> picture;
};

CachedPicture gBackdrop{"VekBkg500x225.png", nullptr};
CachedPicture gResultBackdrop{"VekResultBkg172x56.png", nullptr};
CachedPicture gLogo{"VekLogo32x32.png", nullptr};

// A failed read leaves the cache empty, so the next call tries the file again; a folder that is
// unknown or missing is refused before any read is tried.
std::shared_ptr<QImage> Get(CachedPicture &cache)
{
    if (cache.picture)
        return cache.picture;
    const QString folder = ResourcesFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return nullptr;
    QImage image(QDir(folder).filePath(QString::fromLatin1(cache.fileName)));
    if (!image.isNull())
        cache.picture = std::make_shared<QImage>(std::move(image));
    return cache.picture;
}

} // namespace

QString ResourcesFolder()
{
    const QString beside = BesideApplicationFolder();
    if (beside.isEmpty())
        return QString();
    // Without a folder beside the application there is no resources folder, and an empty text is
    // returned.
    return QDir(beside).filePath(QStringLiteral("Resources"));
}

std::shared_ptr<QImage> VekBkg500x225()
{
    return Get(gBackdrop);
}

std::shared_ptr<QImage> VekResultBkg172x56()
{
    return Get(gResultBackdrop);
}

std::shared_ptr<QImage> VekLogo32x32()
{
    return Get(gLogo);
}

void ForgetPictures()
{
    for (CachedPicture *cache : {&gBackdrop, &gResultBackdrop, &gLogo})
        cache->picture.reset();
}
