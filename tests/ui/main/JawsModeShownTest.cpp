// A patient file whose jaws mode does not hold its jaws, opened and worked on through the main
// window as a user does: the jaws are shown as read, one by one, with neither Sym nor Asym on;
// the MU, the field list, the sheet, the dose points and the gap are invalid, naming the mode and
// the jaws, until the user chooses the mode; a jaw typed meanwhile applies to that jaw and is
// shown; an edit and a Save keep what was read. A jaws mode the file lost is read from each jaw
// pair it gives whole.
// The case: 6 MV of the sample linac, SSD 100, Sym 10 x 10, 200 cGy at 10 cm, typed and saved
// by the program, the lines named edited.

#include "printing/PrintingTestSupport.h"

#include "core/Colors.h"
#include "core/PatientState.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/SummaryClass.h"
#include "dosimetry/FieldWarnings.h"
#include "present/GapView.h"
#include "ui/blockeditor/BlockWndw.h"
#include "ui/gap/GapWndw.h"
#include "ui/kit/BevelButton.h"
#include "ui/kit/Label.h"
#include "ui/kit/PushButton.h"

#include <QFile>

namespace {

class JawsModeShown : public PrintingAtWork
{
protected:
    QString PathOf(const char *name) const { return folder.filePath(QLatin1String(name)); }
    static QByteArray Bytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void Write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // Saves the new patient under `path` with the Save button, which asks for a name.
    void SaveNewPatient(const QString &path)
    {
        answers->fileAnswers = {path};
        Click(window->SaveButton());
        ASSERT_EQ(Patient().fileName, path);
        ASSERT_FALSE(gPatientFileDirty);
    }
    // The file at `path` with the lines of field `position` given as "key\tvalue" replaced, and
    // the lines of `removed` taken out.
    static void EditLines(const QString &path, const QStringList &replaced,
                          const QStringList &removed = {}, int position = 0)
    {
        const QString prefix = QStringLiteral("Field%1.").arg(position);
        QStringList lines = QString::fromUtf8(Bytes(path)).split(u'\n');
        for (const QString &replacement : replaced) {
            const QString key = prefix + replacement.section(u'\t', 0, 0);
            int found = 0;
            for (QString &line : lines) {
                if (line.section(u'\t', 0, 0) == key) {
                    line = prefix + replacement;
                    ++found;
                }
            }
            ASSERT_EQ(found, 1) << key.toStdString();
        }
        for (const QString &key : removed)
            ASSERT_EQ(lines.removeIf([&](const QString &line) {
                return line.section(u'\t', 0, 0) == prefix + key;
            }),
                      1)
                << key.toStdString();
        Write(path, lines.join(u'\n').toUtf8());
    }
    // The value line of `key` of field `position` in the file at `path`, empty when it has none.
    static QString LineOf(const QString &path, const char *key, int position = 0)
    {
        const QString start = QStringLiteral("Field%1.%2\t").arg(position).arg(QLatin1String(key));
        for (const QString &line : QString::fromUtf8(Bytes(path)).split(u'\n'))
            if (line.startsWith(start))
                return line.mid(start.size());
        return QString();
    }
    void OpenFile(const QString &path)
    {
        answers->messages.clear();
        answers->fileAnswers = {path};
        Click(window->OpenButton());
        ASSERT_EQ(Patient().fileName, path);
    }
    // The case's field saved under `name`, opened again with `replaced` lines of field 0.
    void OpenCase(const char *name, const QStringList &replaced)
    {
        TypeOpenSixMVField(QStringLiteral("10"));
        const QString path = PathOf(name);
        SaveNewPatient(path);
        EditLines(path, replaced);
        OpenFile(path);
    }
    QString FirstCause() const
    {
        const QStringList &warnings = window->CurrentResult().warnings;
        return warnings.isEmpty() ? QString() : warnings[0];
    }
    QString Sheet() const { return ValidateEverything(gSetup, window->CurrentResult()); }
    static QString Cause(const char *jaws)
    {
        return QStringLiteral("The jaws mode jawsMode 0 says symmetric, but the jaws differ (%1). "
                              "Choose Sym or Asym.")
            .arg(QLatin1String(jaws));
    }
    // Each jaw in its own box, as asymmetric jaws are shown, with neither mode chosen.
    void ExpectJawsShownOneByOne(const char *X1, const char *X2, const char *Y1, const char *Y2)
    {
        EXPECT_FALSE(window->PSymBtn()->isChecked());
        EXPECT_FALSE(window->PAsymBtn()->isChecked());
        EXPECT_FALSE(window->PX2()->isHidden());
        EXPECT_FALSE(window->PY1()->isHidden());
        EXPECT_EQ(window->PX1()->text(), QLatin1String(X1));
        EXPECT_EQ(window->PX2()->text(), QLatin1String(X2));
        EXPECT_EQ(window->PY1()->text(), QLatin1String(Y1));
        EXPECT_EQ(window->PY2()->text(), QLatin1String(Y2));
    }
};

// jawsMode 0 with X1 1 and X2 11, the point at 8 cm off axis: before, "MU = 293.7" black with
// Sym "12.0" in the box and "symmetric jaws … 12.0 x 10.0 cm" on the sheet while the MU was the
// one of X1 1 / X2 11. Now the jaws are shown as read, the result, the list and the sheet are
// invalid naming them, an edit and a Save keep them, and Asym makes the field valid as shown.
TEST_F(JawsModeShown, ASymmetricModeWithUnequalJawsIsShownAsReadAndInvalid)
{
    OpenCase("Unequal.vek", {"X1\t1", "X2\t11", "axisMode\t1", "RxOffAxisX\t8"});
    EXPECT_TRUE(answers->messages.empty());
    EXPECT_EQ(Field().jawsMode, FieldClass::kJawsSymmetric);
    ExpectJawsShownOneByOne("1.0", "11.0", "5.0", "5.0");
    EXPECT_FALSE(window->ResultShownValid());
    EXPECT_EQ(FirstCause(), Cause("X1 1.0 cm, X2 11.0 cm"));
    EXPECT_FALSE(window->ListRowShownValid(0));
    EXPECT_TRUE(Sheet().contains(Cause("X1 1.0 cm, X2 11.0 cm"))) << Sheet().toStdString();
    EXPECT_TRUE(gSummary->setup.contains(
        QStringLiteral("using unequal jaws, which jawsMode 0 calls symmetric, set to (X1,X2 Y1,Y2) "
                       "of 1.0,11.0 x 5.0,5.0 cm")))
        << gSummary->setup.toStdString();
    EXPECT_FALSE(gSummary->setup.contains(QStringLiteral("symmetric jaws set to")));

    // An edit of another value and a Save keep what was read.
    Type(window->RxDose(), QStringLiteral("180"));
    EXPECT_FALSE(window->ResultShownValid());
    ExpectJawsShownOneByOne("1.0", "11.0", "5.0", "5.0");
    const QString path = Patient().fileName;
    Click(window->SaveButton());
    EXPECT_FALSE(gPatientFileDirty);
    EXPECT_EQ(LineOf(path, "jawsMode"), QStringLiteral("0"));
    EXPECT_EQ(LineOf(path, "X1"), QStringLiteral("1"));
    EXPECT_EQ(LineOf(path, "X2"), QStringLiteral("11"));
    OpenFile(path);
    ExpectJawsShownOneByOne("1.0", "11.0", "5.0", "5.0");
    EXPECT_FALSE(window->ResultShownValid());

    // Asym chooses the jaws as shown: valid, the same jaws.
    Click(window->PAsymBtn());
    EXPECT_EQ(Field().jawsMode, FieldClass::kJawsAsymmetric);
    EXPECT_EQ(Field().X1, 1.0);
    EXPECT_EQ(Field().X2, 11.0);
    EXPECT_TRUE(window->PAsymBtn()->isChecked());
    EXPECT_TRUE(window->ResultShownValid()) << FirstCause().toStdString();
    EXPECT_TRUE(window->ListRowShownValid(0));
}

// On the central ray, X 3 / 9: Sym chooses the symmetric field of the same width, 6 / 6 (the
// width "12.0" in its box), valid; the dose points read the jaws too and are marked until then.
TEST_F(JawsModeShown, SymChoosesTheSymmetricFieldOfTheSameWidth)
{
    OpenCase("Central.vek", {"X1\t3", "X2\t9"});
    ExpectJawsShownOneByOne("3.0", "9.0", "5.0", "5.0");
    EXPECT_EQ(FirstCause(), Cause("X1 3.0 cm, X2 9.0 cm"));
    // A dose point added in the block editor at (1, 1) cm, 5 cm deep.
    EXPECT_TRUE(RunBlockEditor(window.get(), [](BlockWndw &e) {
        Click(e.DPAddBtn());
        Type(e.DPX(), QStringLiteral("1"));
        Type(e.DPY(), QStringLiteral("1"));
        Type(e.DPCalcDepth(), QStringLiteral("5"));
        Type(e.DPPhysDepth(), QStringLiteral("5"));
        Click(e.OKBtn());
    }));
    ASSERT_EQ(Field().numDosePoints, 1);
    EXPECT_EQ(Field().dosePoint[0]->lostValues, Cause("X1 3.0 cm, X2 9.0 cm"));

    Click(window->PSymBtn());
    EXPECT_EQ(Field().jawsMode, FieldClass::kJawsSymmetric);
    EXPECT_EQ(Field().X1, 6.0);
    EXPECT_EQ(Field().X2, 6.0);
    EXPECT_TRUE(window->PSymBtn()->isChecked());
    EXPECT_TRUE(window->PX2()->isHidden());
    EXPECT_EQ(window->PX1()->text(), QStringLiteral("12.0"));
    EXPECT_TRUE(window->ResultShownValid()) << FirstCause().toStdString();
    EXPECT_EQ(Field().dosePoint[0]->lostValues, QString());
}

// A jaw typed while the mode is still to be chosen applies to that jaw alone and is shown; the
// MU stays invalid, naming the jaws as they now are. Jaws typed equal make the symmetric mode
// hold again: a symmetric field, shown by its width after the field-size timer's tick. Before,
// X2's box was hidden behind Sym "12.0" and a width typed there moved both jaws.
TEST_F(JawsModeShown, AJawTypedBeforeTheModeIsChosenIsSetAloneAndShown)
{
    OpenCase("Typed.vek", {"X1\t3", "X2\t9"});
    Type(window->PX2(), QStringLiteral("10"));
    TimerTick();
    EXPECT_EQ(Field().X1, 3.0);
    EXPECT_EQ(Field().X2, 10.0);
    // The box typed in keeps the text as typed.
    ExpectJawsShownOneByOne("3.0", "10", "5.0", "5.0");
    EXPECT_EQ(FirstCause(), Cause("X1 3.0 cm, X2 10.0 cm"));
    // An arrow steps the jaw alone too.
    Arrow(window->PFSX1arrows(), true);
    EXPECT_EQ(Field().X1, 4.0);
    EXPECT_EQ(Field().X2, 10.0);
    EXPECT_EQ(FirstCause(), Cause("X1 4.0 cm, X2 10.0 cm"));

    // Typed equal, the box keeps its meaning while the typing goes on.
    Type(window->PX1(), QStringLiteral("10"));
    EXPECT_EQ(Field().X1, 10.0);
    EXPECT_EQ(Field().X2, 10.0);
    EXPECT_FALSE(window->PX2()->isHidden());
    TimerTick();
    EXPECT_TRUE(window->PSymBtn()->isChecked());
    EXPECT_EQ(window->PX1()->text(), QStringLiteral("20.0"));
    EXPECT_TRUE(window->ResultShownValid()) << FirstCause().toStdString();
}

// jawsMode 2, which no control gives: before, the boxes and buttons kept the field shown before
// and a typed jaw changed nothing without a word. Now the file's jaws are shown, the cause says
// which choice is missing, and a typed jaw applies and is shown.
TEST_F(JawsModeShown, AModeNoControlGivesShowsTheFilesJawsAndTakesATypedJaw)
{
    OpenCase("Mode2.vek", {"jawsMode\t2", "X1\t3", "X2\t9"});
    ExpectJawsShownOneByOne("3.0", "9.0", "5.0", "5.0");
    EXPECT_FALSE(window->ResultShownValid());
    EXPECT_EQ(FirstCause(), QStringLiteral("The jaw mode jawsMode 2 is unknown (0 symmetric, 1 "
                                           "asymmetric): no control sets jaws that way. Choose "
                                           "Sym or Asym."));
    Type(window->PY1(), QStringLiteral("4"));
    TimerTick();
    EXPECT_EQ(Field().Y1, 4.0);
    EXPECT_EQ(Field().Y2, 5.0);
    ExpectJawsShownOneByOne("3.0", "9.0", "4", "5.0");
    EXPECT_FALSE(window->ResultShownValid());

    Click(window->PAsymBtn());
    EXPECT_EQ(Field().jawsMode, FieldClass::kJawsAsymmetric);
    EXPECT_EQ(Field().Y1, 4.0);
    EXPECT_TRUE(window->ResultShownValid()) << FirstCause().toStdString();
}

// The gap reads the file's jaws: field 1 with jawsMode 0 and Y1 3.5 / Y2 11.5 gave 1.10 cm black
// while its field showed Y "15.0" (1.50 cm). Now the gap is invalid, naming them, until the mode
// is chosen; with Asym it is 3.5 x 10 / 100 + 7.5 x 10 / 100 = .35 + .75 = 1.10 cm.
TEST_F(JawsModeShown, TheGapIsInvalidForJawsTheirModeDoesNotHold)
{
    TypeOpenSixMVField(QStringLiteral("10"));
    Type(window->PY2(), QStringLiteral("15"));
    TimerTick();
    ClickListRow(window->FieldRxList(), 1, 1);
    TypeOpenSixMVField(QStringLiteral("10"));
    Type(window->PY2(), QStringLiteral("15"));
    TimerTick();
    ClickListRow(window->FieldRxList(), 0, 1);
    const QString path = PathOf("Gap.vek");
    SaveNewPatient(path);
    EditLines(path, {"Y1\t3.5", "Y2\t11.5"});
    OpenFile(path);

    delete GapWndw::Existing();
    GapWndw *gap = GapWndw::Instance();
    gap->show();
    QApplication::processEvents();
    ChooseRow(gap->Field1Menu(), 1);
    ChooseRow(gap->Field2Menu(), 2);
    const auto red = [gap] {
        return gap->GapField()->palette().color(QPalette::WindowText) == QColor(gRedC);
    };
    EXPECT_TRUE(red()) << GapResultLine(*gap).toStdString();
    EXPECT_EQ(GapLostValuesText(*gap),
              QStringLiteral("The gap is invalid: values no control gives: field #1: jawsMode 0 "
                             "(symmetric) with Y1 3.5 cm, Y2 11.5 cm. Set each again in the main "
                             "window."));

    Click(window->PAsymBtn());
    gap->show();
    QApplication::processEvents();
    EXPECT_FALSE(red()) << GapLostValuesText(*gap).toStdString();
    EXPECT_EQ(GapResultLine(*gap), QStringLiteral("Gap = .35(S1) + .75(S2) = 1.10 cm"));
    delete GapWndw::Existing();
}

// A jaws mode lost with a jaw of the other pair: asymmetric X 3 / 9 with an aperture around the
// opening (10 x 8 cm on its centre) and a dose point at (7, 0) cm, 5 cm deep, saved, then the
// lines of jawsMode and Y2 removed. Before, the mode was not read from the X pair: Sym "12.0"
// was shown, a click on it moved X to 6 / 6, the point then lay outside the field, and Save
// wrote 6 / 6. Now the mode is read from X, the jaws shown as read, and once Y2 is typed the MU
// and the point's dose are those of the field saved, bit for bit; Save writes what was read.
TEST_F(JawsModeShown, ALostJawsModeIsReadFromTheJawPairGivenWhole)
{
    TypeOpenSixMVField(QStringLiteral("10"));
    Click(window->PAsymBtn());
    Type(window->PX1(), QStringLiteral("3"));
    TimerTick();
    Type(window->PX2(), QStringLiteral("9"));
    TimerTick();
    EXPECT_TRUE(RunBlockEditor(window.get(), [](BlockWndw &e) {
        Type(e.ovalX(), QStringLiteral("10"));
        Type(e.OvalY(), QStringLiteral("8"));
        Click(e.RectBtn());
        Click(e.DPAddBtn());
        Type(e.DPX(), QStringLiteral("7"));
        Type(e.DPY(), QStringLiteral("0"));
        Type(e.DPCalcDepth(), QStringLiteral("5"));
        Type(e.DPPhysDepth(), QStringLiteral("5"));
        Click(e.OKBtn());
    }));
    ASSERT_TRUE(window->ResultShownValid()) << FirstCause().toStdString();
    ASSERT_EQ(Field().numDosePoints, 1);
    const double savedMU = Field().MU;
    const double savedDose = Field().dosePoint[0]->dose;
    const QString path = PathOf("Lost.vek");
    SaveNewPatient(path);
    EditLines(path, {}, {"jawsMode", "Y2"});
    OpenFile(path);

    EXPECT_EQ(Field().jawsMode, FieldClass::kJawsAsymmetric);
    EXPECT_TRUE(window->PAsymBtn()->isChecked());
    EXPECT_EQ(window->PX1()->text(), QStringLiteral("3.0"));
    EXPECT_EQ(window->PX2()->text(), QStringLiteral("9.0"));
    EXPECT_EQ(Field().lostKeys.Keys(), QStringList{"Y2"});
    EXPECT_FALSE(window->ResultShownValid());

    Type(window->PY2(), QStringLiteral("5"));
    TimerTick();
    EXPECT_TRUE(Field().lostKeys.IsEmpty());
    EXPECT_TRUE(window->ResultShownValid()) << FirstCause().toStdString();
    EXPECT_EQ(Field().X1, 3.0);
    EXPECT_EQ(Field().X2, 9.0);
    EXPECT_EQ(Field().MU, savedMU);
    ASSERT_EQ(Field().numDosePoints, 1);
    EXPECT_EQ(Field().dosePoint[0]->dose, savedDose);
    EXPECT_EQ(Field().dosePoint[0]->lostValues, QString());

    Click(window->SaveButton());
    EXPECT_FALSE(gPatientFileDirty);
    EXPECT_EQ(LineOf(path, "jawsMode"), QStringLiteral("1"));
    EXPECT_EQ(LineOf(path, "X1"), QStringLiteral("3"));
    EXPECT_EQ(LineOf(path, "X2"), QStringLiteral("9"));
    EXPECT_EQ(LineOf(path, "Y2"), QStringLiteral("5"));
}

} // namespace
