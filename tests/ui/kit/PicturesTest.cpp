/*
 * Checks how named pictures load from the Resources folder beside the application. A picture that
 * loads is kept and the same object is returned on later calls. A missing or unreadable file gives
 * nothing and is read again on the next call. The fixture points that folder at an empty temporary
 * one and forgets cached pictures before and after each test, so that no picture cached by one
 * test reaches another.
 */
#include "ui/kit/Pictures.h"
#include "platform/Locations.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Points "beside the application" at an empty temporary folder and forgets cached pictures.
class BesideSandbox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(beside.isValid());
        // Kept so that TearDown can point the folder back where it was for later tests.
        saved = BesideApplicationFolder();
        SetBesideApplicationFolder(beside.path());
        ForgetPictures();
    }
    void TearDown() override
    {
        ForgetPictures();
        SetBesideApplicationFolder(saved);
    }
    QString Resource(const QString &name) const
    {
        // Making Resources on demand lets an image be saved there; until Resource is first called,
        // the folder does not exist.
        QDir().mkpath(beside.filePath("Resources"));
        return QDir(beside.filePath("Resources")).filePath(name);
    }
    QTemporaryDir beside;
    QString saved;
};

} // namespace

using Pictures = BesideSandbox;

TEST_F(Pictures, LoadedOnceAndSharedAfterwards)
{
    QImage image(500, 225, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(Resource("VekBkg500x225.png")));

    const auto first = VekBkg500x225();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), QSize(500, 225));
    // Replacing the file during the run changes nothing: the same object comes back.
    QFile::remove(Resource("VekBkg500x225.png"));
    EXPECT_EQ(VekBkg500x225(), first);
}

TEST_F(Pictures, MissingOrUnreadableFileGivesNothingAndIsTriedAgain)
{
    EXPECT_FALSE(VekLogo32x32()); // no resources folder
    QFile junk(Resource("VekLogo32x32.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    EXPECT_FALSE(VekLogo32x32());
    QImage logo(32, 32, QImage::Format_ARGB32);
    logo.fill(Qt::red);
    // The junk file goes first, so the real picture is what the next call reads.
    QFile::remove(Resource("VekLogo32x32.png"));
    ASSERT_TRUE(logo.save(Resource("VekLogo32x32.png")));
    ASSERT_TRUE(VekLogo32x32());
    EXPECT_EQ(VekLogo32x32()->size(), QSize(32, 32));
    // A picture never put in the folder still gives nothing, even after another one has loaded.
    EXPECT_FALSE(VekResultBkg172x56());
}

TEST(ShippedPictures, HaveTheSizesTheirNamesCarry)
{
    // The macro is a string literal joined at compile time; the path climbs from the fixtures to
    // the shipped data folder.
    const QDir resources(QStringLiteral(TARSEL_FIXTURES_DIR "/../../data/Resources"));
    const struct
    {
        const char *file;
        QSize size;
    } cases[] = {{"VekBkg500x225.png", {500, 225}},
                 {"VekResultBkg172x56.png", {172, 56}},
                 {"VekLogo32x32.png", {32, 32}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(QImage(resources.filePath(c.file)).size(), c.size);
    }
}
