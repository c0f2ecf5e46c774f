// Speed of the weapon trails of human dolls: the trace bodies of 100 dolls with a "double" weapon,
// both lines sampled every frame after a move of 0.5, then ticked by a 16 ms frame and collected
// into a fresh frame. The measuring stick appends the same number of trace records (quads,
// ribbons, ghost meshes, sprites) to reserved vectors. The counter "trace/append" is the first
// time over the second.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "compare.h"
#include "module/dollstage/doll/human/effect/bodies.h"
#include "module/dollstage/framedescription.h"
#include "module/system/message/message.h"
#include "main_body_double.h"
#include "texture_shelf.h"

namespace {

namespace Human = Framework::DollStage::Doll::Human;
namespace Linked = Framework::DollStage::Doll::Linked;

constexpr int kTraceDolls = 100;
constexpr float kTraceMove = 0.5f;

// Warms the traces up, takes one frame as a sample to learn how many records it holds, then times
// that frame against plain appends of the same counts. The sample has to come after the warm-up,
// since its counts fix the work of the append side for the whole run.
void BM_TraceBodiesVsRecordAppend(benchmark::State& state)
{
    Framework::System::Message::Allocator messages;
    TextureShelf shelf;
    for (const char* name : {"effect/hit/eff_swordtrace.tpack", "effect/hit/eff_slash.tpack", "effect/hit/eff_bloodtrace.tpack"})
        shelf.PutPack(name, 4);
    Linked::LinkedMeshEntry entry;
    entry.mesh = static_cast<Linked::LinkedMeshEntry::Mesh*>(shelf.PutMesh("blade.mesh"));
    entry.texturePack = shelf.PutPack("blade.tpack", 1);

    // Held by pointer, so a body keeps its address as the vector grows; each trace is built on its
    // body and gets no position in later updates. Bodies are declared first and so outlive the
    // traces.
    std::vector<std::unique_ptr<MainBodyDouble>> bodies;
    std::vector<std::unique_ptr<Human::Effect::CBloodTrace>> traces;
    for (int i = 0; i < kTraceDolls; ++i) {
        auto body = std::make_unique<MainBodyDouble>();
        body->position = {0.0f, 0.0f, static_cast<float>(i) * 3.0f};
        body->facing = {1.0f, 0.0f};
        body->trace.kind = "double";
        // Two segments at z 0 and two at z 0.5, each pair reaching up to y 1 and y 0.8.
        body->trace.lines = {{{0, 0, 0}, {0, 1, 0}}, {{0, 0, 0}, {0, 0.8f, 0}}, {{0, 0, 0.5f}, {0, 1, 0.5f}}, {{0, 0, 0.5f}, {0, 0.8f, 0.5f}}};
        // Both entries, on every doll, point to the same mesh and texture pack.
        body->entries = {entry, entry};
        traces.push_back(std::make_unique<Human::Effect::CBloodTrace>(*body));
        traces.back()->Update({16, 2, 2, 2, 0, 1, 1.0f, 1.0f});
        bodies.push_back(std::move(body));
    }
    SMeshInstance instance;
    // State carries over between calls: x keeps growing by 0.5, so the 60 warm-up calls and the
    // sample leave every body at x 30.5.
    const auto traceFrame = [&] {
        // Starts with nothing reserved, so this side also pays for the growth of the frame's
        // vectors.
        SFrameDescription frame;
        for (int i = 0; i < kTraceDolls; ++i) {
            bodies[static_cast<std::size_t>(i)]->position.x += kTraceMove;
            Human::Effect::CBloodTrace& trace = *traces[static_cast<std::size_t>(i)];
            trace.Update({16, 1, 2, 2, 0, 1, 1.0f, 1.0f});
            trace.Tick(16);
            trace.FillInstance(frame, instance);
        }
        benchmark::DoNotOptimize(frame.traceQuads.data());
        return frame;
    };
    // Warm up into the steady state, then count what a frame holds.
    for (int i = 0; i < 60; ++i)
        traceFrame();
    const SFrameDescription sample = traceFrame();
    const std::size_t quads = sample.traceQuads.size();
    const std::size_t ribbons = sample.traceRibbons.size();
    const std::size_t meshes = sample.traceMeshes.size();
    const std::size_t sprites = sample.sprites.size();
    // Ribbons and ghost meshes own inner lists, so their total lengths are counted as well as the
    // records.
    std::size_t ribbonPoints = 0, meshCopies = 0;
    for (const auto& ribbon : sample.traceRibbons)
        ribbonPoints += ribbon.points.size();
    for (const auto& mesh : sample.traceMeshes)
        meshCopies += mesh.copies.size();

    const auto appendFrame = [&] {
        SFrameDescription frame;
        // Reserving covers only the outer vectors; each ribbon and ghost mesh below still
        // allocates its own list.
        frame.traceQuads.reserve(quads);
        frame.traceRibbons.reserve(ribbons);
        frame.traceMeshes.reserve(meshes);
        frame.sprites.reserve(sprites);
        for (std::size_t i = 0; i < quads; ++i)
            frame.traceQuads.push_back({{{static_cast<float>(i)}, {}, {}, {}}, nullptr, 0.5f, 0});
        for (std::size_t i = 0; i < ribbons; ++i) {
            STraceRibbonInstance& ribbon = frame.traceRibbons.emplace_back();
            // Spreads the points evenly by whole division: 7 points over 2 ribbons would give 3
            // each, dropping the remainder.
            ribbon.points.resize(ribbons != 0 ? ribbonPoints / ribbons : 0);
        }
        for (std::size_t i = 0; i < meshes; ++i) {
            STraceMeshRecord& mesh = frame.traceMeshes.emplace_back();
            mesh.copies.resize(meshes != 0 ? meshCopies / meshes : 0);
        }
        for (std::size_t i = 0; i < sprites; ++i)
            frame.sprites.emplace_back();
        benchmark::DoNotOptimize(frame.traceQuads.data());
        return frame;
    };
    CompareSides(state, 1, "trace", traceFrame, "append", appendFrame);
    state.counters["quads"] = static_cast<double>(quads);
    state.counters["ribbons"] = static_cast<double>(ribbons);
    // Counts the copies inside the mesh records, not the records themselves.
    state.counters["ghosts"] = static_cast<double>(meshCopies);
    // Destroys the traces while the bodies, shelf and message allocator still exist.
    traces.clear();
}
BENCHMARK(BM_TraceBodiesVsRecordAppend)->Unit(benchmark::kMicrosecond);

} // namespace
