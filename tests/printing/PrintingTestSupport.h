#pragma once

// The program on the bundled sample beam data with its main window open, for the printing tests:
// one new patient, its first field current, every print written to a PDF file in a temporary
// folder without a dialog, and poppler's tools to read the PDF back.

#include "beamdata/BeamDataLoading.h"
#include "beamdata/CheckSumClass.h"
#include "beamdata/VarianEDWClass.h"
#include "core/EditFlags.h"
#include "core/Globals.h"
#include "core/MachineClass.h"
#include "core/PrefsClass.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/PatientCreation.h"
#include "document/SetupClass.h"
#include "platform/PrinterSetup.h"
#include "platform/ScriptedAnswerer.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/TabPanel.h"
#include "ui/kit/TextField.h"
#include "ui/main/FieldSizeTimerClass.h"
#include "ui/main/VekWndw.h"
#include "ui/print/PreviewWndw.h"
#include "ui/print/PrintCommands.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

class PrintingAtWork : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitGlobals();
        ResetEditFlags();
        gPrefs = std::make_shared<PrefsClass>();
        gPrefs->Init();
        gPrefs->beamDataFolder = QDir(QStringLiteral(TARSEL_FIXTURES_DIR "/../.."))
                                     .absoluteFilePath(QStringLiteral("data/Vek Beam Data"));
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
        gPS = std::make_shared<PrinterSetup>();
        ASSERT_TRUE(folder.isValid());
        pdf = folder.filePath(QStringLiteral("sheet.pdf"));
        SetPrintToPdfFile(pdf);
        window = std::make_unique<VekWndw>();
        window->show();
        QApplication::processEvents();
        gPatientFileDirty = false;
    }
    void TearDown() override
    {
        delete PreviewWndw::Existing();
        SetPrintToPdfFile(QString());
        window.reset();
        gPatients.clear();
        gMachines.clear();
    }

    PatientClass &Patient() { return *gPatients[0]; }
    FieldClass &Field() { return *Patient().field[size_t(Patient().fieldIndex)]; }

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
    // The open 6 MV field of the sample linac: SSD 100, symmetric, X and Y typed as the full
    // width (cm), 200 cGy at 10 cm.
    void SetUpOpenField(const QString &width)
    {
        ChooseRow(window->LinacMenu(), QStringLiteral("Sample Linac"));
        ChooseRow(window->PEnergyMenu(), QStringLiteral("6 MV"));
        Click(window->PSSDBtn());
        Type(window->PSSDField(), QStringLiteral("100"));
        Click(window->PSymBtn());
        Type(window->PX1(), width);
        Type(window->PY2(), QStringLiteral("10"));
        static_cast<FieldSizeTimerClass *>(window->FieldSizeTimer())->Action();
        Type(window->RxDose(), QStringLiteral("200"));
        Type(window->RxPhysDepth(), QStringLiteral("10"));
    }

    // The text pdftotext reads from one page (from 1), or from all pages with page 0.
    static QString PdfText(const QString &path, int page = 0, bool keepLines = false)
    {
        QStringList arguments;
        if (page > 0)
            arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                      << QString::number(page);
        arguments << path << QStringLiteral("-");
        QProcess process;
        process.start(QStringLiteral("pdftotext"), arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        return keepLines ? text : Normalized(text);
    }
    static int PdfPages(const QString &path)
    {
        QProcess process;
        process.start(QStringLiteral("pdfinfo"), {path});
        EXPECT_TRUE(process.waitForFinished(60000));
        const QString info = QString::fromUtf8(process.readAllStandardOutput());
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }
    // Runs of white space as one blank: wrapped lines read as one text.
    // pdftotext writes the fonts' ligatures as single letters ("\uFB01" for "fi").
    static QString Normalized(const QString &text)
    {
        QString plain = text;
        plain.replace(QChar(0xFB01), QStringLiteral("fi"))
            .replace(QChar(0xFB02), QStringLiteral("fl"));
        return plain.simplified();
    }

    ScriptedAnswerer::Scope answers;
    std::unique_ptr<VekWndw> window;
    QTemporaryDir folder;
    QString pdf;
};
