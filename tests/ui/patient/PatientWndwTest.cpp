/*
 * Tests the patient window on the patient the PatientWndwTest fixture provides. Filling the
 * controls from the patient when the window opens or on Event_Activate must store nothing. Typed
 * keys, mouse clicks and chosen menu rows must write into the patient and set gPatientFileDirty.
 * The fixture's host records, in host.calls, the main-window refreshes that each user change asks
 * for, and every change ends with a "summary" call. OK only hides the window, and the same
 * instance stays reachable through Existing.
 */
#include "PatientWndwTestSupport.h"
#include "core/DatabaseState.h"
#include "core/EditFlags.h"
#include "core/PatientState.h"

using namespace patienttest;

namespace {

// The form's own check (every row built, the control list in the form's order) runs over every
// form file; here the window's size and its timers at rest.
TEST_F(PatientWndwTest, OpensAtItsSizeWithItsTimersAtRest)
{
    PatientWndw *w = PatientWndw::Instance();
    // The window's size must equal the content constants the class declares.
    EXPECT_EQ(w->size(), QSize(PatientWndw::kContentWidth, PatientWndw::kContentHeight));
    EXPECT_FALSE(w->InstitutionTimer()->isActive());
    EXPECT_FALSE(w->PatientTimer()->isActive());
    EXPECT_FALSE(w->TrialTimer()->isActive());
}

// Showing fills every control from the patient and stores nothing; typing stores every key.
TEST_F(PatientWndwTest, ShowingNeverDirtiesTypingDoes)
{
    Patient()->name = QStringLiteral("Roe, Ann");
    // An empty id must replace the form's placeholder once the window opens.
    Patient()->id = QString();
    Patient()->gender = 1;
    Patient()->doctor = QStringLiteral("Smith");
    PatientWndw *w = Open();
    EXPECT_EQ(w->patientName()->text(), QStringLiteral("Roe, Ann"));
    EXPECT_EQ(w->patientID()->text(), QString()); // the form's "000-00-0000" is replaced
    EXPECT_TRUE(w->FemaleBtn()->isChecked());
    EXPECT_FALSE(w->MaleBtn()->isChecked());
    EXPECT_EQ(w->doctor()->text(), QStringLiteral("Smith"));
    // A second fill from the patient must also leave the dirty flag clear and the stored name
    // unchanged.
    w->Event_Activate();
    EXPECT_FALSE(gPatientFileDirty);
    EXPECT_EQ(Patient()->name, QStringLiteral("Roe, Ann"));

    // Each case pairs a field with a pointer to the PatientClass member that its keys write into.
    struct Case
    {
        TextField *field;
        QString PatientClass::*member;
        const char *refresh; // the main-window refresh before the summary, if any
    } const cases[] = {
        {w->patientName(), &PatientClass::name, "name"},
        {w->patientID(), &PatientClass::id, "id"},
        {w->comment(), &PatientClass::comment, nullptr},
        {w->doctor(), &PatientClass::doctor, "doctor"},
        {w->resident(), &PatientClass::resident, nullptr},
        {w->physicist(), &PatientClass::physicist, nullptr},
        {w->planner(), &PatientClass::planner, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field->objectName().toStdString());
        // The flag and the call log are reset so that each case judges only its own edits.
        gPatientFileDirty = false;
        host.calls.clear();
        c.field->clear(); // by code: stores nothing
        EXPECT_FALSE(gPatientFileDirty);
        // keyClicks types "A" and then "b", two separate text changes, so the window stores twice
        // and asks for refreshes twice.
        QTest::keyClicks(c.field, QStringLiteral("Ab"));
        EXPECT_EQ((*Patient()).*c.member, QStringLiteral("Ab"));
        EXPECT_TRUE(gPatientFileDirty);
        QStringList expected;
        // Two keys give two rounds: for patientName the expected log is name, summary, name,
        // summary; for comment it is summary, summary.
        for (int key = 0; key < 2; ++key) {
            if (c.refresh)
                expected << QString::fromLatin1(c.refresh);
            expected << QStringLiteral("summary");
        }
        EXPECT_EQ(host.calls, expected);
    }
}

TEST_F(PatientWndwTest, GenderClickStoresCodeSelectionDoesNot)
{
    Patient()->gender = 0;
    PatientWndw *w = Open();
    EXPECT_TRUE(w->MaleBtn()->isChecked());
    // Checking the button by code changes neither the stored gender nor the dirty flag.
    w->FemaleBtn()->setChecked(true); // by code
    EXPECT_EQ(Patient()->gender, 0);
    EXPECT_FALSE(gPatientFileDirty);
    // Activation resets the buttons from gender 0, so Male is shown again.
    w->Event_Activate();
    EXPECT_TRUE(w->MaleBtn()->isChecked());
    QTest::mouseClick(w->FemaleBtn(), Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(Patient()->gender, 1);
    EXPECT_TRUE(gPatientFileDirty);
    // The click stores into the patient and sets the file flag, but gGenderDirty stays false.
    EXPECT_FALSE(gGenderDirty);
    EXPECT_TRUE(w->FemaleBtn()->isChecked());
    EXPECT_FALSE(w->MaleBtn()->isChecked());
    // A value that is neither shows neither button.
    Patient()->gender = 7;
    w->Event_Activate();
    EXPECT_FALSE(w->MaleBtn()->isChecked());
    EXPECT_FALSE(w->FemaleBtn()->isChecked());
}

// The physicist's menu offers the planners; a choice stores the row's name and shows it.
TEST_F(PatientWndwTest, StaffMenusOfferTheListsAndStoreTheChoice)
{
    // Builds a persons list whose numPersons matches the number of entries pushed.
    const auto list = [](std::initializer_list<const char *> names) {
        auto persons = std::make_shared<PersonsListClass>();
        for (const char *name : names) {
            auto person = std::make_shared<PersonClass>();
            person->name = QString::fromLatin1(name);
            persons->persons.push_back(person);
        }
        persons->numPersons = int32_t(persons->persons.size());
        return persons;
    };
    gDoctors = list({"Smith", "Jones"});
    gResidents = list({});
    // The duplicate "Lee" appears twice in the menu, so the rows are not deduplicated.
    gPlanners = list({"Lee", "Lee", "Kim"});
    PatientWndw *w = Open();
    struct Case
    {
        PopupArrow *arrow;
        QStringList rows;
        TextField *field;
        QString PatientClass::*member;
        bool doctor;
    } const cases[] = {
        {w->doctorPopup(), {"Smith", "Jones"}, w->doctor(), &PatientClass::doctor, true},
        {w->residentPopup(), {}, w->resident(), &PatientClass::resident, false},
        {w->physicistPopup(),
         {"Lee", "Lee", "Kim"},
         w->physicist(),
         &PatientClass::physicist,
         false},
        {w->plannerPopup(), {"Lee", "Lee", "Kim"}, w->planner(), &PatientClass::planner, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field->objectName().toStdString());
        QMenu menu;
        // The return value says whether the menu has rows; the empty resident list gives false,
        // and that case stops there.
        const bool opens = c.arrow->ConstructContextualMenu(&menu, 0, 0);
        QStringList rows;
        for (QAction *a : menu.actions())
            rows << a->text();
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(opens, !c.rows.isEmpty());
        if (c.rows.isEmpty())
            continue;
        gPatientFileDirty = false;
        host.calls.clear();
        // A choice without the user's gesture stores nothing.
        c.arrow->ContextualMenuAction(menu.actions().last());
        EXPECT_FALSE(gPatientFileDirty);
        // For the physicist case, ChooseItem takes the last row and stores "Kim" in both the
        // member and the field.
        c.arrow->ChooseItem(menu.actions().last());
        EXPECT_EQ((*Patient()).*c.member, c.rows.last());
        EXPECT_EQ(c.field->text(), c.rows.last());
        EXPECT_TRUE(gPatientFileDirty);
        // Only a doctor choice asks for the doctor refresh before the summary.
        EXPECT_EQ(host.calls,
                  c.doctor ? QStringList({"doctor", "summary"}) : QStringList({"summary"}));
    }
}

TEST_F(PatientWndwTest, OKOnlyHides)
{
    PatientWndw *w = Open();
    w->show();
    // OK hides the window without dirtying the patient file, and Existing still returns the same
    // window.
    w->OKBtn()->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(gPatientFileDirty);
    EXPECT_EQ(PatientWndw::Existing(), w);
}

} // namespace
