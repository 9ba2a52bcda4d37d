#pragma once

// A temporary folder beside the application, also the user's data folder, with its "VekPinnacle"
// folder, recorded messages, fresh global state, and the beam data of the mapping tests: unit
// "LinacA" (alternate name "TB1") with the photon beam "6X" (the tables of mutest::MakePhotonBeam,
// wedges "W30" and "W15", the latter also named "15deg") and the electron beam "9E" (cone "10x10");
// unit "LinacB" with a photon beam "6X" of its own.

#include "dosimetry/MUTestSupport.h"

#include "core/Globals.h"
#include "core/PatientState.h"
#include "core/TreatmentUnitsState.h"
#include "document/FieldClass.h"
#include "planimport/PinnacleElement.h"
#include "planimport/PinnacleElementList.h"
#include "planimport/PinnacleFileSyntax.h"
#include "planimport/PinnaclePlanFiles.h"
#include "platform/AtomicFile.h"
#include "platform/Locations.h"
#include "platform/ScriptedAnswerer.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace plantest {

using Tree = std::shared_ptr<PinnacleElementList>;

// The tree as indented lines "level|type|tag|value", children below their block start.
inline void DumpTree(const Tree &list, int depth, QStringList &out)
{
    if (!list)
        return;
    for (const auto &e : list->item) {
        out << QString(depth, u' ') +
                   QStringLiteral("%1|%2|%3|%4").arg(e->level).arg(e->type).arg(e->tag, e->value);
        DumpTree(e->container, depth + 1, out);
    }
}

inline QStringList DumpTree(const Tree &list)
{
    QStringList out;
    DumpTree(list, 0, out);
    return out;
}

// The patient-file text of a field: every stored value of it, its block and dose points.
inline QString FieldText(const FieldClass &field)
{
    QString text;
    QTextStream out(&text);
    field.Save(out);
    out.flush();
    return text;
}

class PlanFixture : public mutest::GlobalsGuard
{
protected:
    void SetUp() override
    {
        mutest::GlobalsGuard::SetUp();
        ASSERT_TRUE(dir.isValid());
        InitGlobals();
        SetBesideApplicationFolder(dir.path());
        SetUserDataFolder(dir.path());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("VekPinnacle")));

        photon = mutest::MakePhotonBeam();
        auto w15 = mutest::MakeWedge(QStringLiteral("W15"));
        w15->altNames = {QStringLiteral("15deg")};
        mutest::AddModifier(photon, w15);
        photon->index = 0;
        electron = mutest::MakeElectronBeam();
        electron->index = 1;
        linacA = std::make_shared<MachineClass>();
        linacA->name = QStringLiteral("LinacA");
        linacA->altNames = {QStringLiteral("TB1")};
        linacA->index = 0;
        linacA->beam = {photon, electron};
        auto photonB = mutest::MakePhotonBeam();
        photonB->index = 0;
        linacB = std::make_shared<MachineClass>();
        linacB->name = QStringLiteral("LinacB");
        linacB->index = 1;
        linacB->beam = {photonB};
        gMachines = {linacA, linacB};
    }

    void TearDown() override
    {
        gMachines.clear();
        gPatients.clear();
        gPatientIndex = -1;
        SetBesideApplicationFolder(QString());
        SetUserDataFolder(QString());
        mutest::GlobalsGuard::TearDown();
    }

    QString PlanPath(const QString &name) const
    {
        return QDir(dir.path()).filePath(QStringLiteral("VekPinnacle/") + name);
    }

    // Writes a planning file into "VekPinnacle" (Latin-1, as the server sends it).
    void WritePlanFile(const QString &name, const QString &text) const
    {
        ASSERT_TRUE(WriteFileAtomically(PlanPath(name), text.toLatin1()));
    }

    // Parses `text` as the file "parsed.txt"; null when the reader refuses it.
    Tree Parse(const QString &text) const
    {
        WritePlanFile(QStringLiteral("parsed.txt"), text);
        auto root = std::make_shared<PinnacleElementList>();
        QString error;
        return ParsePinnacleFile(PlanPath(QStringLiteral("parsed.txt")), *root, error) ? root
                                                                                       : nullptr;
    }

    QTemporaryDir dir;
    ScriptedAnswerer::Scope answers;
    std::shared_ptr<BeamClass> photon;
    std::shared_ptr<BeamClass> electron;
    std::shared_ptr<MachineClass> linacA;
    std::shared_ptr<MachineClass> linacB;
};

} // namespace plantest
