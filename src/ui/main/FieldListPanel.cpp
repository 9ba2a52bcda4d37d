// The field list: all sixteen fields of the patient side by side, each calculated for its own
// row; a click on a row makes that field current, the Print and Mix boxes are stored in the
// field.

#include "ui/main/VekWndw.h"

#include "beamdata/BeamAccessors.h"
#include "core/BeamClass.h"
#include "core/Colors.h"
#include "core/EditFlags.h"
#include "core/PatientState.h"
#include "document/CurrentSelection.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"
#include "dosimetry/CalcMU.h"
#include "present/FieldListRow.h"
#include "ui/kit/ControlFill.h"
#include "ui/kit/ListBox.h"

#include <QPainter>
#include <QSignalBlocker>

namespace {

std::shared_ptr<PatientClass> CurrentPatient()
{
    if (gPatientIndex < 0 || size_t(gPatientIndex) >= gPatients.size())
        return nullptr;
    return gPatients[size_t(gPatientIndex)];
}

// The field index a row stands for, read from its number cell; 0 when it is not a valid one.
int32_t RowFieldIndex(ListBox *list, int row, const std::shared_ptr<PatientClass> &patient)
{
    const QTableWidgetItem *cell = list->item(row, 0);
    const int64_t index = cell ? int64_t(Val(cell->text())) - 1 : -1;
    if (!patient || index < 0 || size_t(index) >= patient->field.size())
        return 0;
    return int32_t(index);
}

void SetCell(ListBox *list, int row, int column, const QString &text)
{
    QTableWidgetItem *cell = list->item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        list->setItem(row, column, cell);
    }
    if (cell->text() != text)
        cell->setText(text);
}

} // namespace

void VekWndw::UpdateFieldRxList(const std::shared_ptr<SetupClass> &setup)
{
    ListBox *list = FieldRxList();
    if (!list || !setup || !setup->pPatient)
        return;
    const auto &patient = setup->pPatient;
    const QSignalBlocker blocker(list);
    m_rowValid.assign(size_t(list->rowCount()), true);
    m_rowLook.resize(size_t(list->rowCount()), -1);
    // The MU column's heading names what its rows hold, whichever field is current: a cobalt
    // unit's result is a time.
    bool linacRows = false;
    bool cobaltRows = false;
    for (size_t i = 0; i < patient->field.size() && int(i) < list->rowCount(); ++i) {
        // The current field's row reads the result the refresh has just made; the others are
        // calculated only when their field or its data changed.
        const bool isCurrent = setup->pField && patient->field[i] == setup->pField;
        const FieldListRow row =
            m_rowCache.Row(i, patient->field[i], isCurrent,
                           isCurrent && m_fieldResult.calculated ? &m_fieldResult : nullptr);
        // Each changed text repaints its own cell; an unchanged one is left alone.
        for (int c = 0; c < FieldListRow::kColumns && c < list->columnCount(); ++c)
            if (c != FieldListRow::kPrintColumn && c != FieldListRow::kMixColumn)
                SetCell(list, int(i), c, row.cells[c]);
        list->SetCellCheck(int(i), FieldListRow::kPrintColumn, row.enable);
        list->SetCellCheck(int(i), FieldListRow::kMixColumn, row.mix);
        m_rowValid[i] = row.missing || row.valid;
        if (!row.missing)
            (row.cobalt ? cobaltRows : linacRows) = true;
        // The row's colours follow the MU's validity, the Print box and the current field.
        const int look = (m_rowValid[i] ? 1 : 0) | (row.enable ? 2 : 0) |
                         (int(i) == patient->fieldIndex ? 4 : 0);
        if (m_rowLook[i] != look) {
            m_rowLook[i] = look;
            list->viewport()->update(QRect(0, list->rowViewportPosition(int(i)),
                                           list->viewport()->width(), list->rowHeight(int(i))));
        }
    }
    list->SetHeading(FieldListRow::kMUColumn, MUColumnHeading(linacRows, cobaltRows));
    list->SetHeading(FieldListRow::kRatioColumn, RatioColumnHeading(linacRows, cobaltRows));
    const int current = patient->fieldIndex;
    if (current >= 0 && current < list->rowCount())
        list->selectRow(current);
    else
        list->clearSelection();
}

void VekWndw::UpdateFieldRxListHeadings()
{
    ListBox *list = FieldRxList();
    if (!list || !gSetup)
        return;
    const auto &beam = gSetup->pBeam;
    list->SetHeading(5, GetJawX1name(beam));
    list->SetHeading(6, GetJawX2name(beam));
    list->SetHeading(7, GetJawY1name(beam));
    list->SetHeading(8, GetJawY2name(beam));
}

void VekWndw::FieldRxList_Change(ListBox *control)
{
    if (!TakeFlag(gFieldDirty))
        return;
    const auto patient = CurrentPatient();
    if (!patient)
        return;
    const int row = control->currentRow();
    if (row < 0)
        return;
    const int32_t index = RowFieldIndex(control, row, patient);
    if (index == patient->fieldIndex)
        return;
    // A jaw typed into the field being left is validated for that field first.
    FlushPendingJaw();
    // Choosing a row changes which field is shown, not the patient: no unsaved change.
    patient->fieldIndex = index;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    if (field->modality == FieldClass::kModalityPhoton ||
        field->modality == FieldClass::kModalityElectron)
        ShowPage(ModalityTabPanel(), field->modality);
    ShowCurrentField();
}

void VekWndw::FieldRxList_CellAction(ListBox *control, int32_t row, int32_t column)
{
    if (!TakeFlag(gFieldDirty))
        return;
    const auto patient = CurrentPatient();
    if (!patient || row < 0 || row >= control->rowCount())
        return;
    const int32_t index = RowFieldIndex(control, row, patient);
    const auto &field = patient->field[size_t(index)];
    if (!field)
        return;
    const bool ticked = control->CellCheck(row, column);
    if (column == FieldListRow::kPrintColumn) {
        field->enable = ticked;
        // What Print All prints is part of the patient's record.
        gPatientFileDirty = true;
        control->viewport()->update();
        if (index == patient->fieldIndex)
            RefreshFromModel();
    } else if (column == FieldListRow::kMixColumn) {
        field->mix = ticked;
        gPatientFileDirty = true;
        RefreshFromModel();
    }
}

bool VekWndw::FieldRxList_CellTextPaint(ListBox *control, QPainter &g, int32_t row, int32_t column,
                                        int32_t, int32_t)
{
    const auto patient = CurrentPatient();
    const int32_t d = RowFieldIndex(control, row, patient);
    const bool selected = patient && d == patient->fieldIndex && row == d;
    QFont font = g.font();
    font.setBold(selected);
    g.setFont(font);
    QColor colour;
    if (selected)
        colour = size_t(d) < gCourseTextColor.size() ? gCourseTextColor[size_t(d)] : gBlackC;
    else
        colour = patient && size_t(d) < patient->field.size() && patient->field[size_t(d)] &&
                         patient->field[size_t(d)]->enable
                     ? gDarkerGrayC
                     : gMediumGrayC;
    // An MU that is not valid is never shown as if it were.
    if ((column == FieldListRow::kMUColumn || column == FieldListRow::kRatioColumn) &&
        size_t(row) < m_rowValid.size() && !m_rowValid[size_t(row)])
        colour = gBrightRedC;
    g.setPen(colour);
    return false;
}

bool VekWndw::FieldRxList_CellBackgroundPaint(ListBox *control, QPainter &g, int32_t row,
                                              int32_t column)
{
    const QRect cell = g.clipBoundingRect().toAlignedRect();
    QColor colour = gWhiteC;
    if (row < control->rowCount()) {
        const auto patient = CurrentPatient();
        const int32_t c = RowFieldIndex(control, row, patient);
        if (size_t(c) < gCourseColor.size() &&
            (column == 0 || (patient && c == patient->fieldIndex)))
            colour = gCourseColor[size_t(c)];
        else
            colour = row % 2 == 0 ? QColor(255, 255, 255) : QColor(240, 240, 240);
    }
    g.fillRect(cell, colour);
    return true;
}
