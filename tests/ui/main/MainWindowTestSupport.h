#pragma once

// A fresh program state on the bundled sample beam data: one new patient, its first field
// current, and a main window open on it; with the gestures a user makes (a menu row chosen by
// keyboard, typing, a click, an arrow).

#include "beamdata/BeamDataLoading.h"
#include "beamdata/CheckSumClass.h"
#include "beamdata/VarianEDWClass.h"
#include "core/EditFlags.h"
#include "core/Globals.h"
#include "core/MachineClass.h"
#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"
#include "document/BlockClass.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/PatientCreation.h"
#include "document/SetupClass.h"
#include "dosimetry/CalcMU.h"
#include "platform/ScriptedAnswerer.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/TextField.h"
#include "ui/kit/UpDownArrows.h"
#include "ui/main/FieldSizeTimerClass.h"
#include "ui/main/VekWndw.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

class MainWindowTest : public ::testing::Test
{
protected:
    static QString SampleFolder()
    {
        return QDir(QStringLiteral(TARSEL_FIXTURES_DIR "/../.."))
            .absoluteFilePath(QStringLiteral("data/Vek Beam Data"));
    }

    void SetUp() override
    {
        InitGlobals();
        ResetEditFlags();
        gPrefs = std::make_shared<PrefsClass>();
        gPrefs->Init();
        gPrefs->beamDataFolder = SampleFolder();
        gCheckSums = std::make_shared<CheckSumClass>();
        gCheckSums->Init();
        gVarianEDW = std::make_shared<VarianEDWClass>();
        gVarianEDW->Init();
        gMachines.clear();
        LoadBeamData(gMachines);
        ASSERT_EQ(gMachines.size(), 2u);
        gPatients.clear();
        AddNewPatient(gPatients);
        gPatientIndex = 0;
        gSetup = std::make_shared<SetupClass>();
        gPatientFileDirty = false;
        window = std::make_unique<VekWndw>();
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        window.reset();
        gPatients.clear();
        gMachines.clear();
    }

    FieldClass &Field() { return *gPatients[0]->field[size_t(gPatients[0]->fieldIndex)]; }

    // Chooses a menu row with the keyboard, as a user does.
    static void ChooseRow(PopupMenu *menu, const QString &text)
    {
        const int target = menu->findText(text);
        ASSERT_GE(target, 0) << text.toStdString();
        menu->setFocus();
        while (menu->currentIndex() < target)
            QTest::keyClick(menu, Qt::Key_Down);
        while (menu->currentIndex() > target)
            QTest::keyClick(menu, Qt::Key_Up);
    }
    // Replaces a text field's text by typing.
    static void Type(TextField *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    static void Click(QAbstractButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(4, button->height() / 2));
    }
    static void Arrow(UpDownArrows *arrows, bool up, bool control = false)
    {
        QTest::mouseClick(arrows, Qt::LeftButton, control ? Qt::ControlModifier : Qt::NoModifier,
                          QPoint(arrows->width() / 2, up ? 2 : arrows->height() - 3));
    }
    void TimerTick() { static_cast<FieldSizeTimerClass *>(window->FieldSizeTimer())->Action(); }
    // The MU CalcMU gives for a copy of the current field built in code (its own block).
    double MUOfCopy()
    {
        auto copy = std::make_shared<FieldClass>(Field());
        copy->buffer.reset();
        copy->bufferDirty = true;
        if (Field().block)
            copy->block = std::make_shared<BlockClass>(*Field().block);
        return CalcMU(copy, gSetup->pMachine, gSetup->pBeam).MU;
    }

    ScriptedAnswerer::Scope answers;
    std::unique_ptr<VekWndw> window;
};
