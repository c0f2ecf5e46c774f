// Speed of the map editor's raise brush (inner radius 5, falloff 5, spreading on) on a 256 x 256
// map when the stroke's undo record already holds 20,000 vertices, against the same step with an
// empty record, in the same run (recorded / empty, at most 2). Each batch starts from its record:
// the 20,000 vertices lie outside the brush, whose own vertices the batch's first step records.

#include <chrono>
#include <cstdint>
#include <memory>

#include <benchmark/benchmark.h>

#include "data_installation.h"
#include "module/driverkernel/data/loader.h"
#include "module/modelcenter/message/producermsg.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptool.h"
#include "module/system/message/message.h"
#include "recording_kernel.h"

namespace {

constexpr std::int32_t kSide = 256;
constexpr std::int32_t kRecorded = 20000;
constexpr int kBatch = 20;

void BM_MaptoolRaiseBrushWithALongRecordAgainstAnEmptyOne(benchmark::State& state)
{
    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    DataInstallation data(Framework::DriverKernel::Data::Loader::RootFolder());
    CMaptool maptool;
    maptool.Init();
    CPDCreateMapMsg create("bench.map", kSide, kSide);
    maptool.OnMessage(&create);
    if (maptool.GetResMessenger().GetMap() == nullptr) {
        state.SkipWithError("no map");
        return;
    }
    CMaptoolEditHeight& height = maptool.GetEditHeight();
    height.m_nInnerRadius = 5;
    height.m_nFalloff = 5;
    height.m_fStrength = 0.5f;
    height.m_bNoSmoothing = false;
    height.m_nCenterX = 40;
    height.m_nCenterY = 40;
    CMaptoolUndo& undo = maptool.GetUndo();
    undo.SetKind(11);

    using Clock = std::chrono::steady_clock;
    Clock::duration recordedTime{};
    Clock::duration emptyTime{};
    const auto batch = [&height]() {
        const auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            height.Brush(CMaptoolEditHeight::kRaiseCosine);
            benchmark::ClobberMemory();
        }
        return Clock::now() - start;
    };
    const auto fill = [&undo]() {
        undo.Clear();
        for (std::int32_t i = 0; i < kRecorded; ++i)
            undo.RecordHeight(i % kSide, 100 + i / kSide, 0.0f);
    };
    bool recordedFirst = true;
    for (auto _ : state) {
        if (recordedFirst) {
            fill();
            recordedTime += batch();
            undo.Clear();
            emptyTime += batch();
        } else {
            undo.Clear();
            emptyTime += batch();
            fill();
            recordedTime += batch();
        }
        recordedFirst = !recordedFirst;
    }
    const double steps = static_cast<double>(state.iterations()) * kBatch;
    const double recordedNs = std::chrono::duration<double, std::nano>(recordedTime).count() / steps;
    const double emptyNs = std::chrono::duration<double, std::nano>(emptyTime).count() / steps;
    state.counters["recorded_ns"] = recordedNs;
    state.counters["empty_ns"] = emptyNs;
    state.counters["recorded/empty"] = emptyNs > 0 ? recordedNs / emptyNs : 0;
}
BENCHMARK(BM_MaptoolRaiseBrushWithALongRecordAgainstAnEmptyOne)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// Speed of one keep-out stroke step of brush 10 (19 x 19 cells) on a 256 x 256 map when the list
// already holds 50,000 cells outside the brush, against the same step over an empty list, in the
// same run (listed / empty, at most 2). Each batch starts from its list; the batch's first step adds
// the brush's cells, the others find them listed.
constexpr std::int32_t kKeepOutListed = 50000;

void BM_MaptoolKeepOutStepWithALongListAgainstAnEmptyOne(benchmark::State& state)
{
    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    DataInstallation data(Framework::DriverKernel::Data::Loader::RootFolder());
    CMaptool maptool;
    maptool.Init();
    CPDCreateMapMsg create("keepout.map", kSide, kSide);
    maptool.OnMessage(&create);
    Framework::Model::Tool::Map::Attribute* keepOut = maptool.GetAttribute();
    if (maptool.GetResMessenger().GetMap() == nullptr || keepOut == nullptr) {
        state.SkipWithError("no map");
        return;
    }
    keepOut->SetBrushSize(10);
    using Clock = std::chrono::steady_clock;
    Clock::duration listedTime{};
    Clock::duration emptyTime{};
    const auto batch = [&]() {
        const auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            keepOut->AddCells(128, 240);
            benchmark::ClobberMemory();
        }
        const auto time = Clock::now() - start;
        kernel.posted.clear();
        return time;
    };
    const auto fill = [&]() {
        // Hidden while filled, so that the list is posted once and not after every cell.
        keepOut->Clear();
        keepOut->SetVisible(false);
        keepOut->SetBrushSize(1);
        for (std::int32_t i = 0; i < kKeepOutListed; ++i)
            keepOut->AddCells(i % kSide, i / kSide);
        keepOut->SetBrushSize(10);
        keepOut->SetVisible(true);
        kernel.posted.clear();
    };
    bool listedFirst = true;
    for (auto _ : state) {
        state.PauseTiming();
        if (listedFirst)
            fill();
        else
            keepOut->Clear();
        state.ResumeTiming();
        (listedFirst ? listedTime : emptyTime) += batch();
        state.PauseTiming();
        if (listedFirst)
            keepOut->Clear();
        else
            fill();
        state.ResumeTiming();
        (listedFirst ? emptyTime : listedTime) += batch();
        listedFirst = !listedFirst;
    }
    const double steps = static_cast<double>(state.iterations()) * kBatch;
    const double listedNs = std::chrono::duration<double, std::nano>(listedTime).count() / steps;
    const double emptyNs = std::chrono::duration<double, std::nano>(emptyTime).count() / steps;
    state.counters["listed_ns"] = listedNs;
    state.counters["empty_ns"] = emptyNs;
    state.counters["listed/empty"] = emptyNs > 0 ? listedNs / emptyNs : 0;
}
BENCHMARK(BM_MaptoolKeepOutStepWithALongListAgainstAnEmptyOne)->Unit(benchmark::kMillisecond);

} // namespace
