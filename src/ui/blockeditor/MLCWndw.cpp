/*
 * Builds the "MLC Fields" chooser from its form, fills its list with field names and, through
 * ChooseField, runs it modally and hands back a row held in range. OK, Return and Enter all accept
 * through the same button.
 */
#include "ui/blockeditor/MLCWndw.h"

#include "core/EditFlags.h"
#include "ui/kit/FormBuilder.h"
#include "ui/kit/Label.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PushButton.h"

#include <QHeaderView>
#include <QKeyEvent>

MLCWndw::MLCWndw(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("MLC Fields"));
    setModal(true);
    setFixedSize(400, 300);
    QHash<QString, QObject *> registry;
    FormBuilder builder(this, registry);
    // The form fills the local registry by control name; the lookups below read it, so these names
    // must match the form's.
    builder.BuildForm(ReadForm(QStringLiteral(":/forms/MLCWndw.form"), UserEditFlagsByName()), {});
    m_label = qobject_cast<QLabel *>(registry.value(QStringLiteral("StaticText1")));
    m_list = qobject_cast<ListBox *>(registry.value(QStringLiteral("MLCFieldsList")));
    m_ok = qobject_cast<PushButton *>(registry.value(QStringLiteral("OKBtn")));
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_ok->Action = [this] { accept(); };
}

void MLCWndw::UpdateMLCFieldList(const QStringList &names)
{
    m_list->DeleteAllRows();
    for (const QString &name : names)
        m_list->AddRow(name);
    if (!names.isEmpty())
        m_list->selectRow(0);
}

int32_t MLCWndw::ChosenField() const
{
    const int rows = m_list->rowCount();
    int chosen = m_list->currentRow();
    // Clamps the row: with 3 rows a current row of 5 gives 2; with no selection or an empty list
    // (-1) the result is 0.
    if (chosen > rows - 1)
        chosen = rows - 1;
    return chosen < 0 ? 0 : chosen;
}

void MLCWndw::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter press OK: the selected row is taken, as a double-check of a list of
    // names needs no mouse.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        m_ok->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool MLCWndw::ChooseField(QWidget *parent, const QStringList &names, int32_t &field)
{
    MLCWndw chooser(parent);
    chooser.UpdateMLCFieldList(names);
    // Any other result leaves `field` unchanged.
    if (chooser.exec() != QDialog::Accepted)
        return false;
    field = chooser.ChosenField();
    return true;
}
