/*
 * Builds a window's controls from its spec rows into the name registry, then applies their tab
 * order; LabelRow fills one label spec.
 */
#include "ui/kit/ShellForm.h"

void ShellForm::Build(QWidget *content, const std::vector<ControlSpec> &rows)
{
    FormBuilder builder(content, m_registry);
    for (const ControlSpec &row : rows)
        builder.Build(row);
    builder.ApplyTabOrder();
}

ControlSpec LabelRow(const QString &name, const QRect &rect, int textSize, const QString &text,
                     Qt::Alignment alignment, bool visible)
{
    ControlSpec row;
    row.name = name;
    row.kind = ControlKind::Label;
    row.rect = rect;
    row.textSize = textSize;
    row.text = text;
    row.alignment = alignment;
    row.visible = visible;
    return row;
}
