// Cost of one click on a jaw arrow of the main window, as the user feels it: the arrow's
// handler (the edit, the refresh of every control, the field list, the summary) and then the
// paint the event loop does after it, on a patient of 16 blocked 6 MV fields with 5 dose points
// each on the bundled sample linac; once with the main window alone and once with the isodose
// window open beside it. A 60 Hz frame is about 16 ms.
//
// The handler and the paint sit in functions of their own whose names end in "Step", so that
// instruction counts that do not depend on the machine's load can be taken with
//   valgrind --tool=callgrind (one command line)
//       --toggle-collect='*JawArrowHandlerStep*'
//       --toggle-collect='*PaintAfterArrowStep*'
//       build/bench/JawArrowBench
// (and split between the two with callgrind_annotate --inclusive=yes), divided by the calls
// callgrind reports for each step.

#include "BenchMain.h"
#include "SampleWorld.h"

#include "ui/isodose/IsodoseWndw.h"
#include "ui/kit/UpDownArrows.h"
#include "ui/main/VekWndw.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// One step of the X1 jaw, up or down: the handler alone.
[[gnu::noinline]] void JawArrowHandlerStep(VekWndw &window, bool up)
{
    UpDownArrows *arrows = window.PFSX1arrows();
    if (up)
        window.PFSX1arrows_Up(arrows);
    else
        window.PFSX1arrows_Down(arrows);
}

// What the event loop does after the handler: the posted update requests, so that the
// offscreen backing store really paints what the handler marked.
[[gnu::noinline]] void PaintAfterArrowStep()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void RunJawArrows(benchmark::State &state, bool withIsodoseWindow)
{
    if (!bench::MakeSixteenFieldPatient(5)) {
        state.SkipWithError("the sample beam data did not load");
        return;
    }
    VekWndw window;
    window.show();
    if (withIsodoseWindow)
        IsodoseWndw::Instance()->show();
    window.RefreshFromModel();
    QApplication::processEvents();
    bool up = true;
    for (auto _ : state) {
        // Alternate up and down so the field stays near 20 x 20 cm.
        JawArrowHandlerStep(window, up);
        PaintAfterArrowStep();
        up = !up;
        if (!window.ResultShownValid()) {
            state.SkipWithError("the blocked field gave no valid MU");
            break;
        }
    }
    if (withIsodoseWindow)
        IsodoseWndw::Instance()->hide();
}

void BM_JawArrowSixteenBlockedFields(benchmark::State &state)
{
    RunJawArrows(state, false);
}
BENCHMARK(BM_JawArrowSixteenBlockedFields)->Unit(benchmark::kMillisecond);

void BM_JawArrowSixteenBlockedFieldsIsodoseOpen(benchmark::State &state)
{
    RunJawArrows(state, true);
}
BENCHMARK(BM_JawArrowSixteenBlockedFieldsIsodoseOpen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::RunBenchmarks<QApplication>(argc, argv);
}
