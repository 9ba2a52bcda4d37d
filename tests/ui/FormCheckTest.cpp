// Every form file the program carries, checked against the window built from it: the file
// reads, every row is built under its name as the kind the row gives, the window's control list
// names the form's rows in the form's order, each accessor of that list reaches the control
// registered under its name with the type the code expects, and every event the form lists has
// its handler. What is peculiar to one window stays in that window's own tests.

#include "support/FormControls.h"
#include "support/MainWindowWorld.h"

#include "core/EditFlags.h"
#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "document/CurrentSelection.h"
#include "platform/PrinterSetup.h"
#include "settings/SecretStore.h"
#include "ui/blockeditor/BlockWndw.h"
#include "ui/blockeditor/MLCWndw.h"
#include "ui/gap/GapWndw.h"
#include "ui/isodose/IsodoseWndw.h"
#include "ui/kit/BevelButton.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/GroupBox.h"
#include "ui/kit/ImageWell.h"
#include "ui/kit/Label.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PagePanel.h"
#include "ui/kit/PopupArrow.h"
#include "ui/kit/ProgressWheel.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/Slider.h"
#include "ui/kit/TabPanel.h"
#include "ui/kit/TextArea.h"
#include "ui/kit/TreeList.h"
#include "ui/patient/PatientWndw.h"
#include "ui/patient/TransferProgress.h"
#include "ui/pdd/PDDWndw.h"
#include "ui/pinnacle/FTPStatusWndw.h"
#include "ui/pinnacle/PinnacleFileWndw.h"
#include "ui/prefs/PrefWndw1.h"
#include "ui/print/PreviewWndw.h"

#include <QDir>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

namespace {

// A window built from its form, with what the check reads from it.
struct BuiltForm
{
    QWidget *window = nullptr;
    std::function<void()> close;  // ends a window the check built
    QHash<QString, bool *> flags; // the user-edit flags its form may name
    // The control built under a name: the window's registry where it keeps one, else the
    // window's child of that object name.
    std::function<QObject *(const QString &)> find;
    bool hasList = false; // the window's code reaches its controls through a control list
    // The list names every row of the form; else only the controls the code reaches, still in
    // the form's order.
    bool listsEveryRow = true;
    QStringList listed; // that list's names, in its order
    // Accessors whose control is missing, of another type, or not the one found under its name.
    QStringList wrongAccessors;
    std::optional<QStringList> unbound; // events without a handler, where the window says
};

#define TARSEL_LIST(Type, Name) built.listed << QStringLiteral(#Name);
#define TARSEL_ACCESSOR(Type, Name)                                                                \
    if (!qobject_cast<Type *>(w->Name()) || w->Name() != built.find(QStringLiteral(#Name)))        \
        built.wrongAccessors << QStringLiteral(#Name);

// A window that keeps its controls in a registry, reports its unserved events and is reached
// through its control list; `close` ends it (empty for a window the check does not own).
template <class W>
BuiltForm Registered(W *w, QHash<QString, bool *> flags, std::function<void()> close = {})
{
    BuiltForm built;
    built.window = w;
    built.close = std::move(close);
    built.flags = std::move(flags);
    built.find = [w](const QString &name) { return w->FindControl(name); };
    built.hasList = true;
    if constexpr (requires { w->UnboundEvents(); })
        built.unbound = w->UnboundEvents();
    return built;
}

// A window found by its children's object names, with no registry of its own.
BuiltForm Unregistered(QWidget *w, QHash<QString, bool *> flags, std::function<void()> close)
{
    BuiltForm built;
    built.window = w;
    built.close = std::move(close);
    built.flags = std::move(flags);
    built.find = [w](const QString &name) { return w->findChild<QObject *>(name); };
    return built;
}

BuiltForm MainWindow(VekWndw *w)
{
    BuiltForm built = Registered(w, w->FormFlags());
    VEKWNDW_CONTROLS(TARSEL_LIST)
    VEKWNDW_CONTROLS(TARSEL_ACCESSOR)
    return built;
}

BuiltForm Preferences(VekWndw *)
{
    gSavePrefs = std::make_shared<PrefsClass>();
    gSavePrefs->Init();
    auto *w = new PrefWndw1;
    BuiltForm built = Registered(w, w->FormFlags(), [w] {
        delete w;
        PrefWndw1::ListPanes() = {};
    });
    PREFWNDW1_CONTROLS(TARSEL_LIST)
    PREFWNDW1_CONTROLS(TARSEL_ACCESSOR)
    return built;
}

BuiltForm Isodose(VekWndw *)
{
    IsodoseWndw *w = IsodoseWndw::Instance();
    BuiltForm built = Registered(w, w->FormFlags(), [] { delete IsodoseWndw::Existing(); });
    ISODOSEWNDW_CONTROLS(TARSEL_LIST)
    ISODOSEWNDW_CONTROLS(TARSEL_ACCESSOR)
    return built;
}

BuiltForm DepthDose(VekWndw *)
{
    PDDWndw *w = PDDWndw::Instance();
    BuiltForm built = Registered(w, UserEditFlagsByName(), [] { delete PDDWndw::Existing(); });
    PDDWNDW_CONTROLS(TARSEL_LIST)
    PDDWNDW_CONTROLS(TARSEL_ACCESSOR)
    return built;
}

BuiltForm Gap(VekWndw *)
{
    GapWndw *w = GapWndw::Instance();
    BuiltForm built = Registered(w,
                                 {{QStringLiteral("dDirty"), &w->dDirty},
                                  {QStringLiteral("L2Dirty"), &w->L2Dirty},
                                  {QStringLiteral("L1Dirty"), &w->L1Dirty},
                                  {QStringLiteral("SSD1Dirty"), &w->SSD1Dirty},
                                  {QStringLiteral("SSD2Dirty"), &w->SSD2Dirty},
                                  {QStringLiteral("field1Dirty"), &w->field1Dirty},
                                  {QStringLiteral("field2Dirty"), &w->field2Dirty},
                                  {QStringLiteral("jaw1Dirty"), &w->jaw1Dirty},
                                  {QStringLiteral("jaw2Dirty"), &w->jaw2Dirty}},
                                 [] { delete GapWndw::Existing(); });
    GAPWNDW_CONTROLS(TARSEL_LIST)
    GAPWNDW_CONTROLS(TARSEL_ACCESSOR)
    return built;
}

BuiltForm BlockEditor(VekWndw *)
{
    BlockWndw *w = BlockWndw::Instance();
    BuiltForm built = Registered(w, UserEditFlagsByName(), [w] { delete w; });
    // The editor's list names the controls its code reaches, not its captions.
    built.listsEveryRow = false;
    BLOCKWNDW_CONTROLS(TARSEL_LIST)
    BLOCKWNDW_CONTROLS(TARSEL_ACCESSOR)
    return built;
}

BuiltForm PatientDetails(VekWndw *)
{
    delete PatientWndw::Existing();
    PatientWndw *w = PatientWndw::Instance();
    BuiltForm built = Registered(w, w->FormFlags(), [] { delete PatientWndw::Existing(); });
    PATIENTWNDW_CONTROLS(TARSEL_LIST)
    PATIENTWNDW_CONTROLS(TARSEL_ACCESSOR)
    return built;
}

BuiltForm PlanningFileInspector(VekWndw *)
{
    delete PinnacleFileWndw::Existing();
    PinnacleFileWndw *w = PinnacleFileWndw::Instance();
    BuiltForm built = Unregistered(w, {}, [] {
        delete PinnacleFileWndw::Existing();
        delete FTPStatusWndw::Existing();
    });
    built.hasList = true;
    PINNACLEFILEWNDW_CONTROLS(TARSEL_LIST)
    PINNACLEFILEWNDW_CONTROLS(TARSEL_ACCESSOR)
    return built;
}

BuiltForm TransferLog(VekWndw *)
{
    delete FTPStatusWndw::Existing();
    return Unregistered(FTPStatusWndw::Instance(), {}, [] { delete FTPStatusWndw::Existing(); });
}

BuiltForm TransferProgressWindow(VekWndw *)
{
    auto *w = new TransferProgress;
    return Unregistered(w, {}, [w] { delete w; });
}

BuiltForm LeafFileChooser(VekWndw *)
{
    auto *w = new MLCWndw;
    return Unregistered(w, UserEditFlagsByName(), [w] { delete w; });
}

BuiltForm PrintPreview(VekWndw *)
{
    return Unregistered(PreviewWndw::Instance(), UserEditFlagsByName(),
                        [] { delete PreviewWndw::Existing(); });
}

#undef TARSEL_LIST
#undef TARSEL_ACCESSOR

// The window of each form file, by the file's name without ".form".
const std::map<QString, BuiltForm (*)(VekWndw *)> &Windows()
{
    static const std::map<QString, BuiltForm (*)(VekWndw *)> windows{
        {QStringLiteral("VekWndw"), &MainWindow},
        {QStringLiteral("PrefWndw1"), &Preferences},
        {QStringLiteral("IsodoseWndw"), &Isodose},
        {QStringLiteral("PDDWndw"), &DepthDose},
        {QStringLiteral("GapWndw"), &Gap},
        {QStringLiteral("BlockWndw"), &BlockEditor},
        {QStringLiteral("PatientWndw"), &PatientDetails},
        {QStringLiteral("PinnacleFileWndw"), &PlanningFileInspector},
        {QStringLiteral("FTPStatusWndw"), &TransferLog},
        {QStringLiteral("TransferProgress"), &TransferProgressWindow},
        {QStringLiteral("MLCWndw"), &LeafFileChooser},
        {QStringLiteral("PreviewWndw"), &PrintPreview},
    };
    return windows;
}

// The form files compiled into the program, by name without ".form".
QStringList FormNames()
{
    QStringList names;
    for (const QString &file :
         QDir(QStringLiteral(":/forms")).entryList({QStringLiteral("*.form")}, QDir::Files))
        names << file.chopped(5);
    return names;
}

class EveryForm : public MainWindowTest, public ::testing::WithParamInterface<QString>
{
protected:
    void SetUp() override
    {
        SetSecretStore(std::make_shared<SessionSecretStore>());
        // The print preview lays its sheet out for the printer set-up.
        gPS = std::make_shared<PrinterSetup>();
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // The windows that show the current field find it in the selection.
        GetCurrentSetup(0, -1, *gSetup);
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        SetSecretStore(nullptr);
    }
};

// Every form file of the resources has its window in the check, so a new window is checked
// from its first build.
TEST(FormFiles, EveryFormFileHasItsWindowInTheCheck)
{
    const QStringList names = FormNames();
    EXPECT_EQ(names.size(), int(Windows().size())) << names.join(' ').toStdString();
    for (const QString &name : names)
        EXPECT_TRUE(Windows().count(name)) << name.toStdString();
}

TEST_P(EveryForm, BuildsEveryRowAsItsKindAndReachesItThroughItsControlList)
{
    const QString name = GetParam();
    const auto entry = Windows().find(name);
    ASSERT_NE(entry, Windows().end()) << name.toStdString();
    BuiltForm built = entry->second(window.get());
    // The window the check built ends with the case, whatever assertion stops it.
    const struct Closer
    {
        std::function<void()> close;
        ~Closer()
        {
            if (close)
                close();
        }
    } closer{built.close};
    ASSERT_NE(built.window, nullptr);

    const FormFile form = ReadForm(QStringLiteral(":/forms/%1.form").arg(name), built.flags);
    ASSERT_FALSE(form.rows.empty());
    QStringList rows;
    for (const ControlSpec &row : form.rows) {
        SCOPED_TRACE(row.name.toStdString());
        rows << row.name;
        QObject *control = built.find(row.name);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(HasKind(control, row.kind));
    }
    if (built.hasList && built.listsEveryRow) {
        EXPECT_EQ(built.listed.join(' ').toStdString(), rows.join(' ').toStdString());
    } else if (built.hasList) {
        // Each listed name is a row of the form, after the one listed before it.
        qsizetype from = 0;
        for (const QString &name : built.listed) {
            const qsizetype at = rows.indexOf(name, from);
            EXPECT_GE(at, from) << name.toStdString();
            from = std::max(from, at + 1);
        }
    }
    if (built.hasList) {
        EXPECT_TRUE(built.wrongAccessors.isEmpty()) << built.wrongAccessors.join(' ').toStdString();
    }
    if (built.unbound) {
        EXPECT_TRUE(built.unbound->isEmpty()) << built.unbound->join(' ').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(FormFiles, EveryForm, ::testing::ValuesIn(FormNames()),
                         [](const ::testing::TestParamInfo<QString> &info) {
                             return info.param.toStdString();
                         });

} // namespace
