/*
 * Turns the parsed trees of the planning server's files into the rows the browser lists, and
 * splits time stamps into numbers for sorting. Each row reader walks blocks by tag with Is, a
 * comparison that ignores letter case, and fills its cells through the query functions. Those
 * lookups accept null, so a missing block leaves empty cells instead of failing. Row cells follow
 * the order of the column enums. The patient reader splits one description field into several
 * cells, and the beam reader descends to control point "#0" for gantry and wedge.
 */
#include "planimport/PlanningServerLists.h"

#include "planimport/BeamMapping.h"
#include "planimport/PinnacleElementList.h"
#include "planimport/PinnacleQueries.h"
#include "platform/NumberParse.h"

#include <QRegularExpression>

namespace {

using Tree = std::shared_ptr<PinnacleElementList>;

bool Is(const QString &tag, const char *name)
{
    return tag.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

int32_t LeadingNumber(const QString &text)
{
    // Only the digits the text begins with (after an optional sign): "12:30" gives 12.
    static const QRegularExpression lead(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch m = lead.match(text);
    if (!m.hasMatch())
        return 0;
    // Val converts the captured digits and ToInt32 brings the result into the int32 range; for
    // example, "  -7 cm" gives -7.
    return ToInt32(Val(m.captured(1)));
}

std::array<int32_t, 6> GetPinnacleDate(const QString &text)
{
    std::array<int32_t, 6> fields{};
    // The text is split at single spaces, so two blanks in a row leave the time piece empty and
    // the time fields at 0.
    const QStringList pieces = text.split(u' ');
    const QStringList date = pieces.value(0).split(u'-');
    const QStringList time = pieces.size() > 1 ? pieces.at(1).split(u':') : QStringList();
    // Missing pieces keep the zero the array started with, so a text holding only a date gives 0
    // for hour, minute and second.
    for (int i = 0; i < 3; ++i) {
        if (i < date.size())
            fields[size_t(i)] = LeadingNumber(date.at(i));
        if (i < time.size())
            fields[size_t(3 + i)] = LeadingNumber(time.at(i));
    }
    return fields;
}

std::vector<QStringList> ReadInstitutionPatients(const Tree &tree)
{
    std::vector<QStringList> rows;
    if (!tree)
        return rows;
    for (const auto &list : tree->item) {
        if (!Is(list->tag, "PatientLiteList") || !list->container)
            continue;
        for (const auto &lite : list->container->item) {
            if (!Is(lite->tag, "PatientLite") || !lite->container)
                continue;
            // Each key starts as "?" and is overwritten by every occurrence, so the last one in
            // the block stands.
            QString id = QStringLiteral("?");
            QString path = QStringLiteral("?");
            QString description = QStringLiteral("?");
            for (const auto &e : lite->container->item) {
                if (Is(e->tag, "PatientID"))
                    id = e->value;
                else if (Is(e->tag, "PatientPath"))
                    path = e->value;
                else if (Is(e->tag, "FormattedDescription"))
                    description = e->value.trimmed();
            }
            // Only a description that is blank after trimming drops the row. A missing one is
            // still "?", which gives "?" as last name and empty cells after it.
            if (description.isEmpty())
                continue;
            const QStringList parts = description.split(QStringLiteral("&&"));
            // value() gives an empty string for any part the description lacks, and part 2 is
            // never shown. With A&&B&&C&&D&&E&&F the cells are A, B, D, E, F, followed by ID and
            // path.
            rows.push_back({parts.value(0), parts.value(1), parts.value(3), parts.value(4),
                            parts.value(5), id, path});
        }
    }
    return rows;
}

PinnacleIdentity ReadPatientIdentity(const Tree &tree)
{
    PinnacleIdentity identity;
    identity.patientID = GetStructureDatum(tree, QStringLiteral("PatientID"));
    // Both parts are joined unconditionally, so a file without names gives the bare text ", ".
    identity.name = GetStructureDatum(tree, QStringLiteral("LastName")) + QStringLiteral(", ") +
                    GetStructureDatum(tree, QStringLiteral("FirstName"));
    identity.id = GetStructureDatum(tree, QStringLiteral("MedicalRecordNumber"));
    identity.comment = GetStructureDatum(tree, QStringLiteral("Comment"));
    identity.doctor = GetStructureDatum(tree, QStringLiteral("RadiationOncologist"));
    // "Female" or "F"; a value that merely contains an F ("Unspecified") is not female.
    const QString gender = GetStructureDatum(tree, QStringLiteral("Gender")).trimmed();
    identity.gender = gender.startsWith(u'F', Qt::CaseInsensitive) ? 1 : 0;
    identity.genderGiven = !gender.isEmpty();
    return identity;
}

std::vector<QStringList> ReadPlanRows(const Tree &tree, bool &found)
{
    std::vector<QStringList> rows;
    const Tree plans = GetPinnacleStructure(tree, QStringLiteral("PlanList"));
    // found reports only whether the PlanList block exists; a list with no Plan blocks still sets
    // it.
    found = bool(plans);
    if (!plans)
        return rows;
    for (const auto &e : plans->item) {
        if (!Is(e->tag, "Plan") || !e->container)
            continue;
        const Tree plan = e->container;
        const Tree version = GetPinnacleStructure(plan, QStringLiteral("ObjectVersion"));
        // Cells follow PlanColumn. Without an ObjectVersion block both time cells stay empty.
        rows.push_back(
            {GetStructureDatum(plan, QStringLiteral("PlanID")),
             GetStructureDatum(plan, QStringLiteral("PlanName")),
             GetStructureDatum(plan, QStringLiteral("PrimaryImageType")),
             version ? GetStructureDatum(version, QStringLiteral("CreateTimeStamp")) : QString(),
             version ? GetStructureDatum(version, QStringLiteral("WriteTimeStamp")) : QString(),
             GetStructureDatum(plan, QStringLiteral("Dosimetrist")),
             GetStructureDatum(plan, QStringLiteral("planner")),
             GetStructureDatum(plan, QStringLiteral("Comment"))});
    }
    return rows;
}

std::vector<QStringList> ReadTrialRows(const Tree &tree)
{
    std::vector<QStringList> rows;
    if (!tree)
        return rows;
    // Only the top level is scanned; Trial blocks nested deeper are not listed.
    for (const auto &e : tree->item) {
        if (!Is(e->tag, "Trial") || !e->container)
            continue;
        const Tree version = GetPinnacleStructure(e->container, QStringLiteral("ObjectVersion"));
        rows.push_back(
            {GetStructureDatum(e->container, QStringLiteral("Name")),
             version ? GetStructureDatum(version, QStringLiteral("CreateTimeStamp")) : QString(),
             version ? GetStructureDatum(version, QStringLiteral("WriteTimeStamp")) : QString()});
    }
    return rows;
}

std::vector<QStringList> ReadBeamRows(const Tree &trial)
{
    std::vector<QStringList> rows;
    const Tree beams = GetPinnacleStructure(trial, QStringLiteral("BeamList"));
    if (!beams)
        return rows;
    for (const auto &e : beams->item) {
        if (!Is(e->tag, "Beam") || !e->container)
            continue;
        const Tree beam = e->container;
        const QString modality = GetStructureDatum(beam, QStringLiteral("Modality"));
        const int32_t kind = GetPinnacleModality(modality);
        QString gantry, wedge = QStringLiteral("none"), orientation, mlc = QStringLiteral("N");
        // Each step of this chain passes null on when a block is missing, so point ends up null
        // and gantry, wedge and orientation keep their defaults.
        Tree point = GetPinnacleStructure(beam, QStringLiteral("CPManager"));
        point = GetPinnacleStructure(point, QStringLiteral("ControlPointList"));
        point = GetPinnacleStructure(point, QStringLiteral("#0"));
        if (point) {
            gantry = GetStructureDatum(point, QStringLiteral("Gantry"));
            if (const Tree context = GetPinnacleStructure(point, QStringLiteral("WedgeContext"))) {
                const QString name = GetStructureDatum(context, QStringLiteral("WedgeName"));
                // An empty wedge name keeps "none", so a context without a named wedge still reads
                // as no wedge.
                if (!name.isEmpty())
                    wedge = name;
                orientation = GetStructureDatum(context, QStringLiteral("Orientation"));
            }
        }
        const QString useMLC = GetStructureDatum(beam, QStringLiteral("UseMLC"));
        // A blank UseMLC stays "N". Otherwise its numeric value decides: "0" gives "N" and "1"
        // gives "Y".
        if (!useMLC.isEmpty() && Val(useMLC) > 0)
            mlc = QStringLiteral("Y");
        QString wedgeOrCone = QStringLiteral("?");
        // Only kinds 0 and 1 from GetPinnacleModality fill this cell; any other kind keeps "?".
        if (kind == 0)
            wedgeOrCone = wedge;
        else if (kind == 1)
            wedgeOrCone = GetStructureDatum(beam, QStringLiteral("ElectronApplicatorName"));
        rows.push_back({GetStructureDatum(beam, QStringLiteral("Name")), modality,
                        GetStructureDatum(beam, QStringLiteral("MachineEnergyName")), gantry,
                        wedgeOrCone, orientation, mlc});
    }
    return rows;
}
