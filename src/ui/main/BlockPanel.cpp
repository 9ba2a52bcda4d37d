// Block controls of both pages: the block material and thickness with its transmission, the
// blocked percentage, the irregular-field check box with the blocked field's equivalent field,
// and the two block thumbnails cut from the field's mask picture. The block polygon itself is
// drawn in the block editor.

#include "ui/main/VekWndw.h"

#include "beamdata/BeamAccessors.h"
#include "beamdata/FieldSizeFactors.h"
#include "core/BeamClass.h"
#include "core/EditFlags.h"
#include "core/PatientState.h"
#include "document/BlockClass.h"
#include "document/CurrentSelection.h"
#include "document/FieldClass.h"
#include "document/SetupClass.h"
#include "dosimetry/BlockTransmission.h"
#include "dosimetry/FieldBinding.h"
#include "dosimetry/FieldInputChecks.h"
#include "dosimetry/FieldMask.h"
#include "dosimetry/FieldRaster.h"
#include "dosimetry/FieldRules.h"
#include "dosimetry/FieldSizeProjections.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ControlFill.h"
#include "ui/kit/Label.h"
#include "ui/kit/UpDownArrows.h"
#include "ui/main/ModifierMenus.h"

#include <QPainter>

namespace {

// The materials of the block menu, in its order.
const QStringList &Materials()
{
    static const QStringList rows{QStringLiteral("Cerrobend"), QStringLiteral("Lead"),
                                  QStringLiteral("MLC"),       QStringLiteral("Cerrobend+MLC"),
                                  QStringLiteral("Lead+MLC"),  QStringLiteral("Air")};
    return rows;
}

// The thickness arrows' step and range, cm.
constexpr double kThicknessStep = 0.1;

QString Fmt(double value, const char *mask)
{
    return FormatNumber(value, QLatin1String(mask));
}

} // namespace

void VekWndw::UpdateBlocks(const std::shared_ptr<SetupClass> &setup)
{
    if (!setup || !setup->pField || !setup->pField->block)
        return;
    const auto &field = setup->pField;
    const BlockClass &block = *field->block;
    const int page = ModalityTabPanel()->Value();
    if (page == FieldClass::kModalityPhoton) {
        // An MLC shape takes the beam's MLC transmission whatever the block's material and
        // thickness: the menu shows the MLC, and neither control is offered, so nothing shown
        // there differs from what the doses use. A drawn block's are offered and shown.
        const bool mlc = IsMLCShape(block);
        for (QWidget *w : std::initializer_list<QWidget *>{PBlocksMenu(), PBlockThickness(),
                                                           PBlockThickArrows()})
            w->setEnabled(!mlc);
        if (mlc) {
            // No thickness is read, so none is shown. The stored one stays in the block for the
            // drawn block the shape may become again; the fill writes nothing back.
            ShowText(PBlockThickness(), QString());
        } else {
            // Every digit a file or a paste gave is shown: 0.05 cm, outside the range, must not
            // read ".1", inside it. While the user types, the text stays as typed (ShowNumber).
            ShowNumber(PBlockThickness(), block.thickness, "##.0####");
        }
        UpdatePBlocksMenu(field->block);
        MarkWhenChanged(PBlockCanvas(), m_photonBlockLook, BlockThumbnailLook());
    } else if (page == FieldClass::kModalityElectron) {
        MarkWhenChanged(EBlockCanvas(), m_electronBlockLook, BlockThumbnailLook());
    }
    UpdateBlockReadouts(setup);
}

void VekWndw::UpdateBlockReadouts(const std::shared_ptr<SetupClass> &setup)
{
    if (!setup || !setup->pField || !setup->pField->block)
        return;
    const auto &field = setup->pField;
    // The blocked percentage and equivalent field come from the field's picture: bring it up
    // to date first, so they are never those of an older shape or jaw opening.
    EnsureFieldRasterCurrent(field);
    const BlockClass &block = *field->block;
    // Both pages' labels, whichever is shown: a page shown later must not show an old value
    // (the electron page's percentage comes with the equivalent field below).
    PPctBlockTxt()->setText(Fmt(block.pctBlocked, "##.0"));
    // The transmission the doses under the block take; none where it would be the MLC's of a
    // unit without one (the MU names it).
    PBlockTrans()->setText(ReadsAbsentMLC(setup->pBeam, block)
                               ? QStringLiteral("no MLC")
                               : Fmt(FieldBlockTransmission(setup->pBeam, block), "##.0") +
                                     QLatin1Char('%'));
    ShowChecked(PEqFieldBtn(), block.enable);
    // Without an outline there is no irregular field to calculate: the box cannot be ticked,
    // rather than being ticked and silently unticked by the next drawing.
    PEqFieldBtn()->setEnabled(block.numPoints > 2);
    UpdateEqBlockedField(setup);
}

void VekWndw::UpdatePBlocksMenu(const std::shared_ptr<BlockClass> &block)
{
    if (!block)
        return;
    // The transmission matches the material names ignoring case, so the menu does too. A name
    // that is no material stays stored and is shown missing. An MLC shape shows the MLC, its
    // block's stored material kept for the drawn block it may become again.
    const QString material = IsMLCShape(*block) ? QStringLiteral("MLC") : block->name;
    QStringList rows = Materials();
    int selected = -1;
    for (int k = 0; k < rows.size() && selected < 0; ++k)
        if (rows[k].compare(material, Qt::CaseInsensitive) == 0)
            selected = k;
    if (selected < 0) {
        rows << MissingRow(material);
        selected = int(rows.size()) - 1;
    }
    PopupMenu *menu = PBlocksMenu();
    bool same = menu->count() == rows.size();
    for (int k = 0; same && k < rows.size(); ++k)
        same = menu->itemText(k) == rows[k];
    if (same)
        ShowRow(menu, selected);
    else
        FillMenu(menu, rows, selected);
}

void VekWndw::UpdateEqBlockedField(const std::shared_ptr<SetupClass> &setup)
{
    if (!setup || !setup->pField || !setup->pField->block)
        return;
    const BlockClass &block = *setup->pField->block;
    if (block.effFieldMode == BlockClass::kEffFieldGeometric)
        PBlockEffField()->setText(Fmt(block.geometricField, "##.0"));
    else if (block.effFieldMode == BlockClass::kEffFieldScatter)
        PBlockEffField()->setText(Fmt(block.effectiveField, "##.0"));
    EPctBlockTxt()->setText(Fmt(block.pctBlocked, "##.0"));
}

void VekWndw::PBlocksMenu_Change(PopupMenu *control)
{
    if (!TakeFlag(gBlockDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field) || !field->block)
        return;
    // No material applies to an MLC shape: a choice that reached the menu anyway changes
    // nothing, and the menu shows the MLC again.
    if (IsMLCShape(*field->block)) {
        RefreshFromModel();
        return;
    }
    const int row = control->currentIndex();
    if (row < 0 || row >= Materials().size())
        return; // the row of a missing stored material
    field->block->name = Materials()[row];
    MarkFieldEdited(field, {"block.name"});
    RefreshFromModel();
}

void VekWndw::PBlockThickness_TextChange(TextField *control)
{
    if (!TakeFlag(gBlockDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field) || !field->block)
        return;
    if (IsMLCShape(*field->block)) {
        RefreshFromModel();
        return;
    }
    // Kept as typed, whatever its range: a thickness the arrows would not give is shown red
    // and the MU names it, rather than the text being changed under the user's fingers.
    field->block->thickness = Val(control->text());
    MarkFieldEdited(field, {"block.thickness"});
    RefreshFromModel();
}

void VekWndw::StepBlockThickness(double step)
{
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field) || !field->block || IsMLCShape(*field->block))
        return;
    double t = field->block->thickness + step; // cm
    if (step < 0.0 && t < kMinBlockThickness)
        t = kMinBlockThickness;
    if (step > 0.0 && t > kMaxBlockThickness)
        t = kMaxBlockThickness;
    ShowText(PBlockThickness(), Fmt(t, "##.0"));
    gBlockDirty = true;
    PBlockThickness_TextChange(PBlockThickness());
}

void VekWndw::PBlockThickArrows_Down(UpDownArrows *)
{
    StepBlockThickness(-kThicknessStep);
}

void VekWndw::PBlockThickArrows_Up(UpDownArrows *)
{
    StepBlockThickness(kThicknessStep);
}

void VekWndw::PEqFieldBtn_Action(CheckBox *)
{
    if (!TakeFlag(gEqFieldBtnDirty))
        return;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field) || !field->block)
        return;
    field->block->enable = !field->block->enable;
    MarkFieldEdited(field, {"block.enable"});
    RefreshFromModel();
}

void VekWndw::PBlockCanvas_Paint(Canvas *control, QPainter &g, const QRegion &)
{
    PaintBlockThumbnail(control, g);
}

void VekWndw::EBlockCanvas_Paint(Canvas *control, QPainter &g, const QRegion &)
{
    PaintBlockThumbnail(control, g);
}

namespace {

// The part of the field's picture (its pixels) a block thumbnail shows: the square around the
// jaw opening.
QRect ThumbnailPart(const std::shared_ptr<FieldClass> &field, const QImage &mask)
{
    double maxWidth = 0.0, maxLength = 0.0; // cm at the isocentre
    GetMaxField(field->pBeam, maxWidth, maxLength);
    double X1 = 0.0, X2 = 0.0, Y1 = 0.0, Y2 = 0.0;
    CalcFSatIso(field, GetBeamIsocenter(field->pBeam), X1, X2, Y1, Y2);
    return ThumbnailSource(X1, X2, Y1, Y2, maxWidth, maxLength, mask.width(), mask.height());
}

} // namespace

std::optional<VekWndw::CanvasLook> VekWndw::BlockThumbnailLook() const
{
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return CanvasLook();
    if (!field->pBeam || field->bufferDirty || !field->buffer || field->buffer->isNull())
        return std::nullopt;
    return CanvasLook{field->buffer, QString(), field->buffer->cacheKey(),
                      ThumbnailPart(field, *field->buffer)};
}

void VekWndw::PaintBlockThumbnail(Canvas *control, QPainter &g)
{
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    ValidateFieldBeam(field);
    if (!field->pBeam)
        return;
    // The picture DrawField painted last, redrawn first when the field changed since.
    EnsureFieldRasterCurrent(field);
    if (!field->buffer || field->buffer->isNull())
        return;
    const QImage &mask = *field->buffer;
    const QRect source = ThumbnailPart(field, mask);
    const int w = control->width(), h = control->height();
    if (w <= 0 || h <= 0 || source.width() <= 0 || source.height() <= 0)
        return;
    // Each thumbnail pixel takes the mask pixel under its centre, read bounds-checked: a part
    // of the view beyond the picture shows as outside the field.
    QImage thumbnail(w, h, QImage::Format_RGB32);
    for (int j = 0; j < h; ++j) {
        const int32_t v = source.top() + int32_t((j + 0.5) * source.height() / h);
        auto *line = reinterpret_cast<QRgb *>(thumbnail.scanLine(j));
        for (int i = 0; i < w; ++i)
            line[i] = MaskPixel(mask, source.left() + int32_t((i + 0.5) * source.width() / w), v);
    }
    g.drawImage(0, 0, thumbnail);
}
