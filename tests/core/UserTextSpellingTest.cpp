#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>

namespace {

// The program's own source folder, found from the test fixtures beside it.
QString SourceFolder()
{
    return QStringLiteral(TARSEL_FIXTURES_DIR "/../../src");
}

// Every text the user reads is spelled right: no source file (code, form or message text)
// holds a misspelling that once reached a message box.
TEST(UserTextSpelling, NoSourceFileHoldsAKnownMisspelling)
{
    struct Case
    {
        const char *wrong;
        const char *right;
    } const cases[] = {
        {"sucessfully", "successfully"}, {"succesfully", "successfully"}, {"ocurred", "occurred"},
        {"occured", "occurred"},         {"desination", "destination"},   {"anwswer", "answer"},
        {"recieve", "receive"},          {"seperate", "separate"},
    };
    int files = 0;
    QDirIterator it(SourceFolder(),
                    {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.form")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        ++files;
        for (const Case &c : cases) {
            const QRegularExpression word(QStringLiteral("\\b") + QLatin1String(c.wrong),
                                          QRegularExpression::CaseInsensitiveOption);
            const QRegularExpressionMatch found = word.match(text);
            EXPECT_FALSE(found.hasMatch())
                << path.toStdString() << " line "
                << text.left(found.capturedStart()).count(u'\n') + 1 << ": \"" << c.wrong
                << "\" should read \"" << c.right << "\"";
        }
    }
    // The folder was found and read: the program has hundreds of source files.
    EXPECT_GT(files, 100);
}

} // namespace
