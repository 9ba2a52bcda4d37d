// The read-only factor and limit labels beside the modifier menus: the factor of every
// modifier the field names, the physical wedge's maximal field and the dynamic wedge's jaw
// limits, warned in bold bright red when a wedge factor is not positive or a jaw at the
// isocentre lies beyond a wedge's limits. The wedge factors are those of the refresh's
// calculation of the field. They show the model; nothing is written into it.

#include "ui/main/VekWndw.h"

#include "beamdata/BeamAccessors.h"
#include "beamdata/BeamDataLookups.h"
#include "beamdata/VarianEDWClass.h"
#include "core/BeamClass.h"
#include "core/Colors.h"
#include "core/ModifierClass.h"
#include "core/RateClass.h"
#include "core/TreatmentUnitsState.h"
#include "document/FieldClass.h"
#include "document/SetupClass.h"
#include "dosimetry/FieldSizeProjections.h"
#include "dosimetry/WedgeFactors.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/ControlFill.h"
#include "ui/kit/Label.h"
#include "ui/main/ModifierMenus.h"

namespace {

QString Fmt(double value, const char *mask)
{
    return FormatNumber(value, QLatin1String(mask));
}

// Normal: black, not bold. Warning: bright red, bold.
void Style(Label *label, bool warning)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, warning ? gBrightRedC : gBlackC);
    label->setPalette(palette);
    QFont font = label->font();
    font.setBold(warning);
    label->setFont(font);
}

// The factor of the beam's modifier i ("#.00"), empty when the field names none of the beam's.
QString ModifierFactor(const std::shared_ptr<BeamClass> &beam, int32_t i)
{
    if (i < 0 || size_t(i) >= beam->modifiers.size() || !beam->modifiers[size_t(i)])
        return QString();
    return Fmt(beam->modifiers[size_t(i)]->factor, "#.00");
}

} // namespace

// A tray or miscellaneous modifier's picture is the modifier's, read by its name.
VekWndw::CanvasLook VekWndw::ModifierPictureLook(const std::shared_ptr<BeamClass> &beam, int32_t i)
{
    if (!beam || i < 0 || size_t(i) >= beam->modifiers.size() || !beam->modifiers[size_t(i)])
        return CanvasLook();
    const auto &modifier = beam->modifiers[size_t(i)];
    return CanvasLook{modifier, modifier->pictureName, 0, QRect()};
}

void VekWndw::UpdateFactors(const std::shared_ptr<SetupClass> &setup)
{
    if (!setup || !setup->pField || !setup->pMachine || !setup->pBeam) {
        for (Label *label :
             {PTrayFactor(), PMiscFactor(), PWedgeFactor(), PMaxW(), PMaxL(), PRateFactor()})
            label->setText(QString());
        return;
    }
    const auto &field = setup->pField;
    const auto &beam = setup->pBeam;
    // Jaws at the isocentre, cm, each measured outward from the central axis.
    double X1 = 0.0, X2 = 0.0, Y1 = 0.0, Y2 = 0.0;
    CalcFSatIso(field, GetBeamIsocenter(beam), X1, X2, Y1, Y2);

    const int32_t r = GetRateIndex(beam, field->rateName);
    const auto &rates = beam->rate;
    PRateFactor()->setText(r >= 0 && size_t(r) < rates.size() && rates[size_t(r)]
                               ? Fmt(rates[size_t(r)]->factor, "#.00")
                               : QString());

    // The user factor's field stands outside the tab panel: it follows the field on both pages.
    UpdateUserFactor(field);

    const int page = ModalityTabPanel()->Value();
    if (page == FieldClass::kModalityPhoton) {
        PTrayFactor()->setText(ModifierFactor(beam, GetTrayIndex(beam, field->trayName)));
        PMiscFactor()->setText(ModifierFactor(beam, GetMiscIndex(beam, field->miscName)));

        const int32_t w = GetWedgeIndex(beam, field->wedgeName);
        if (w < 0 || size_t(w) >= beam->modifiers.size() || !beam->modifiers[size_t(w)]) {
            for (Label *label : {PWedgeFactor(), PMaxW(), PMaxL()})
                label->setText(QString());
        } else {
            const auto &wedge = beam->modifiers[size_t(w)];
            // The factor the MU was divided by: the result's, at the prescription point.
            const bool fromResult = m_fieldResult.calculated && m_fieldResult.indexes.wedge == w;
            const double f = fromResult ? m_fieldResult.factors.wedge
                                        : CalcWedgeFactor(beam, wedge, field, field->RxOffAxisX,
                                                          field->RxOffAxisY);
            Style(PWedgeFactor(), !(f > 0.0));
            PWedgeFactor()->setText(Fmt(f, "#.00"));
            const WedgeLimitWarnings limits =
                WedgeLimits(field->wedgeOrientation, wedge->maxFieldWidth, wedge->maxFieldLength,
                            X1, X2, Y1, Y2);
            if (limits.restyle) {
                Style(PMaxW(), limits.maxW);
                Style(PMaxL(), limits.maxL);
            }
            PMaxW()->setText(Fmt(wedge->maxFieldWidth, "##.0"));
            PMaxL()->setText(Fmt(wedge->maxFieldLength, "##.0"));
        }

        if (!gVarianEDW || !gVarianEDW->IsSelected(*field, *beam)) {
            for (Label *label : {PDynamicFactor(), DMaxW(), DMaxL()})
                label->setText(QString());
        } else {
            VarianEDWClass &edw = *gVarianEDW;
            Style(DMaxW(), Y2 > edw.maxY2 || Y1 > edw.maxY1);
            DMaxW()->setText(Fmt(edw.maxY1, "##") + QLatin1Char(',') + Fmt(edw.maxY2, "##"));
            Style(DMaxL(), X2 > edw.maxX2 || X1 > edw.maxX1);
            DMaxL()->setText(Fmt(edw.maxX1, "##") + QLatin1Char(',') + Fmt(edw.maxX2, "##"));
            const double angle = edw.GetWedgeAngle(field->EDWAngle); // degrees
            const double offAxisY =
                field->axisMode == FieldClass::kAxisOffAxis ? field->RxOffAxisY : 0.0; // cm
            // The factor the MU was divided by, when the refresh has calculated the field.
            const double f = m_fieldResult.calculated
                                 ? m_fieldResult.factors.wedge
                                 : edw.CalcEDWFactor(field->beamName[0], angle,
                                                     field->wedgeOrientation, Y1, Y2, offAxisY);
            Style(PDynamicFactor(), !(f > 0.0));
            PDynamicFactor()->setText(f > 0.0 ? Fmt(f, "##.00") : QStringLiteral("error"));
        }
        MarkWhenChanged(PTrayPicture(), m_trayPictureLook,
                        ModifierPictureLook(beam, GetTrayIndex(beam, field->trayName)));
        MarkWhenChanged(PMiscPicture(), m_miscPictureLook,
                        ModifierPictureLook(beam, GetMiscIndex(beam, field->miscName)));
    } else if (page == FieldClass::kModalityElectron) {
        EMiscFactor()->setText(ModifierFactor(beam, GetMiscIndex(beam, field->miscName)));
        ECutoutFactor()->setText(ModifierFactor(beam, GetCutoutIndex(beam, field->cutoutName)));
        ReqField()->setText(Fmt(beam->EReq, "##.0"));
    }
}
