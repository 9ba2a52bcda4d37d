#pragma once
// The globals the user-file readers fill, each holding a value no file gives, so that a test can
// see that a refused file changed none of them. The values in force before are put back when the
// object goes. The preferences hold the startup Rx dose 321, the window states the main window's
// top 77, the print settings a text of their own, the staff list "Dr Known", the field-label
// list "Known label" and the checksum record one entry "Unit/Known.txt".

#include "core/DatabaseState.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"

#include "beamdata/CheckSumClass.h"
#include "core/PrefsClass.h"
#include "database/NamedValueClass.h"
#include "database/NamedValueListClass.h"
#include "database/PersonClass.h"
#include "database/PersonsListClass.h"
#include "platform/ScriptedAnswerer.h"
#include "settings/WindowsStateClass.h"

#include <QString>
#include <QStringList>
#include <memory>

class KnownReaderGlobals
{
public:
    KnownReaderGlobals()
        : prefs(gPrefs), windowsStates(gWindowsStates), printSettings(gPrintSettings),
          doctors(gDoctors), fieldLabels(gFieldLabels), checkSums(gCheckSums)
    {
        gPrefs = std::make_shared<PrefsClass>();
        gPrefs->Init();
        gPrefs->RxDose = 321.0;
        gWindowsStates = std::make_shared<WindowsStateClass>();
        gWindowsStates->Init();
        gWindowsStates->VekWndwTop = 77;
        gPrintSettings = QStringLiteral("the print settings in use");
        gDoctors = std::make_shared<PersonsListClass>();
        gDoctors->Init();
        auto doctor = std::make_shared<PersonClass>();
        doctor->Init();
        doctor->name = QStringLiteral("Dr Known");
        gDoctors->persons.push_back(doctor);
        gDoctors->numPersons = 1;
        gFieldLabels = std::make_shared<NamedValueListClass>();
        gFieldLabels->Init();
        auto label = std::make_shared<NamedValueClass>();
        label->Init();
        label->name = QStringLiteral("Known label");
        gFieldLabels->items.push_back(label);
        gFieldLabels->numItems = 1;
        gCheckSums = std::make_shared<CheckSumClass>();
        gCheckSums->Init();
        gCheckSums->fileNames = {QStringLiteral("Unit/Known.txt")};
        gCheckSums->checkSums = {QStringLiteral("0123456789abcdef")};
        gCheckSums->numFiles = 1;
    }

    ~KnownReaderGlobals()
    {
        gPrefs = prefs;
        gWindowsStates = windowsStates;
        gPrintSettings = printSettings;
        gDoctors = doctors;
        gFieldLabels = fieldLabels;
        gCheckSums = checkSums;
    }

    KnownReaderGlobals(const KnownReaderGlobals &) = delete;
    KnownReaderGlobals &operator=(const KnownReaderGlobals &) = delete;

private:
    std::shared_ptr<PrefsClass> prefs;
    std::shared_ptr<WindowsStateClass> windowsStates;
    QString printSettings;
    std::shared_ptr<PersonsListClass> doctors;
    std::shared_ptr<NamedValueListClass> fieldLabels;
    std::shared_ptr<CheckSumClass> checkSums;
};

// The messages `answers` was shown since the last call, each as its text and explanation
// ("text | explanation"); they are then cleared.
inline QStringList ShownMessages(ScriptedAnswerer::Scope &answers)
{
    QStringList texts;
    for (const MessageRequest &m : answers->messages)
        texts << m.text + QStringLiteral(" | ") + m.explanation;
    answers->messages.clear();
    return texts;
}
