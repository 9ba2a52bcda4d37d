// A box's undo lasts only while the value it shows was last written by the box's own typing:
// every other road that writes a field's or a patient's value ends it, through the one place
// where those values are written, so Ctrl+Z or Edit > Undo never writes back a value typed
// before another writer replaced it. The main window and the patient window wired as start-up
// wires them.

#include "app/PatientWndwLink.h"
#include "core/PatientState.h"
#include "document/PatientClass.h"
#include "support/MainWindowWorld.h"
#include "ui/commands/CommandRouter.h"
#include "ui/commands/MenuBars.h"
#include "ui/kit/CheckBox.h"
#include "ui/patient/PatientWndw.h"
#include "ui/pinnacle/FTPStatusWndw.h"

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <functional>
#include <string>

using namespace gestures;

namespace {

// An MLC file of Doe, Jane, ID MR-555: 80 leaves, every one at 5 cm, its field "AP" at gantry
// 30.
QByteArray DoeMLCFile()
{
    QByteArray text = "File Rev = H\nLast Name = Doe,\nFirst Name = Jane\nPatient ID = MR-555\n"
                      "Number of Leaves = 80\nField = AP\nGantry = 30\n";
    for (char bank : {'A', 'B'})
        for (int n = 1; n <= 40; ++n)
            text += QStringLiteral("Leaf %1%2 = 5\n")
                        .arg(n, 2, 10, QLatin1Char(' '))
                        .arg(QLatin1Char(bank))
                        .toLatin1();
    return text;
}

// A block file: a square half as wide and as long as the jaws' opening, about its centre.
const QByteArray kBlockFile = "VekBlock\n4\t-.500\t-.500\t.500\t-.500\t.500\t.500\t-.500\t.500\r\n"
                              "VekBlockEOF\n";

// The value of `key` in a patient file ("Patient.id"), as the file's line holds it.
std::string FileValue(const QString &path, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "(no file)";
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString &line : lines)
        if (line.startsWith(key + u'\t'))
            return line.mid(key.size() + 1).trimmed().toStdString();
    return "(no line)";
}

class BoxUndoWriters : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // The link reaches the one main window of the program.
        window.reset();
        delete PatientWndw::Existing();
        main = VekWndw::Instance();
        QApplication::processEvents();
        CreatePatientWindows();
        patient = PatientWndw::Instance();
        ASSERT_TRUE(patient);
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override
    {
        delete PatientWndw::Existing();
        delete FTPStatusWndw::Existing();
        delete main.data();
        PatientWndw::Host() = PatientWndwHost();
        MainWindowTest::TearDown();
    }

    void Command(const char *item)
    {
        CommandRouter::Instance().Dispatch(QLatin1String(item), main);
    }
    // The window comes to the front as a click on it brings it: its activation runs.
    static void Activate(QWidget *window)
    {
        window->activateWindow();
        QApplication::setActiveWindow(window);
        QApplication::processEvents();
    }
    // In the block editor over the current field, as a user does: "Import pt. info." ticked,
    // "MLC file" read from Doe's file, the question answered `answer` (0 Take File's, 1 Keep
    // Patient's), OK.
    void ReadDoeMLCFile(int answer)
    {
        const QString path = folder.filePath(QStringLiteral("Doe.mlc"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(DoeMLCFile());
        file.close();
        answers->fileAnswers = {path};
        answers->questions.clear();
        answers->questionAnswers = {answer};
        ASSERT_TRUE(RunBlockEditor(main, [](BlockWndw &e) {
            if (!e.MLCImportBtn()->isChecked())
                Click(e.MLCImportBtn());
            ASSERT_TRUE(e.MLCImportBtn()->isChecked());
            QTest::mouseClick(e.MLCBtn(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
            Click(e.OKBtn());
        }));
        ASSERT_EQ(answers->questions.size(), 1u);
        EXPECT_EQ(answers->questions[0].text,
                  QStringLiteral("The MLC file belongs to another patient?"));
        ASSERT_EQ(Field().block->mode, BlockClass::kShapeMLC);
    }
    // In the block editor over the current field: a block file read with "Open", OK.
    void ReadBlockFile()
    {
        const QString path = folder.filePath(QStringLiteral("Square.blk"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kBlockFile);
        file.close();
        answers->fileAnswers = {path};
        ASSERT_TRUE(RunBlockEditor(main, [](BlockWndw &e) {
            Click(e.OpenBvlBtn());
            Click(e.OKBtn());
        }));
        ASSERT_EQ(Field().block->numPoints, 4);
    }

    QTemporaryDir folder;
    QPointer<VekWndw> main;
    PatientWndw *patient = nullptr;
};

// Every road that writes a value a box shows, each followed by Ctrl+Z and, in a run of its own,
// by Edit > Undo in every box it reaches: the main window's ID, gantry and label boxes, and the
// patient window's ID box. The patient "Brown B", the ID typed X-1 (X-2 in the patient window)
// then MR-555, the gantry 10 then 30, the label "Boost" then "AP", saved; the road; the undo;
// File > Save. A box whose patient or field the road wrote keeps the road's value; a box the
// road did not reach (the ID under a field's road, or Keep Patient's) undoes its own typing, as
// it does with no road at all.
// Before, after "Import pt. info." from Doe's MLC file taken with Take File's, the undo saved
// "Patient.name Doe, Jane", "Patient.id X-1", "Field0.fieldName Boost", "Field0.gantryAngle 10":
// the ID typed for the patient replaced, saved for the one that replaced it.
TEST_F(BoxUndoWriters, AnUndoAfterAnotherWriterChangesNothingItWrote)
{
    struct Road
    {
        const char *name;
        std::function<void()> run;
        // The road writes a value of the patient (the ID the boxes show) or of the field (a
        // menu choice writes the field, though not its gantry or label): the boxes of what it
        // wrote keep the road's values.
        bool writesPatient;
        bool writesField;
    };
    const Road roads[] = {
        {"typing alone", [] {}, false, false},
        {"block editor OK, MLC file, Take File's",
         [this] { ASSERT_NO_FATAL_FAILURE(ReadDoeMLCFile(0)); }, true, true},
        {"block editor OK, MLC file, Keep Patient's",
         [this] { ASSERT_NO_FATAL_FAILURE(ReadDoeMLCFile(1)); }, false, true},
        {"block editor OK, block file", [this] { ASSERT_NO_FATAL_FAILURE(ReadBlockFile()); }, false,
         true},
        {"Paste",
         [this] {
             Command("EditCopyfield");
             Command("EditPastefield");
         },
         false, true},
        {"Paste Opposed",
         [this] {
             Command("EditCopyfield");
             Command("EditOpposefield");
         },
         false, true},
        {"Clear", [this] { Command("EditClearfield"); }, false, true},
        {"a menu choice (the energy)",
         [this] { ChooseRow(main->PEnergyMenu(), QStringLiteral("18 MV")); }, false, true},
        {"File > Open",
         [this] {
             // The saved patient, as another file, opened over it.
             const QString copy = folder.filePath(QStringLiteral("Copy.vek"));
             QFile::remove(copy);
             ASSERT_TRUE(QFile::copy(gPatients[0]->fileName, copy));
             answers->fileAnswers = {copy};
             Command("FileOpen");
             ASSERT_EQ(gPatients[0]->fileName, copy);
         },
         true, true},
    };
    enum class Undo { CtrlZ, EditMenu };
    int run = 0;
    for (const Road &road : roads) {
        for (bool inPatientWindow : {false, true}) {
            for (Undo undo : {Undo::CtrlZ, Undo::EditMenu}) {
                SCOPED_TRACE(std::string(road.name) +
                             (inPatientWindow ? ", patient window" : ", main window") +
                             (undo == Undo::CtrlZ ? ", Ctrl+Z" : ", Edit > Undo"));
                answers->questionAnswers = {1}; // Don't Save, were anything unsaved
                main->DoFileNew();
                answers->questionAnswers.clear();
                patient->hide();
                Activate(main);
                ChooseRow(main->LinacMenu(), QStringLiteral("Sample Linac"));
                ChooseRow(main->PEnergyMenu(), QStringLiteral("6 MV"));
                Type(main->patientName(), QStringLiteral("Brown B"));
                TextField *id = main->patientID();
                QString typedID = QStringLiteral("X-1");
                if (inPatientWindow) {
                    patient->show();
                    Activate(patient);
                    id = patient->patientID();
                    typedID = QStringLiteral("X-2");
                }
                Type(id, typedID);
                Type(id, QStringLiteral("MR-555"));
                Activate(main);
                Type(main->PGantryField(), QStringLiteral("10"));
                Type(main->PGantryField(), QStringLiteral("30"));
                Type(main->fieldName(), QStringLiteral("Boost"));
                Type(main->fieldName(), QStringLiteral("AP"));
                answers->fileAnswers = {folder.filePath(QStringLiteral("Brown%1.vek").arg(run++))};
                Command("FileSaveAs");
                ASSERT_FALSE(gPatientFileDirty);

                ASSERT_NO_FATAL_FAILURE(road.run());
                const QString name = gPatients[0]->name;
                const QString givenID = gPatients[0]->id;
                const QString gantry = QString::number(Field().gantryAngle);
                const QString label = Field().fieldLabel;
                if (road.writesPatient) {
                    ASSERT_EQ(id->text(), givenID);
                }

                const auto undoIn = [&](TextField *box) {
                    Activate(box->window());
                    if (undo == Undo::CtrlZ) {
                        PressUndo(box);
                        return;
                    }
                    box->setFocus();
                    ASSERT_EQ(QApplication::focusWidget(), box);
                    MenuBar1().Item(QStringLiteral("EditUndo"))->trigger();
                    QApplication::processEvents();
                };
                ASSERT_NO_FATAL_FAILURE(undoIn(id));
                ASSERT_NO_FATAL_FAILURE(undoIn(main->PGantryField()));
                ASSERT_NO_FATAL_FAILURE(undoIn(main->fieldName()));
                Activate(main);
                Command("FileSave");
                ASSERT_FALSE(gPatientFileDirty);

                const QString path = gPatients[0]->fileName;
                EXPECT_EQ(FileValue(path, QStringLiteral("Patient.name")), name.toStdString());
                EXPECT_EQ(FileValue(path, QStringLiteral("Patient.id")),
                          (road.writesPatient ? givenID : typedID).toStdString());
                EXPECT_EQ(FileValue(path, QStringLiteral("Field0.gantryAngle")),
                          (road.writesField ? gantry : QStringLiteral("10")).toStdString());
                EXPECT_EQ(FileValue(path, QStringLiteral("Field0.fieldName")),
                          (road.writesField ? label : QStringLiteral("Boost")).toStdString());
            }
        }
    }
}

// A user's whole run, end to end: Take File's saves Doe's name with Doe's ID, gantry and label
// whatever the undo; Keep Patient's keeps Brown's name, and the ID box, which the file did not
// write, still undoes its own typing, while the field's boxes keep the file's values.
TEST_F(BoxUndoWriters, AnMLCFilesPatientTakenEndsTheUndoOfWhatItWrote)
{
    struct Case
    {
        const char *answer;
        int button;
        const char *name, *id, *label;
        int gantry;
    } const cases[] = {
        {"Take File's", 0, "Doe, Jane", "MR-555", "AP", 30},
        {"Keep Patient's", 1, "Brown B", "X-1", "AP", 30},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        answers->questionAnswers = {1}; // Don't Save, were anything unsaved
        main->DoFileNew();
        answers->questionAnswers.clear();
        Activate(main);
        ChooseRow(main->LinacMenu(), QStringLiteral("Sample Linac"));
        ChooseRow(main->PEnergyMenu(), QStringLiteral("6 MV"));
        Type(main->patientName(), QStringLiteral("Brown B"));
        Type(main->patientID(), QStringLiteral("X-1"));
        Type(main->patientID(), QStringLiteral("MR-555"));
        Type(main->PGantryField(), QStringLiteral("10"));
        Type(main->PGantryField(), QStringLiteral("30"));
        Type(main->fieldName(), QStringLiteral("Boost"));
        Type(main->fieldName(), QStringLiteral("AP"));
        const QString path = folder.filePath(QStringLiteral("Brown-%1.vek").arg(c.button));
        answers->fileAnswers = {path};
        Command("FileSaveAs");
        ASSERT_NO_FATAL_FAILURE(ReadDoeMLCFile(c.button));

        for (TextField *box : {main->patientID(), main->PGantryField(), main->fieldName()})
            PressUndo(box);
        Command("FileSave");
        EXPECT_EQ(Patient().name.toStdString(), c.name);
        EXPECT_EQ(FileValue(path, QStringLiteral("Patient.name")), c.name);
        EXPECT_EQ(FileValue(path, QStringLiteral("Patient.id")), c.id);
        EXPECT_EQ(FileValue(path, QStringLiteral("Field0.fieldName")), c.label);
        EXPECT_EQ(FileValue(path, QStringLiteral("Field0.gantryAngle")), std::to_string(c.gantry));
    }
}

} // namespace
