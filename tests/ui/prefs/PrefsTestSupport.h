#pragma once

#include "core/Colors.h"
#include "core/DatabaseState.h"
#include "core/EditFlags.h"
#include "core/MachineClass.h"
#include "core/PrefsClass.h"
#include "core/RateClass.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"
#include "platform/PrinterSetup.h"
#include "platform/ScriptedAnswerer.h"
#include "settings/SecretStore.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PagePanel.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/TextArea.h"
#include "ui/kit/TextField.h"
#include "ui/prefs/PrefWndw1.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <utility>

// A secret store that keeps what it is given, for the checks of what reaches it; `keeps` says
// whether it stands for a keychain that keeps secrets across restarts.
class RecordingSecretStore : public SecretStore
{
public:
    bool Store(const QString &key, const QString &secret) override
    {
        stored[key] = secret;
        return keeps;
    }
    bool KeepsAcrossRestarts() override { return keeps; }
    bool keeps = true;
    std::optional<QString> Retrieve(const QString &key) override
    {
        ++retrieves;
        const auto it = stored.find(key);
        if (it == stored.end())
            return std::nullopt;
        return it->second;
    }
    std::map<QString, QString> stored;
    int retrieves = 0;
};

// Each test gets an empty Preferences folder, a recorder for messages, a recording secret
// store, fresh preference records (the defaults), no treatment units and clear flags; all are
// restored afterwards. `window` is built by Open() once a test has set up what it needs.
class PrefsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        savedConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        SetSecretStore(secrets);
        savedPrefs = gPrefs;
        savedSavePrefs = gSavePrefs;
        savedMachines = gMachines;
        // Margins are judged on the page in use: the default page, whatever page an earlier
        // test's Page Setup or start left in use.
        savedPS = std::exchange(gPS, std::make_shared<PrinterSetup>());
        InitColors();
        gPrefs = std::make_shared<PrefsClass>();
        gPrefs->Init();
        gSavePrefs = std::make_shared<PrefsClass>();
        gSavePrefs->Init();
        gMachines.clear();
        ResetEditFlags();
        gPrefsDirty = false;
        gPrefsListIndex = 0;
        gSQLConnected = false;
        gSQLServerConnected = false;
    }

    void TearDown() override
    {
        window.reset();
        PrefWndw1::ListPanes() = {};
        gPrefs = savedPrefs;
        gSavePrefs = savedSavePrefs;
        gMachines = savedMachines;
        gPS = savedPS;
        ResetEditFlags();
        gPrefsDirty = false;
        gPrefsListIndex = 0;
        SetSecretStore(nullptr);
        qputenv("XDG_CONFIG_HOME", savedConfigHome);
    }

    // Builds the window (it fills itself from gPrefs) and shows it without a modal loop.
    PrefWndw1 &Open()
    {
        window = std::make_unique<PrefWndw1>();
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
        return *window;
    }

    // The preference file in Tarsel's own folder inside the configuration folder.
    QString PrefsPath() const
    {
        return QDir(dir.path()).filePath(QStringLiteral("Tarsel/VekPrefs"));
    }
    QByteArray FileBytes() const
    {
        QFile file(PrefsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    ScriptedAnswerer::Scope answers;
    std::shared_ptr<RecordingSecretStore> secrets = std::make_shared<RecordingSecretStore>();
    std::unique_ptr<PrefWndw1> window;

private:
    QByteArray savedConfigHome;
    std::shared_ptr<PrefsClass> savedPrefs;
    std::shared_ptr<PrefsClass> savedSavePrefs;
    std::vector<std::shared_ptr<MachineClass>> savedMachines;
    std::shared_ptr<PrinterSetup> savedPS;
};

inline void KeyClick(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                     const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

// Types `text` at the end of the field's text, key by key.
inline void Type(QWidget *w, const QString &text)
{
    for (QChar c : text) {
        int key = c.toUpper().unicode();
        if (c == QLatin1Char('.'))
            key = Qt::Key_Period;
        KeyClick(w, key, Qt::NoModifier, QString(c));
    }
}

// Selects the whole text of a field and types `text` over it, as a user retyping a value.
inline void Retype(TextField *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    if (text.isEmpty())
        KeyClick(field, Qt::Key_Backspace);
    else
        Type(field, text);
}

// Replaces the whole text of a field by `text` in one edit, as a paste over a selection.
inline void PasteOver(TextField *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    if (text.isEmpty()) {
        KeyClick(field, Qt::Key_Backspace);
        return;
    }
    QApplication::clipboard()->setText(text);
    KeyClick(field, Qt::Key_V, Qt::ControlModifier);
}

// Shows the page that holds `control`.
inline void ShowPageOf(PrefWndw1 &window, QWidget *control)
{
    for (int page = 0; page < PrefWndw1::kPaneCount; ++page)
        if (window.PagePanel1()->Page(page)->isAncestorOf(control))
            window.PagePanel1()->SetValue(page);
}

inline void ClickAt(QWidget *w, QPoint at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// A press in a field that changes nothing, as a stray click.
inline void StrayClick(QWidget *w)
{
    ClickAt(w, QPoint(5, 5));
}

// Moves the keyboard focus away from a field, ending its editing.
inline void Leave(PrefWndw1 &window, QWidget *field)
{
    field->setFocus();
    window.CancelBtn()->setFocus();
    QApplication::processEvents();
}
