#pragma once

// The sample world with the main window open on it: one new patient, its first field current,
// and a VekWndw shown, driven with the user's gestures.

#include "Gestures.h"
#include "TestWorld.h"

#include "beamdata/BeamDataLoading.h"
#include "beamdata/CheckSumClass.h"
#include "beamdata/VarianEDWClass.h"
#include "core/MachineClass.h"
#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "document/BlockClass.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/PatientCreation.h"
#include "document/SetupClass.h"
#include "dosimetry/CalcMU.h"
#include "platform/ScriptedAnswerer.h"
#include "ui/blockeditor/BlockWndw.h"
#include "ui/blockeditor/MLCWndw.h"
#include "ui/kit/BevelButton.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/ProgressBarWndw.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/TextField.h"
#include "ui/kit/UpDownArrows.h"
#include "ui/main/FieldSizeTimerClass.h"
#include "ui/main/VekWndw.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

// An isocentric photon field of `unit` and `energy` typed into the main window as a user does:
// symmetric jaws 10 x 10 cm at the isocentre, 200 cGy at 10 cm depth on the axis, the wedge
// `wedge` with its heel toward X2.
inline void TypeWedgedIsocentricField(VekWndw &window, const QString &unit, const QString &energy,
                                      const QString &wedge)
{
    using namespace gestures;
    ChooseRow(window.LinacMenu(), unit);
    ChooseRow(window.PEnergyMenu(), energy);
    Click(window.PSADBtn());
    Click(window.PSymBtn());
    Type(window.PX1(), QStringLiteral("10"));
    Type(window.PY2(), QStringLiteral("10"));
    static_cast<FieldSizeTimerClass *>(window.FieldSizeTimer())->Action();
    Type(window.RxDose(), QStringLiteral("200"));
    Type(window.RxPhysDepth(), QStringLiteral("10"));
    ChooseRow(window.PWedgeMenu(), wedge);
    // The orientation rows carry the preferences' names; their order is the heel's side.
    ChooseRow(window.PWedgeOrientationMenu(), int(FieldClass::kWedgeHeelX2));
}

class MainWindowTest : public SampleWorldTest
{
protected:
    void SetUp() override
    {
        SampleWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        window = std::make_unique<VekWndw>();
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        window.reset();
        // Long work the window ran (Print All, a dose plane, an import) made the progress
        // window, which the program keeps for the next.
        delete ProgressBarWndw::Existing();
        SampleWorldTest::TearDown();
    }

    PatientClass &Patient() { return *gPatients[0]; }
    FieldClass &Field() { return *Patient().field[size_t(Patient().fieldIndex)]; }

    // The open 6 MV field of the sample linac typed in as a user does: SSD set-up at 100 cm,
    // symmetric jaws with X typed as the full width `width` (cm) and Y as `length` (cm), 200 cGy
    // at 10 cm depth.
    void TypeOpenSixMVField(const QString &width, const QString &length = QStringLiteral("10"))
    {
        using namespace gestures;
        ChooseRow(window->LinacMenu(), QStringLiteral("Sample Linac"));
        ChooseRow(window->PEnergyMenu(), QStringLiteral("6 MV"));
        Click(window->PSSDBtn());
        Type(window->PSSDField(), QStringLiteral("100"));
        Click(window->PSymBtn());
        Type(window->PX1(), width);
        Type(window->PY2(), length);
        TimerTick();
        Type(window->RxDose(), QStringLiteral("200"));
        Type(window->RxPhysDepth(), QStringLiteral("10"));
    }
    void TimerTick() { static_cast<FieldSizeTimerClass *>(window->FieldSizeTimer())->Action(); }
    // In the block editor over the current field, as a user does: "MLC file" read from the
    // project's two-field MLC file (AP and PA), its field AP (every leaf at 5 cm, an opening
    // 10 cm across X) taken in the chooser; a dose point at (x, 0) 5 cm deep added for each x of
    // `pointsX`; OK. The field is then an MLC shape.
    void ReadMLCFieldAP(const std::vector<QString> &pointsX = {})
    {
        using namespace gestures;
        answers->fileAnswers = {
            QStringLiteral(TARSEL_FIXTURES_DIR "/../../fuzz/seeds/mlcfile/two-fields.mlc")};
        ASSERT_TRUE(RunBlockEditor(window.get(), [&pointsX](BlockWndw &e) {
            // The chooser opens on AP, the first; Return takes it.
            QTimer::singleShot(0, [] {
                auto *chooser = qobject_cast<MLCWndw *>(QApplication::activeModalWidget());
                ASSERT_NE(chooser, nullptr);
                QTest::keyClick(chooser->MLCFieldsList(), Qt::Key_Return);
            });
            QTest::mouseClick(e.MLCBtn(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
            ASSERT_TRUE(e.MLCBtn()->isChecked());
            for (const QString &x : pointsX)
                AddDosePoint(e, x, QStringLiteral("0"), QStringLiteral("5"));
            Click(e.OKBtn());
        }));
        ASSERT_EQ(Field().block->mode, BlockClass::kShapeMLC);
        ASSERT_EQ(Field().numDosePoints, int32_t(pointsX.size()));
    }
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

    // Whether any pixel of a picture has exactly `colour`.
    static bool HasColour(const QImage &image, QColor colour)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == colour)
                    return true;
        return false;
    }

    ScriptedAnswerer::Scope answers;
    std::unique_ptr<VekWndw> window;
};
