#include "ui/main/VekWndw.h"

#include "ui/kit/ListBox.h"
#include "ui/kit/PopupMenu.h"

#include <QLayout>
#include <QShowEvent>
#include <QTimer>

namespace {

// Creation steps of the form: step n builds the rows [kStepStart[n], kStepStart[n + 1]).
constexpr int kStepStart[] = {0, 30, 60, 90, 120, 150, 180, 183};

// The field list's column widths in pixels; "*" takes what the others leave.
const char *const kFieldRxListWidths = "50,90,*,40,30,45,45,45,45,50,45,50,90,65,50,50,65";

} // namespace

VekWndw::VekWndw()
{
    Layout();
    CreateControls();
}

VekWndw *VekWndw::Instance()
{
    static QPointer<VekWndw> instance;
    if (!instance) {
        instance = new VekWndw;
        instance->setAttribute(Qt::WA_DeleteOnClose);
        instance->show();
    }
    return instance;
}

void VekWndw::Layout()
{
    // A fixed-size document window: close and minimise, no maximise or full screen.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setWindowTitle(QStringLiteral("Qel Calculator"));
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("VekWndwContent"));
    m_content->setFixedSize(kContentWidth, kContentHeight);
    setCentralWidget(m_content);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void VekWndw::CreateControls()
{
    m_table = FormTable();
    m_builder = std::make_unique<FormBuilder>(m_content, m_registry);
    _CreateControls0();
    _CreateControls1();
    _CreateControls2();
    _CreateControls3();
    _CreateControls4();
    _CreateControls5();
    _CreateControls6();
    m_builder->ApplyTabOrder();
    m_builder.reset();
    m_table.clear();
    FieldSizeTimer()->setSingleShot(false);
    FieldSizeTimer()->setInterval(2000);
    FieldSizeTimer()->start();
}

void VekWndw::BuildSteps(int first, int last)
{
    for (int i = first; i < last && i < int(m_table.size()); ++i)
        m_builder->Build(m_table[size_t(i)]);
}

void VekWndw::_CreateControls0()
{
    BuildSteps(kStepStart[0], kStepStart[1]);
}

void VekWndw::_CreateControls1()
{
    BuildSteps(kStepStart[1], kStepStart[2]);
}

void VekWndw::_CreateControls2()
{
    BuildSteps(kStepStart[2], kStepStart[3]);
}

void VekWndw::_CreateControls3()
{
    BuildSteps(kStepStart[3], kStepStart[4]);
}

void VekWndw::_CreateControls4()
{
    BuildSteps(kStepStart[4], kStepStart[5]);
}

void VekWndw::_CreateControls5()
{
    BuildSteps(kStepStart[5], kStepStart[6]);
}

void VekWndw::_CreateControls6()
{
    BuildSteps(kStepStart[6], kStepStart[7]);
}

void VekWndw::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_opened) {
        m_opened = true;
        RunControlOpenEvents();
    }
}

// The controls' Open events run once, in creation order, when the window first opens.
void VekWndw::RunControlOpenEvents()
{
    for (PopupMenu *menu : {PWedgeOrientationMenu(), PEDWAngleMenu(), fieldMenu()})
        if (menu && menu->Open)
            menu->Open();
}

void VekWndw::InitFieldRxList()
{
    ListBox *list = FieldRxList();
    if (!list)
        return;
    for (int column = 0; column < list->columnCount(); ++column)
        list->SetColumnType(column, column == 3 || column == 4 ? ListBox::ColumnType::CheckBox
                                                               : ListBox::ColumnType::Text);
    list->SetColumnWidths(QString::fromLatin1(kFieldRxListWidths));
    list->DeleteAllRows();
    for (int row = 1; row <= 16; ++row)
        list->AddRow(QString::number(row));
}
