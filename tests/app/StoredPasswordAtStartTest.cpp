// The planning-server password the secret store keeps is replaced only by one the user gave: a
// start without a readable preference file, and a Save Preferences after it, keep it.

#include "AppTestSupport.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "settings/CountingSecretStore.h"
#include "settings/PreferenceFile.h"
#include "support/Gestures.h"
#include "ui/kit/PushButton.h"
#include "ui/prefs/PrefWndw1.h"

#include <QDir>
#include <QFile>

using namespace gestures;

namespace {

// A start without a readable preference file (the Preferences folder removed, or a file the
// start refuses) logs in with the password the secret store keeps from an earlier run, and
// neither the start nor a Save Preferences after it puts the built-in password over it; the
// store is not asked while starting. Without a stored password the built-in one is used and
// stays out of the store. Before, the start (no file) or the Save (refused file) stored the
// built-in password in silence, and the next login used the built-in account.
TEST_F(AppSandbox, StartWithoutAReadableFileKeepsTheStoredPassword)
{
    const QByteArray damaged("\x00\x0BVek Prefs!!\x00\x00", 15);
    struct Case
    {
        const char *name;
        bool refusedFile;      // a damaged file in place of none
        bool savePreferences;  // Save Preferences in the Preferences window after the start
        const char *stored;    // in the store before the start; nullptr: none
        const char *usedLogin; // the password the login uses
    } const cases[] = {
        {"no file", false, false, "Stored-s3cret", "Stored-s3cret"},
        {"no file, Save Preferences", false, true, "Stored-s3cret", "Stored-s3cret"},
        {"refused file", true, false, "Stored-s3cret", "Stored-s3cret"},
        {"refused file, Save Preferences", true, true, "Stored-s3cret", "Stored-s3cret"},
        {"no file, nothing stored", false, true, nullptr, "k7qwz"},
        {"refused file, nothing stored", true, true, nullptr, "k7qwz"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir(folders.ConfigHome()).mkpath(QStringLiteral("Tarsel")));
        QFile::remove(PrefsPath(QStringLiteral("VekPrefs")));
        if (c.refusedFile) {
            QFile file(PrefsPath(QStringLiteral("VekPrefs")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(damaged), damaged.size());
        }
        auto keychain = std::make_shared<CountingSecretStore>();
        if (c.stored)
            keychain->Store(kPinnaclePasswordSecret, QString::fromLatin1(c.stored));
        keychain->stores = 0;
        SetSecretStore(keychain);

        RunStartup();
        EXPECT_EQ(keychain->retrieves, 0);
        // Save Preferences asks before writing over the refused file: Replace.
        answers->questionAnswers = {1};
        if (c.savePreferences)
            RunPreferences(mainWindow, [](PrefWndw1 &prefs) { Click(prefs.SavePrefsBtn()); });
        EXPECT_EQ(answers->questions.size(), c.refusedFile && c.savePreferences ? 1u : 0u);
        answers->questions.clear();

        EXPECT_EQ(PlanningServerPassword(), QString::fromLatin1(c.usedLogin));
        EXPECT_EQ(keychain->stores, 0);
        EXPECT_EQ(keychain->Retrieve(kPinnaclePasswordSecret),
                  c.stored ? std::optional<QString>(QString::fromLatin1(c.stored)) : std::nullopt);
        QFile file(PrefsPath(QStringLiteral("VekPrefs")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_FALSE(bytes.contains("Stored-s3cret"));
        // A refused file stays as it was until the user saves over it.
        if (c.refusedFile && !c.savePreferences)
            EXPECT_EQ(bytes, damaged);
    }
}

} // namespace
