// Speed of the map editor's brushes when their lists are long, against the same step when they
// are empty, in the same run (long / empty, at most 2 each):
// - the raise brush (inner radius 5, falloff 5, spreading on) on a 256 x 256 map when the stroke's
//   undo record already holds 20,000 vertices;
// - a keep-out stroke step of brush 10 (19 x 19 cells) when the list already holds 50,000 cells;
// and a keep-out import of a file far larger than the map against the import of a file that holds
// just the part that lands on the map (large / part, at most 2).

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "compare.h"
#include "data_installation.h"
#include "module/driverkernel/data/loader.h"
#include "module/modelcenter/message/producermsg.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptool.h"
#include "module/system/message/message.h"
#include "recording_kernel.h"

namespace {

constexpr std::int32_t kSide = 256;
constexpr std::int32_t kRecorded = 20000;
constexpr std::int32_t kKeepOutListed = 50000;
constexpr int kBatch = 20;

using Clock = std::chrono::steady_clock;

// Runs `batch` (kBatch steps, returning the time they took) once after `toLong` and once after
// `toEmpty` (both untimed) each iteration, swapping which comes first every iteration so that
// neither always runs on the other's warm caches; prints the mean step of each and long / empty.
template <typename ToLong, typename ToEmpty, typename Batch>
void CompareLongWithEmpty(benchmark::State& state, const std::string& longName, ToLong toLong, ToEmpty toEmpty,
                          Batch batch)
{
    Clock::duration longTime{};
    Clock::duration emptyTime{};
    const auto run = [&](bool asLong) {
        state.PauseTiming();
        if (asLong)
            toLong();
        else
            toEmpty();
        state.ResumeTiming();
        (asLong ? longTime : emptyTime) += batch();
    };
    bool longFirst = true;
    for (auto _ : state) {
        run(longFirst);
        run(!longFirst);
        longFirst = !longFirst;
    }
    const double steps = static_cast<double>(state.iterations()) * kBatch;
    const double longNs = std::chrono::duration<double, std::nano>(longTime).count() / steps;
    const double emptyNs = std::chrono::duration<double, std::nano>(emptyTime).count() / steps;
    state.counters[longName + "_ns"] = longNs;
    state.counters["empty_ns"] = emptyNs;
    state.counters[longName + "/empty"] = emptyNs > 0 ? longNs / emptyNs : 0;
}

// A map editor on a new kSide x kSide map, with the message pool, kernel and data it needs.
struct BenchEditor {
    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    DataInstallation data{Framework::DriverKernel::Data::Loader::RootFolder()};
    CMaptool maptool;

    // Makes the map; false (the state skipped) when none is made.
    bool Open(benchmark::State& state)
    {
        maptool.Init();
        CPDCreateMapMsg create("bench.map", kSide, kSide);
        maptool.OnMessage(&create);
        if (maptool.GetResMessenger().GetMap() == nullptr || maptool.GetAttribute() == nullptr) {
            state.SkipWithError("no map");
            return false;
        }
        return true;
    }
};

// Each batch starts from its record: the 20,000 vertices lie outside the brush, whose own vertices
// the batch's first step records.
void BM_MaptoolRaiseBrushWithALongRecordAgainstAnEmptyOne(benchmark::State& state)
{
    BenchEditor editor;
    if (!editor.Open(state))
        return;
    CMaptoolEditHeight& height = editor.maptool.GetEditHeight();
    height.m_nInnerRadius = 5;
    height.m_nFalloff = 5;
    height.m_fStrength = 0.5f;
    height.m_bNoSmoothing = false;
    height.m_nCenterX = 40;
    height.m_nCenterY = 40;
    CMaptoolUndo& undo = editor.maptool.GetUndo();
    undo.SetKind(11);
    const auto fill = [&undo]() {
        undo.Clear();
        for (std::int32_t i = 0; i < kRecorded; ++i)
            undo.RecordHeight(i % kSide, 100 + i / kSide, 0.0f);
    };
    const auto batch = [&height]() {
        const auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            height.Brush(CMaptoolEditHeight::kRaiseCosine);
            benchmark::ClobberMemory();
        }
        return Clock::now() - start;
    };
    CompareLongWithEmpty(state, "recorded", fill, [&undo]() { undo.Clear(); }, batch);
}
BENCHMARK(BM_MaptoolRaiseBrushWithALongRecordAgainstAnEmptyOne)->Unit(benchmark::kMillisecond);

// Every timed step adds the same 361 new cells (rows 231 to 249, below the 50,000 listed ones, which
// fill rows 0 to 195) and posts the list; the untimed erase after it brings the list back. The
// posted messages go after every edit, as the stage takes them before the next one.
void BM_MaptoolKeepOutStepWithALongListAgainstAnEmptyOne(benchmark::State& state)
{
    BenchEditor editor;
    if (!editor.Open(state))
        return;
    Framework::Model::Tool::Map::Attribute& keepOut = *editor.maptool.GetAttribute();
    const auto take = [&editor]() { editor.kernel.posted.clear(); };
    // Each set-up ends with a step and its erase of its own. A cleared list leaves its cells' memory
    // to the allocator, which tidies it up at the next larger allocation (a few hundred
    // microseconds after 50,000 cells): the set-up's cost, which the first timed step would pay.
    const auto settle = [&]() {
        take();
        keepOut.AddCells(128, 240);
        take();
        keepOut.RemoveCells(128, 240);
        take();
    };
    const auto fill = [&]() {
        // Hidden while filled, so that the list is posted once and not after every cell.
        keepOut.Clear();
        keepOut.SetVisible(false);
        keepOut.SetBrushSize(1);
        for (std::int32_t i = 0; i < kKeepOutListed; ++i)
            keepOut.AddCells(i % kSide, i / kSide);
        keepOut.SetBrushSize(10);
        keepOut.SetVisible(true);
        settle();
    };
    const auto clear = [&]() {
        keepOut.Clear();
        keepOut.SetBrushSize(10);
        settle();
    };
    const auto batch = [&]() {
        Clock::duration time{};
        for (int i = 0; i < kBatch; ++i) {
            const std::size_t before = keepOut.GetCells().size();
            const auto start = Clock::now();
            keepOut.AddCells(128, 240);
            benchmark::ClobberMemory();
            time += Clock::now() - start;
            if (keepOut.GetCells().size() != before + 19 * 19) {
                state.SkipWithError("the step did not add the brush's 361 cells");
                break;
            }
            take();
            keepOut.RemoveCells(128, 240);
            take();
        }
        return time;
    };
    CompareLongWithEmpty(state, "listed", fill, clear, batch);
}
BENCHMARK(BM_MaptoolKeepOutStepWithALongListAgainstAnEmptyOne)->Unit(benchmark::kMillisecond);

// A keep-out file of 4096 x 1024 cells (4 MB) imported with the 256 x 256 cells from (1536, 384)
// on landing on the map, against a file of just those 256 x 256 cells imported at the corner. Both
// list the same cells; each import starts from an empty list. The list is hidden, so that nothing
// is posted. Both files are read before the timing (the resource pool keeps them).
void BM_MaptoolKeepOutImportOfALargeFileAgainstItsPartOnTheMap(benchmark::State& state)
{
    BenchEditor editor;
    if (!editor.Open(state))
        return;
    constexpr std::uint32_t kWidth = 4096, kHeight = 1024, kLeft = 1536, kTop = 384;
    const auto kept = [](std::uint32_t col, std::uint32_t row) { return (col * 7 + row * 3) % 61 == 0; };
    const auto file = [&kept](std::uint32_t width, std::uint32_t height, std::uint32_t left, std::uint32_t top) {
        std::string bytes(8 + std::size_t{width} * height, '\0');
        std::memcpy(bytes.data(), &width, 4);
        std::memcpy(bytes.data() + 4, &height, 4);
        for (std::uint32_t row = 0; row < height; ++row) {
            for (std::uint32_t col = 0; col < width; ++col)
                bytes[8 + std::size_t{row} * width + col] = kept(left + col, top + row) ? 1 : 0;
        }
        return bytes;
    };
    editor.kernel.GetPropertyManager()->SetValue("path_mapeffect", "MapEffect\\");
    editor.data.Write("MapEffect/large.mal", file(kWidth, kHeight, 0, 0));
    editor.data.Write("MapEffect/part.mal", file(kSide, kSide, kLeft, kTop));
    Framework::Model::Tool::Map::Attribute& keepOut = *editor.maptool.GetAttribute();
    keepOut.SetVisible(false);
    const auto importLarge = [&]() {
        keepOut.Clear();
        return keepOut.ImportWhole(-static_cast<std::int32_t>(kLeft), -static_cast<std::int32_t>(kTop), "large.mal");
    };
    const auto importPart = [&]() {
        keepOut.Clear();
        return keepOut.ImportWhole(0, 0, "part.mal");
    };
    const auto large = importLarge();
    const std::vector<std::int32_t> cells = keepOut.GetCells();
    const auto part = importPart();
    if (large != part || part != std::uint64_t{kSide} * kSide || cells.empty() || cells != keepOut.GetCells()) {
        state.SkipWithError("the two imports differ or read other than the map's cells");
        return;
    }
    CompareSides(
        state, 1, "large",
        [&] {
            importLarge();
            benchmark::ClobberMemory();
        },
        "part",
        [&] {
            importPart();
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_MaptoolKeepOutImportOfALargeFileAgainstItsPartOnTheMap)->Unit(benchmark::kMillisecond);

} // namespace
