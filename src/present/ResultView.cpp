/*
 * Turns a field's calculation into the texts of the main window's result box and its comparison
 * with the planning system's MU. FieldBeamOf classifies the beam first; MakeResultView uses that
 * class to choose which result values to copy and which cause leads the box. MakeTPSView reads
 * only the field and the beam's subtype.
 */
#include "present/ResultView.h"

#include "beamdata/BeamDataLookups.h"
#include "core/BeamClass.h"
#include "document/FieldClass.h"
#include "dosimetry/FieldResult.h"
#include "platform/NumberFormat.h"

#include <QStringList>

FieldBeam FieldBeamOf(const FieldClass &field, bool found)
{
    if (found)
        return FieldBeam::Found;
    const int32_t m = field.modality;
    const bool modality = m == FieldClass::kModalityPhoton || m == FieldClass::kModalityElectron;
    // NotChosen needs a photon or electron modality, an index inside beamName and a "none" name
    // there; any other beam not found, such as another modality or a beamName list too short,
    // counts as Missing.
    return modality && size_t(m) < field.beamName.size() && IsNoneName(field.beamName[size_t(m)])
               ? FieldBeam::NotChosen
               : FieldBeam::Missing;
}

ResultView MakeResultView(bool fieldPresent, FieldBeam beam, const FieldResult &result,
                          const QString &notice)
{
    const bool beamFound = beam == FieldBeam::Found;
    ResultView view;
    if (fieldPresent) {
        view.present = true;
        // With no beam found, cobalt, minutes and valid keep false and 0, so the box is drawn red
        // with an MU line and no time line.
        if (beamFound) {
            view.cobalt = result.cobalt;
            view.minutes = result.minutes;
            view.valid = result.valid;
        }
        // MU is copied even without a found beam.
        view.MU = result.MU;
        // A field without an energy has a choice to make, not data to look for.
        view.cause = !result.valid && !result.warnings.isEmpty() ? result.warnings.first()
                     : beam == FieldBeam::NotChosen ? QStringLiteral("No beam energy selected")
                     : beam == FieldBeam::Missing
                         ? QStringLiteral("The beam is not in the beam data.")
                     : !notice.isEmpty() || result.notes.isEmpty() ? notice
                                                                   : result.notes.first();
        // For example MU 300.8 gives "MU = 300.8", and a cobalt-60 beam's 1.25 gives "Minutes =
        // 1.25".
        view.line =
            view.cobalt
                ? QStringLiteral("Minutes = ") + FormatNumber(view.MU, QStringLiteral("##.00"))
                : QStringLiteral("MU = ") + FormatNumber(view.MU, QStringLiteral("###.0"));
        // A cobalt-60 line is already in minutes, so only a linac beam with a positive time gets
        // the second line.
        if (!view.cobalt && view.minutes > 0.0)
            view.timeLine = QStringLiteral("(") +
                            FormatNumber(view.minutes, QStringLiteral("##.00")) +
                            QStringLiteral(" min)");
    }
    // This runs with or without a field. Warnings come first, then the cause only when there are
    // none, then each note not already listed; e.g. with no warnings and the cause equal to the
    // first note, that note appears once.
    QStringList tip = result.warnings;
    if (tip.isEmpty() && !view.cause.isEmpty())
        tip << view.cause;
    for (const QString &note : result.notes)
        if (!tip.contains(note))
            tip << note;
    view.toolTip = tip.join(QLatin1Char('\n'));
    return view;
}

TPSView MakeTPSView(const FieldClass *field, int beamSubType)
{
    TPSView view;
    // Without a field, `field`, `checked` and `inputsEnabled` stay false.
    if (!field) {
        view.buttonText = QStringLiteral("TPS MU:");
        view.text = QStringLiteral("NA");
        return view;
    }
    view.field = true;
    view.checked = field->TPSEnable;
    view.inputsEnabled = field->TPSEnable;
    // Any other subtype, -1 included, gives "TPS MU: ?".
    view.buttonText = beamSubType == BeamClass::kSubTypeLinac      ? QStringLiteral("TPS MU:")
                      : beamSubType == BeamClass::kSubTypeCobalt60 ? QStringLiteral("TPS minutes:")
                                                                   : QStringLiteral("TPS MU: ?");
    if (field->TPSEnable) {
        view.showsNumber = true;
        view.value = field->TPSMU;
        // The mask points to a string literal, so the view can keep it after the call returns.
        view.mask = beamSubType == BeamClass::kSubTypeCobalt60 ? "##.00" : "####.0";
        view.text = FormatNumber(view.value, QLatin1String(view.mask));
    } else {
        view.text = QStringLiteral("NA");
    }
    return view;
}
