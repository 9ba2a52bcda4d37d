#pragma once

// The program on the bundled sample beam data with its main window open, for the printing tests:
// one new patient, its first field current, every print written to a PDF file in a temporary
// folder without a dialog, and poppler's tools to read the PDF back.

#include "core/PatientState.h"
#include "core/SettingsState.h"
#include "support/MainWindowWorld.h"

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

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

// The printing tests call the user's gestures by their plain names.
using namespace gestures;

class PrintingAtWork : public MainWindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        pdf = folder.filePath(QStringLiteral("sheet.pdf"));
        SetPrintToPdfFile(pdf);
        gPS = std::make_shared<PrinterSetup>();
        MainWindowTest::SetUp();
        // The window may mark the file while it fills its controls; the tests start unchanged.
        gPatientFileDirty = false;
    }
    void TearDown() override
    {
        delete PreviewWndw::Existing();
        SetPrintToPdfFile(QString());
        MainWindowTest::TearDown();
    }

    // The open 6 MV field of the sample linac, X typed as `width` (cm); the printing tests' name.
    void SetUpOpenField(const QString &width) { TypeOpenSixMVField(width); }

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
        plain.replace(QChar(0xFB00), QStringLiteral("ff"))
            .replace(QChar(0xFB01), QStringLiteral("fi"))
            .replace(QChar(0xFB02), QStringLiteral("fl"))
            .replace(QChar(0xFB03), QStringLiteral("ffi"))
            .replace(QChar(0xFB04), QStringLiteral("ffl"));
        return plain.simplified();
    }

    QTemporaryDir folder;
    QString pdf;
};
