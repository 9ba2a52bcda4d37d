#include "app/SheetScreenshots.h"

#include "beamdata/BeamDataLookups.h"
#include "core/BeamClass.h"
#include "core/MachineClass.h"
#include "core/PatientState.h"
#include "core/SettingsState.h"
#include "document/BlockClass.h"
#include "document/CurrentSelection.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "document/SetupClass.h"
#include "dosimetry/CalcMU.h"
#include "platform/PrinterSetup.h"
#include "printing/BeamDataPrintouts.h"
#include "printing/CalcSheet.h"
#include "ui/gap/GapPrintout.h"
#include "ui/gap/GapWndw.h"
#include "ui/pdd/PDDWndw.h"
#include "ui/print/PrintCommands.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <functional>

namespace {

// Twice the points of the page, so that the small print can be read in the picture.
constexpr double kScale = 2.0;

void SavePage(const QString &path, const std::function<void(QPainter &, const QRect &)> &draw)
{
    const QRect page = PrintablePagePoints().toRect();
    QImage image(int(page.width() * kScale), int(page.height() * kScale), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter g(&image);
    g.scale(kScale, kScale);
    draw(g, page);
    g.end();
    image.save(path);
}

// A copy of the current field that shares nothing it could change: its own block (a new
// block's material and thickness, which the beam data know), dose points and raster.
std::shared_ptr<FieldClass> CopyOfField(const FieldClass &field)
{
    auto copy = std::make_shared<FieldClass>(field);
    copy->block = std::make_shared<BlockClass>();
    copy->block->Init();
    copy->dosePoint.clear();
    copy->numDosePoints = 0;
    copy->buffer.reset();
    copy->bufferDirty = true;
    copy->radiiValid = false;
    return copy;
}

void SaveSheet(const QString &folder, const QString &name, const std::shared_ptr<SetupClass> &setup)
{
    const SheetValues values = CalculateSheet(setup);
    const int pages = SheetPageCount(setup, PrintablePagePoints().toRect(), values);
    for (int k = 0; k < pages; ++k)
        SavePage(
            QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(name).arg(k + 1)),
            [&](QPainter &g, const QRect &page) { DrawPage(setup, g, page, values, nullptr, k); });
}

} // namespace

std::shared_ptr<SetupClass> BusyPhotonSheetSetup(const SetupClass &setup, const FieldClass &current)
{
    // The 30-degree wedge heel X2, the tray, a square block, 40 dose points (one with a negative
    // depth), no staff names: several warnings.
    auto busy = std::make_shared<SetupClass>(setup);
    busy->pField = CopyOfField(current);
    FieldClass &field = *busy->pField;
    field.modality = FieldClass::kModalityPhoton;
    field.wedgeName = QStringLiteral("W30");
    field.wedgeOrientation = FieldClass::kWedgeHeelX2;
    field.trayName = QStringLiteral("Block Tray");
    field.block->x = {-3.0, 3.0, 3.0, -3.0};
    field.block->y = {-3.0, -3.0, 3.0, 3.0};
    field.block->numPoints = 4;
    for (int i = 0; i < 40; ++i) {
        auto p = std::make_shared<DosePointClass>();
        p->Init(i);
        p->name = QStringLiteral("P%1").arg(i + 1);
        p->x = -4.0 + (i % 9);
        p->y = -4.0 + (i / 9 % 9);
        p->rgb = QColor::fromHsv((i * 37) % 360, 255, 230);
        field.dosePoint.push_back(p);
    }
    field.dosePoint[1]->physDepth = -1.0;
    field.numDosePoints = int32_t(field.dosePoint.size());
    return busy;
}

void SavePrintoutPictures(const QString &folder)
{
    std::shared_ptr<FieldClass> current;
    if (!gSetup || !gSetup->pMachine || !gSetup->pBeam || !GetCurrentField(current))
        return;
    if (!gPS)
        gPS = std::make_shared<PrinterSetup>();

    SaveSheet(folder, QStringLiteral("sheet-busy"), BusyPhotonSheetSetup(*gSetup, *current));

    // An electron field of the same unit: 12 MeV with the 10 x 10 cone, set up as the Electron
    // page sets it (at SSD, the cone on the skin at the 100 cm the cone's data are given at, the
    // field size at the isocentre).
    auto electron = std::make_shared<SetupClass>(*gSetup);
    electron->pField = CopyOfField(*current);
    electron->pField->modality = FieldClass::kModalityElectron;
    electron->pField->setupMode = FieldClass::kSetupSSD;
    electron->pField->SSD = 100.0;
    electron->pField->fsMode = FieldClass::kFSAtIsocenter;
    electron->pField->beamName[size_t(FieldClass::kModalityElectron)] = QStringLiteral("12 MeV");
    electron->pField->coneName = QStringLiteral("10x10");
    const int32_t beam = GetBeamIndex(gSetup->pMachine, QStringLiteral("12 MeV"));
    if (beam >= 0 && size_t(beam) < gSetup->pMachine->beam.size()) {
        electron->pBeam = gSetup->pMachine->beam[size_t(beam)];
        SaveSheet(folder, QStringLiteral("sheet-electron"), electron);
    }

    // The printouts of the current photon beam, the gap calculator and the depth-dose graph.
    const BeamClass &photon = *gSetup->pBeam;
    const std::pair<const char *, BeamTable> tables[] = {{"printout-pdd", BeamTable::PDD},
                                                         {"printout-tmr", BeamTable::TMR}};
    for (const auto &[name, table] : tables)
        SavePage(QDir(folder).filePath(QLatin1String(name) + QStringLiteral(".png")),
                 [&](QPainter &g, const QRect &page) {
                     DrawBeamTablePage(g, PageInsideMargins(page), photon, table);
                 });
    if (photon.XOAR)
        SavePage(QDir(folder).filePath(QStringLiteral("printout-xoar.png")),
                 [&](QPainter &g, const QRect &page) {
                     DrawOARPage(g, PageInsideMargins(page), photon, *photon.XOAR);
                 });
    SavePage(QDir(folder).filePath(QStringLiteral("printout-gap.png")),
             [](QPainter &g, const QRect &page) { DrawGapSheet(g, page, *GapWndw::Instance()); });
    SavePage(QDir(folder).filePath(QStringLiteral("printout-depthdose.png")),
             [](QPainter &g, const QRect &page) { PDDWndw::Instance()->DrawPrintPage(g, page); });
    // The result globals describe the current field again.
    CalcMU(gSetup->pField, gSetup->pMachine, gSetup->pBeam);
}
