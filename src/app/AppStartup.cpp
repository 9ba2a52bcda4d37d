#include "app/AboutWndw.h"
#include "app/App.h"
#include "app/LaunchWndw.h"
#include "app/SheetScreenshots.h"
#include "app/ShellHosts.h"
#include "beamdata/BeamDataProgress.h"
#include "beamdata/CheckSumClass.h"
#include "core/DatabaseState.h"
#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"
#include "database/DatabaseConnection.h"
#include "database/NamedValueListClass.h"
#include "database/PersonsListClass.h"
#include "document/CurrentSelection.h"
#include "document/FieldClass.h"
#include "document/PatientCreation.h"
#include "document/SetupClass.h"
#include "dosimetry/CalcMU.h"
#include "platform/InstanceLock.h"
#include "platform/Locations.h"
#include "platform/MessageGateway.h"
#include "platform/PrinterSetup.h"
#include "settings/PrintSettingsFile.h"
#include "settings/ProgressDisplay.h"
#include "settings/SettingsFolder.h"
#include "settings/WindowsStateClass.h"
#include "ui/blockeditor/BlockWndw.h"
#include "ui/commands/MenuBars.h"
#include "ui/gap/GapWndw.h"
#include "ui/help/HelpClass.h"
#include "ui/help/VekHelpWndw.h"
#include "ui/isodose/IsodoseWndw.h"
#include "ui/kit/BevelButton.h"
#include "ui/kit/Slider.h"
#include "ui/kit/TextField.h"
#include "ui/patient/PatientWndw.h"
#include "ui/pdd/PDDWndw.h"
#include "ui/pinnacle/PinnacleFileWndw.h"
#include "ui/prefs/PrefWndw1.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <csignal>
#include <exception>

namespace {

// Hides the launch window and removes its links when the start-up ends, however it ends, so
// the window is never left on screen.
struct LaunchWindowGuard
{
    ~LaunchWindowGuard()
    {
        SetLaunchMessageSink(nullptr);
        if (LaunchWndw::ExistsAndVisible())
            LaunchWndw::Instance()->hide();
    }
};

bool ListIsEmpty(const std::shared_ptr<PersonsListClass> &list)
{
    return list && list->persons.empty();
}

} // namespace

void App::Trace(const QString &event)
{
    if (m_services.trace)
        m_services.trace(event);
}

void App::ShowStepText(const QString &text, bool fullRedraw)
{
    Trace(QStringLiteral("text ") + text);
    LaunchWndw *launch = LaunchWndw::Instance();
    launch->Message()->setText(text);
    if (fullRedraw)
        launch->FullRedraw();
    else
        launch->UpdateWindow();
}

void App::RunStep(const StartupStep &step)
{
    Trace(QStringLiteral("step ") + step.name);
    try {
        step.run();
    } catch (const std::exception &error) {
        ShowMessage(QStringLiteral("An unexpected error stopped the start-up step \"") + step.name +
                        QStringLiteral("\"."),
                    QString::fromLocal8Bit(error.what()) +
                        QStringLiteral("\n\nTarsel goes on with the next step; check what this "
                                       "step loads before relying on any result."),
                    MessageIcon::Stop);
    } catch (...) {
        ShowMessage(QStringLiteral("An unexpected error stopped the start-up step \"") + step.name +
                        QStringLiteral("\"."),
                    QStringLiteral("Tarsel goes on with the next step; check what this step "
                                   "loads before relying on any result."),
                    MessageIcon::Stop);
    }
}

// The windows that headless code reaches through interfaces: the launch window's message line
// for the database connection, the progress indicators, the beam-data scan's progress and the
// window positions.
void App::InstallWindowLinks()
{
    auto mainWindow = [this]() -> QWidget * { return m_mainWindow.data(); };
    SetLaunchMessageSink([this](const QString &text) {
        Trace(QStringLiteral("text ") + text);
        LaunchWndw *launch = LaunchWndw::Instance();
        launch->Message()->setText(text);
        launch->UpdateWindow();
    });
    SetProgressIndicators(std::make_shared<ShellProgressIndicators>(mainWindow));
    SetBeamDataProgress(std::make_shared<LaunchBeamDataProgress>());
    SetWindowsStateHost(std::make_shared<ShellWindowsStateHost>(mainWindow, [this]() -> QWidget * {
        return m_services.previewWindow ? m_services.previewWindow() : nullptr;
    }));
}

std::vector<StartupStep> App::StartupSteps()
{
    std::vector<StartupStep> steps;
    auto add = [&steps](const char *name, std::function<void()> run) {
        steps.push_back({QString::fromLatin1(name), std::move(run)});
    };

    add("App.Init", [this]() { Init(); });
    add("InitGlobals", [this]() {
        if (m_services.initGlobals)
            m_services.initGlobals();
    });
    add("Create checksums", []() {
        gCheckSums = std::make_shared<CheckSumClass>();
        gCheckSums->Init();
    });
    add("Create preference records", [this]() {
        gPrefs = std::make_shared<PrefsClass>();
        gPrefs->Init();
        gSavePrefs = std::make_shared<PrefsClass>();
        gSavePrefs->Init();
        // The password of the preference file read next lives in the keychain, which is asked
        // for it only at the first planning-server login (or when the preferences show it).
        if (m_services.installSecretStore)
            m_services.installSecretStore();
    });
    add("Show launch window", [this]() {
        LaunchWndw::Instance()->show();
        InstallWindowLinks();
        ShowStepText(QStringLiteral("Initializing data structures"), true);
    });
    // The print settings come before the preferences: the margins the preference file keeps are
    // judged with the paper and orientation they print on, which this file gives.
    add("Print settings", [this]() {
        ShowStepText(QStringLiteral("Loading print settings"), true);
        gPSLoaded = m_services.loadPrintSettings && m_services.loadPrintSettings();
        if (gPSLoaded && !gPrintSettings.isEmpty() && gPS)
            gPS->SetSetupString(gPrintSettings);
    });
    add("Preferences", [this]() {
        gPrefsLoaded = m_services.loadPreferences && m_services.loadPreferences();
        if (!gPrefsLoaded) {
            gPrefs->Init();
            // Only a missing file is created with the defaults. A file that exists but could
            // not be read (reported by the loader) still holds the user's settings: this run
            // works on the defaults and leaves the file alone, and Save Preferences asks before
            // writing over it. Either way the planning-server
            // password stored at an earlier run stays the one in use: the loader left the
            // built-in one awaiting it, and no save hands the built-in one to the store.
            const QString path = SettingsFilePath(QStringLiteral("VekPrefs"));
            if (!path.isEmpty() && !QFileInfo::exists(path))
                gPrefsLoaded = m_services.savePreferences && m_services.savePreferences(false);
        }
        // The margins in use now fit the paper or are the default ones; a paper that even those
        // leave no room on gives way to the default page.
        KeepPageWithRoom();
    });
    add("User data folder", [this]() {
        if (m_services.prepareUserDataFolder)
            m_services.prepareUserDataFolder(m_dataFolderIsNew);
    });
    add("Checksums", [this]() {
        ShowStepText(QStringLiteral("Loading checksums"), true);
        if (!(m_services.loadCheckSums && m_services.loadCheckSums(m_dataFolderIsNew)) &&
            m_services.saveCheckSums && m_services.saveCheckSums()) {
            // After a loss the new record is not a first start's: the user hears why it was
            // begun, and what follows from it, before the questions.
            const bool lost = gCheckSums && gCheckSums->digestsLost;
            ShowMessage(QStringLiteral("Checksum file created"),
                        lost ? QStringLiteral("A new record of the beam-data files was begun, "
                                              "because ") +
                                   gCheckSums->recordLossCause +
                                   QStringLiteral(". Every beam-data file is asked about before "
                                                  "it loads until each has been accepted.")
                             : QString());
        }
    });
    add("Help file", [this]() {
        ShowStepText(QStringLiteral("Loading help file"), true);
        gVekHelp = std::make_shared<HelpClass>();
        gVekHelp->Init();
        gVekHelp->Load(QStringLiteral("VekHelp.txt"));
    });
    add("Database", [this]() {
        ShowStepText(QStringLiteral("Loading preferences"), true);
        switch (gPrefs->databaseLocation) {
        case 0:
            gSQLConnected = m_services.connectLocalDatabase && m_services.connectLocalDatabase();
            break;
        case 1:
            gSQLServerConnected =
                m_services.connectRemoteDatabase && m_services.connectRemoteDatabase();
            if (gSQLServerConnected)
                ShowStepText(QStringLiteral("Connected to the remote SQL server"), false);
            else
                gSQLConnected =
                    m_services.connectLocalDatabase && m_services.connectLocalDatabase();
            break;
        default:
            break;
        }
    });
    add("Staff lists and field labels", [this]() {
        const struct
        {
            const char *text;
            std::function<bool()> empty;
            std::function<void()> &load;
        } passes[] = {
            {"Loading doctors", []() { return ListIsEmpty(gDoctors); }, m_services.loadDoctors},
            {"Loading residents", []() { return ListIsEmpty(gResidents); },
             m_services.loadResidents},
            {"Loading planners", []() { return ListIsEmpty(gPlanners); }, m_services.loadPlanners},
            {"Loading physicists", []() { return ListIsEmpty(gPhysicists); },
             m_services.loadPhysicists},
            {"Loading field labels", []() { return gFieldLabels && gFieldLabels->items.empty(); },
             m_services.loadFieldLabels},
        };
        for (const auto &pass : passes) {
            ShowStepText(QString::fromLatin1(pass.text), false);
            if (pass.empty() && pass.load)
                pass.load();
        }
    });
    add("Beam data", [this]() {
        ShowStepText(QStringLiteral("Loading and validating beam data files"), true);
        ShowProgressWheel(true);
        try {
            if (m_services.loadBeamData)
                m_services.loadBeamData(gMachines);
        } catch (...) {
            ShowProgressWheel(false);
            throw;
        }
        ShowProgressWheel(false);
        if (gMachines.empty()) {
            Beep();
            ShowMessage(QStringLiteral("App Open: failed to find beam data"));
        }
    });
    add("First patient", [this]() {
        ShowStepText(QStringLiteral("Initializing program"), true);
        gSaveField = std::make_shared<FieldClass>();
        gSaveField->Init(-1);
        AddNewPatient(gPatients);
        gPatientIndex = int32_t(gPatients.size()) - 1;
        if (gPatientIndex < 0) {
            Beep();
            ShowMessage(QStringLiteral("failed to allocate 1st patient"));
            return;
        }
        // The preferences go into the first patient once it exists and is current.
        if (!gSetup)
            gSetup = std::make_shared<SetupClass>();
        GetCurrentSetup(gPatientIndex, -1, *gSetup);
        if (m_services.installPreferences)
            m_services.installPreferences();
    });
    add("Main window", [this]() {
        SetFilePrintCaptions(0);
        if (!m_services.mainWindow)
            return;
        m_mainWindow = m_services.mainWindow();
        if (!m_mainWindow)
            return;
        MenuBar1().InstallOn(m_mainWindow);
        // The application's event filter, installed when this object was made, sees the main
        // window's close as well; a second filter on the window would run its closing twice.
        if (m_services.previewWindow)
            m_services.previewWindow();
    });
    add("Secondary windows", [this]() {
        if (QWidget *preview = m_services.previewWindow ? m_services.previewWindow() : nullptr)
            preview->hide();
        if (m_services.createSecondaryWindows)
            m_services.createSecondaryWindows();
    });
    add("Window positions", [this]() {
        gWindowsStatesLoaded = m_services.loadWindowsStates && m_services.loadWindowsStates();
        if (gWindowsStatesLoaded)
            ShowStepText(QStringLiteral("Windows states file found"), false);
        else
            gWindowsStates->Init();
        gWindowsStates->ValidateAll();
        gWindowsStates->Install();
    });
    add("Outdated patient files", [this]() {
        if (gPrefs->autoDelete && m_services.autoDeletePatientFiles) {
            ShowStepText(QStringLiteral("Scanning for outdated patient files"), true);
            m_services.autoDeletePatientFiles(false);
        }
    });
    add("Initialization complete", [this]() {
        ShowStepText(QStringLiteral("Initialization complete"), true);
        SaveScreenshots();
        SetLaunchMessageSink(nullptr);
        LaunchWndw::Instance()->hide();
    });
    add("Update check", [this]() {
        if (gPrefs->checkForUpdates && m_services.checkForVersionUpdate)
            m_services.checkForVersionUpdate();
    });
    return steps;
}

bool App::Event_Open()
{
    if (m_opened)
        return !m_mainWindow.isNull();
    m_opened = true;
    // A write past the file-size limit (`ulimit -f`) then fails as a write, said with the old
    // file kept, instead of ending the program with the user's unsaved changes.
    std::signal(SIGXFSZ, SIG_IGN);
    // Whether this is the data folder's first start is known only before the lock creates it.
    m_dataFolderIsNew = !QFileInfo::exists(UserDataFolderPath());
    if (!TakeInstanceLock()) {
        // Nothing was read, so nothing may be written at the close either.
        m_closed = true;
        return false;
    }
    {
        LaunchWindowGuard guard;
        for (const StartupStep &step : StartupSteps())
            RunStep(step);
    }
    if (m_mainWindow)
        return true;
    ShowMessage(QStringLiteral("Tarsel could not open its main window and will quit."), QString(),
                MessageIcon::Stop);
    return false;
}

bool App::TakeInstanceLock()
{
    m_instanceLock = std::make_unique<InstanceLock>();
    const QString folder = UserDataFolderPath();
    if (m_instanceLock->Take(folder)) {
        const QString other = m_instanceLock->TakenOverFrom();
        // Said, because a data folder shared with another computer would let two Tarsels save
        // over each other's files.
        if (!other.isEmpty())
            ShowMessage(QStringLiteral("Tarsel took over a lock left by another computer."),
                        QStringLiteral("The lock file \"") +
                            QDir::toNativeSeparators(m_instanceLock->Path()) +
                            QStringLiteral("\" said that ") + other +
                            QStringLiteral(" was using your data folder; no program holds it "
                                           "now. If Tarsel is open on that computer with this "
                                           "data folder, quit one of them: each would save over "
                                           "the other's patient files."),
                        MessageIcon::Caution);
        return true;
    }
    if (!m_instanceLock->Problem().isEmpty()) {
        // The lock only guards against a second Tarsel; without it this one still works.
        ShowMessage(QStringLiteral("Tarsel cannot make sure that it is the only Tarsel running "
                                   "for you."),
                    QStringLiteral("Its lock could not be taken: ") + m_instanceLock->Problem() +
                        QStringLiteral(".\n\nDo not start a second Tarsel while this one runs: "
                                       "each would save over the other's patient files."),
                    MessageIcon::Caution);
        return true;
    }
    if (!m_instanceLock->Stale().isEmpty()) {
        // No Tarsel runs, but until the user removes the file every start would stop here; so
        // the message names the file and what keeps it.
        ShowMessage(QStringLiteral("Tarsel's lock file is stale and cannot be taken over."),
                    QStringLiteral("No Tarsel holds the lock file \"") +
                        QDir::toNativeSeparators(m_instanceLock->Path()) +
                        QStringLiteral("\" in your data folder: ") + m_instanceLock->Stale() +
                        QStringLiteral(". Tarsel cannot take it over: ") +
                        m_instanceLock->StaleKeptBecause() +
                        QStringLiteral(".\n\nRemove or rename it (ask your administrator if "
                                       "you may not), then start Tarsel again. This one closes "
                                       "without changing anything."),
                    MessageIcon::Stop);
        return false;
    }
    const QString holder = m_instanceLock->Holder();
    ShowMessage(
        QStringLiteral("Tarsel is already running."),
        QStringLiteral("Another Tarsel") +
            (holder.isEmpty() ? QString() : QStringLiteral(" (") + holder + u')') +
            QStringLiteral(" is using your data folder \"") + QDir::toNativeSeparators(folder) +
            QStringLiteral("\": it holds the lock file \"") +
            QDir::toNativeSeparators(m_instanceLock->Path()) + u'"' +
            (holder.isEmpty() ? QStringLiteral(", which does not say which process holds it")
                              : QString()) +
            QStringLiteral(". Switch to its window: two Tarsels would save over each "
                           "other's changes to patient files and the database. This one "
                           "closes without changing anything."),
        MessageIcon::Stop);
    return false;
}

// With TARSEL_SCREENSHOT_DIR set (scripts/screenshot), the launch window is saved as it shows
// "Initialization complete" and the main window once the event loop has drawn it; then the main
// window's File menu and the about window are each opened, saved and closed again, and each pane
// of the preferences window is saved, so that the screen is left showing the main window alone;
// then the sheets and printouts are drawn into pictures, and the help window saved; last the
// isodose window is opened, each plane of the first field saved, and closed again.
void App::SaveScreenshots()
{
    const QString folder = qEnvironmentVariable("TARSEL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    const auto save = [folder](QWidget *widget, const char *name) {
        widget->grab().save(QDir(folder).filePath(QString::fromLatin1(name)));
    };
    save(LaunchWndw::Instance(), "launch.png");
    QTimer::singleShot(1500, this, [this, save, folder]() {
        if (!m_mainWindow)
            return;
        save(m_mainWindow, "main.png");
        if (QMenu *menu = m_mainWindow->menuBar()->findChild<QMenu *>(QStringLiteral("FileMenu"))) {
            menu->popup(m_mainWindow->mapToGlobal(QPoint(0, 0)));
            QTimer::singleShot(300, menu, [menu, save]() {
                save(menu, "menu.png");
                menu->hide();
            });
        }
        AboutWndw::ShowAbout();
        QTimer::singleShot(600, this, [save]() {
            AboutWndw *about = AboutWndw::Instance();
            save(about, "about.png");
            about->close();
        });
        QTimer::singleShot(900, this, [this, folder]() {
            PrefWndw1::Instance(m_mainWindow)->SavePanePictures(folder);
        });
        if (QWidget *preview = m_services.previewWindow ? m_services.previewWindow() : nullptr) {
            QTimer::singleShot(1200, this, [preview, save]() {
                preview->show();
                QTimer::singleShot(300, preview, [preview, save]() {
                    save(preview, "preview.png");
                    // The sheet of a turned, wedged field, so that its set-up picture shows the
                    // gantry and the wedge; the field is put back as it was.
                    std::shared_ptr<FieldClass> field;
                    if (GetCurrentField(field)) {
                        const FieldClass kept = *field;
                        field->gantryAngle = 60;
                        field->wedgeName = QStringLiteral("W30");
                        field->wedgeOrientation = FieldClass::kWedgeHeelX2;
                        field->bufferDirty = true;
                        preview->repaint();
                        save(preview, "preview-setup.png");
                        *field = kept;
                        field->bufferDirty = true;
                    }
                    preview->hide();
                });
            });
        }
        // The block editor on a copy of the current field blocked down to a circle, with a
        // dose point and the prescription point's radii, then zoomed in; the copy is dropped,
        // so the patient is left as it was.
        QTimer::singleShot(1800, this, [save]() {
            BlockWndw *editor = BlockWndw::Instance();
            if (!editor->Open())
                return;
            editor->show();
            editor->CircleBtn()->click();
            editor->DPAddBtn()->click();
            // Typed as the user types, key by key.
            for (auto [field, text] : {std::pair{editor->DPX(), "2.5"}, {editor->DPY(), "1"}}) {
                field->selectAll();
                for (const QChar c : QString::fromLatin1(text)) {
                    QKeyEvent key(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
                    QApplication::sendEvent(field, &key);
                }
            }
            editor->RadiiBtn()->click();
            QTimer::singleShot(300, editor, [editor, save]() {
                save(editor, "blocks.png");
                for (int i = 0; i < 2; ++i)
                    editor->ZoomSlider()->triggerAction(QAbstractSlider::SliderPageStepAdd);
                QTimer::singleShot(200, editor, [editor, save]() {
                    save(editor, "blocks-zoom.png");
                    editor->reject();
                });
            });
        });
        // The gap calculator and the depth-dose window on the first field.
        QTimer::singleShot(2000, this, [save]() {
            GapWndw *gap = GapWndw::Instance();
            gap->show();
            QTimer::singleShot(300, gap, [gap, save]() {
                save(gap, "gap.png");
                gap->hide();
            });
        });
        QTimer::singleShot(2600, this, [save]() {
            PDDWndw *pdd = PDDWndw::Instance();
            pdd->show();
            QTimer::singleShot(300, pdd, [pdd, save]() {
                save(pdd, "pdd.png");
                pdd->hide();
            });
        });
        QTimer::singleShot(3200, this, [folder]() { SaveIsodoseScreenshots(folder); });
        QTimer::singleShot(2400, this, [save]() {
            PatientWndw *patient = PatientWndw::Instance();
            patient->show();
            QTimer::singleShot(300, patient, [patient, save]() {
                save(patient, "patient.png");
                patient->hide();
            });
        });
        QTimer::singleShot(2800, this, [folder]() { SaveInspectorScreenshot(folder); });
        // What the program prints: the sheets (every page) and each printout; and the help
        // window.
        QTimer::singleShot(3000, this, [folder, save]() {
            SavePrintoutPictures(folder);
            VekHelpWndw::ShowHelp();
            QTimer::singleShot(300, [save]() {
                for (QWidget *window : QApplication::topLevelWidgets())
                    if (window->isVisible() && window->inherits("VekHelpWndw")) {
                        save(window, "help.png");
                        window->hide();
                    }
            });
        });
    });
}
