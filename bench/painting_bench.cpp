// What the panel costs at start-up and on every paint, each beside its floor:
// one memcpy of the bytes the operation must write, measured in the same run.
// The program runs once per process: main() starts it, and the benchmarks
// call into it while it waits for its next message.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/measure.h"

#include "panel/layout.h"
#include "panel/skin_catalogue.h"
#include "protocol/panel_messages.h"
#include "shell/quellpad_dlg.h"
#include "shell/shell_globals.h"
#include "sim/acpi_device.h"
#include "sim/process.h"
#include "sim/trace.h"
#include "sim/volume_world.h"
#include "sim/world.h"

namespace {

using bench::MeasureAgainstFloor;

size_t DecodedBytes(const SkinCatalogue& skin) {
    size_t bytes = 0;
    for (SkinImage image : skin.slots)
        if (image) bytes += static_cast<size_t>(FreeImage_GetPitch(image)) * FreeImage_GetHeight(image);
    return bytes;
}

// Decoding and premultiplying every image of the skin, as start-up does.
void SkinLoad(benchmark::State& state) {
    int vista = static_cast<int>(state.range(0));
    SkinCatalogue probe;
    FillSkinCatalogue(probe, vista);
    size_t decoded = DecodedBytes(probe);
    FreeSkin(probe, vista);
    MeasureAgainstFloor(state, decoded, [vista] {
        SkinCatalogue skin;
        FillSkinCatalogue(skin, vista);
        benchmark::DoNotOptimize(skin.slots[0]);
        FreeSkin(skin, vista);
    });
    state.counters["decoded_MB"] = static_cast<double>(decoded) / 1e6;
}
BENCHMARK(SkinLoad)->Arg(0)->Arg(1)->ArgName("vista")->Unit(benchmark::kMillisecond);

// The whole panel composed and copied to the window.
void FullPaint(benchmark::State& state) {
    MeasureAgainstFloor(state, static_cast<size_t>(panelWidth) * panelHeight * 4, [] { theDialog->OnPaint(); });
}
BENCHMARK(FullPaint)->Unit(benchmark::kMicrosecond);

// The skin of another scale: the set drawn for 144 or 192 DPI decoded and
// premultiplied, as a panel starting there (or moved there) does; 216 DPI
// (225 %) is the 192-DPI set resampled.
void SkinLoadAtScale(benchmark::State& state) {
    int vista = static_cast<int>(state.range(0)), dpi = static_cast<int>(state.range(1));
    SkinCatalogue probe;
    FillSkinCatalogue(probe, vista, dpi);
    size_t decoded = DecodedBytes(probe);
    FreeSkin(probe, vista);
    MeasureAgainstFloor(state, decoded, [vista, dpi] {
        SkinCatalogue skin;
        FillSkinCatalogue(skin, vista, dpi);
        benchmark::DoNotOptimize(skin.slots[0]);
        FreeSkin(skin, vista);
    });
    state.counters["decoded_MB"] = static_cast<double>(decoded) / 1e6;
}
BENCHMARK(SkinLoadAtScale)
    ->Args({0, 144})
    ->Args({0, 192})
    ->Args({1, 144})
    ->Args({1, 192})
    ->Args({1, 216})
    ->ArgNames({"vista", "dpi"})
    ->Unit(benchmark::kMillisecond);

// The whole panel at 150 % and 200 %: the panel's skin and window at that
// scale for the run, then back to 96 DPI.
void FullPaintAtScale(benchmark::State& state) {
    int dpi = static_cast<int>(state.range(0));
    auto scaleTo = [](int to) {
        FreeSkin(skinCatalogue, vistaMode);
        FillSkinCatalogue(skinCatalogue, vistaMode, to);
        theDialog->dpi = to;
        SetWindowPos(theDialog->m_hWnd, nullptr, 0, 0, ToPixels(panelWidth, to), ToPixels(panelHeight, to),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    scaleTo(dpi);
    MeasureAgainstFloor(state, static_cast<size_t>(ToPixels(panelWidth, dpi)) * ToPixels(panelHeight, dpi) * 4,
                        [] { theDialog->OnPaint(); });
    scaleTo(kPanelDpi);
}
BENCHMARK(FullPaintAtScale)->Arg(144)->Arg(192)->ArgName("dpi")->Unit(benchmark::kMicrosecond);

// One slider strip, as on every pointer move of a drag.
void BrightnessSliderRedraw(benchmark::State& state) {
    MeasureAgainstFloor(state, static_cast<size_t>(SliderTrackWidth) * SliderStripHeight * 4,
                        [] { theDialog->RedrawBrightnessSlider(); });
}
BENCHMARK(BrightnessSliderRedraw)->Unit(benchmark::kMicrosecond);

// The item under a point, over a grid covering the panel.
void HitTestPanel(benchmark::State& state) {
    std::vector<POINT> points;
    for (int y = 0; y < 408; y += 17)
        for (int x = 0; x < 776; x += 23) points.push_back(POINT{x, y});
    size_t next = 0;
    MeasureAgainstFloor(state, sizeof(int), [&] {
        const POINT& point = points[next];
        next = next + 1 == points.size() ? 0 : next + 1;
        benchmark::DoNotOptimize(HitTest(*theDialog, vistaMode, point.x, point.y));
    });
}
BENCHMARK(HitTestPanel);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    sim::ResetWorld();
    sim::TheWorld().colorEngineRunning = true;
    // The driver and the mixer answer, as the input benchmarks write to them.
    sim::TheAcpiDevice().present = true;
    sim::TheAcpiDevice().level = 7;
    sim::AddSpeakersMixer(0, 65535, 30000, 2, false);
    sim::Process process;
    process.Start();
    if (!theDialog) return 1;
    // Every row live, so that every paint draws every item.
    for (int& enabled : theDialog->itemEnabled) enabled = 1;
    theDialog->volumeMax = 65535;
    theDialog->colorMode = 3;
    theDialog->resolutionMode = 2;
    theDialog->powerMode = 5;
    // The trace is the simulation's, not the program's cost.
    sim::SetTraceMuted(true);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    sim::SetTraceMuted(false);
    process.Post(UM_PANEL_QUIT, kQuitCode, 0);
    return 0;
}
