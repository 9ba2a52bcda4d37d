// "Print to File (PDF)" chosen in the print dialog: the file is written whole or not at all, as
// the scripted PDF road writes it. Onto a full disk (the file-size cap stands in for it) the
// user is told and the file that was there keeps its bytes, instead of a cut PDF no reader opens
// behind a print that seemed to work.

#include "platform/AtomicFile.h"
#include "printing/PrintingTestSupport.h"
#include "support/FileSizeLimit.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

namespace {

class PrintToFileInTheDialog : public PrintingAtWork
{
protected:
    // Answers the next print dialog as a user choosing "Print to File (PDF)" named `path`.
    static void ChoosePdfInTheDialog(const QString &path)
    {
        QTimer::singleShot(0, [path]() {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(path);
            dialog->done(QDialog::Accepted);
        });
    }
};

TEST_F(PrintToFileInTheDialog, APdfOntoAFullDiskIsSaidAndTheOldFileKept)
{
    SetUpOpenField(QStringLiteral("10"));
    SetPrintToPdfFile(QString());
    const QString path = folder.filePath(QStringLiteral("chosen.pdf"));

    // The control: with room on the disk the sheet is a whole PDF of one page.
    ChoosePdfInTheDialog(path);
    DoFilePrint(nullptr);
    EXPECT_EQ(PdfPages(path), 1);
    EXPECT_TRUE(PdfText(path).contains(QStringLiteral("MU")));
    EXPECT_TRUE(answers->messages.empty());

    const QByteArray before = "the PDF printed yesterday";
    ASSERT_TRUE(WriteFileAtomically(path, before));
    {
        FileSizeLimit full(4096);
        ASSERT_TRUE(full.Set());
        ChoosePdfInTheDialog(path);
        DoFilePrint(nullptr);
    }
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_EQ(answers->messages[0].text, QStringLiteral("The PDF file could not be written."));
    EXPECT_TRUE(answers->messages[0].explanation.contains(QDir::toNativeSeparators(path)))
        << answers->messages[0].explanation.toStdString();
    QByteArray after;
    ASSERT_TRUE(ReadWholeFile(path, after));
    EXPECT_EQ(after, before);
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("chosen*")}, QDir::Files),
              QStringList{QStringLiteral("chosen.pdf")});
}

} // namespace
