// Speed of the effect instances and their units.
//
// Pools: 512 effect instances and their 2,048 sprite units made and given back through the
// effect factory's pool type and the unit factory's pools, against the same objects made with new
// and given back with delete; both sides construct, type and initialise the same objects. The
// counter "pool/new_delete" is the pools' time over the heap's.
//
// Tick and collect: 512 playing instances of four sprite units each ticked through the effect
// reference and collected through the render-unit registry, against updating and collecting the
// same 2,048 units directly in a loop. The counter "instances/units" is the first time over the
// second.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "compare.h"
#include "framework/common/factory/element.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/doll/reference.h"
#include "module/dollstage/effect/factory.h"
#include "module/dollstage/effect/provider.h"
#include "module/dollstage/effect/reference.h"
#include "module/dollstage/effect/unit/factory.h"
#include "module/dollstage/effect/unit/sprite.h"
#include "module/dollstage/framedescription.h"
#include "module/dollstage/sketch.h"
#include "module/system/message/message.h"
#include "tests/module/dollstage/effect_stage.h"
#include "texture_shelf.h"

namespace {

namespace Effect = Framework::DollStage::Effect;

constexpr std::uint32_t kInstances = 512;
constexpr std::uint32_t kUnitsEach = 4;
constexpr std::uint32_t kBenchDoll = 0x10;
constexpr std::uint32_t kFourSprites = 0x00050001;

// The description of a sprite unit, drawing the texture when it is named.
Framework::ResManager::Resource::Units::EffectUnitDesc SpriteDesc(const std::string& texture)
{
    Framework::ResManager::Resource::Units::EffectUnitDesc desc;
    desc.name = "spark";
    desc.record.unitType = Effect::kUnitSprite;
    desc.record.textureFile = texture;
    return desc;
}

void BM_EffectPoolsVsNewDelete(benchmark::State& state)
{
    Framework::System::Message::Allocator messages;
    Effect::Unit::Factory units;
    const auto desc = SpriteDesc("");
    Framework::Common::Factory::Element<Effect::Factory::kPoolSize, Effect::Provider> instances;
    std::vector<Effect::Provider*> made(kInstances);
    std::vector<Effect::IUnit*> parts(kInstances * kUnitsEach);

    const auto poolSide = [&] {
        for (std::uint32_t i = 0; i < kInstances; ++i) {
            made[i] = instances.Create(1, nullptr);
            for (std::uint32_t u = 0; u < kUnitsEach; ++u)
                parts[i * kUnitsEach + u] = units.Create(desc, made[i]);
        }
        benchmark::DoNotOptimize(parts.data());
        for (std::uint32_t i = 0; i < kInstances; ++i) {
            for (std::uint32_t u = 0; u < kUnitsEach; ++u)
                units.Release(parts[i * kUnitsEach + u]);
            instances.Release(1, made[i]);
        }
    };
    const auto heapSide = [&] {
        for (std::uint32_t i = 0; i < kInstances; ++i) {
            made[i] = new Effect::Provider();
            for (std::uint32_t u = 0; u < kUnitsEach; ++u) {
                Effect::IUnit* unit = new Effect::Unit::Sprite();
                unit->SetType(Effect::kUnitSprite);
                unit->Init(desc, made[i]);
                parts[i * kUnitsEach + u] = unit;
            }
        }
        benchmark::DoNotOptimize(parts.data());
        for (std::uint32_t i = 0; i < kInstances; ++i) {
            for (std::uint32_t u = 0; u < kUnitsEach; ++u)
                delete parts[i * kUnitsEach + u];
            delete made[i];
        }
    };
    CompareSides(state, 4, "pool", poolSide, "new_delete", heapSide);
}
BENCHMARK(BM_EffectPoolsVsNewDelete)->Unit(benchmark::kMicrosecond);

void BM_EffectTickCollectVsUnitLoop(benchmark::State& state)
{
    Framework::System::Message::Allocator messages;
    TextureShelf shelf;
    shelf.PutTexture("spark.dds");
    Framework::DollStage::Sketch::CSketchBook book;
    Framework::DollStage::Doll::Reference::Provider dolls;
    dolls.Register(kBenchDoll, new EffectStage::OwnerDoll(kBenchDoll));
    EffectStage::SceneTable scenes;
    EffectStage::UnitTable table;
    std::vector<std::pair<std::int32_t, std::string>> entries;
    std::vector<Framework::ResManager::Resource::Units::EffectControl> controls;
    for (std::int32_t u = 1; u <= static_cast<std::int32_t>(kUnitsEach); ++u) {
        const std::string name = "spark" + std::to_string(u);
        table.descs[name] = SpriteDesc("spark.dds");
        entries.emplace_back(u, name);
        controls.push_back(EffectStage::ControlOf(u));
    }
    scenes.Put(kFourSprites, 1, entries, controls);
    auto units = std::make_unique<Effect::Unit::Factory>();
    auto factory = std::make_unique<Effect::Factory>();
    auto reference = std::make_unique<Effect::Reference>();
    // A pass so long that no unit finishes while the benchmark runs.
    constexpr std::uint32_t kLongPass = 3000000000u;
    std::vector<Effect::IUnit*> all;
    for (std::uint32_t id = 1; id <= kInstances; ++id) {
        factory->Register(kBenchDoll, id, kFourSprites);
        reference->Play(id, 1, 0, 0, kLongPass);
        const auto* instance = dynamic_cast<const Effect::Provider*>(reference->Find(id));
        all.insert(all.end(), instance->GetUnits().begin(), instance->GetUnits().end());
    }

    SFrameDescription frame;
    CTimeMsg tick(16, 0, 0);
    reference->OnMessage(&tick);
    book.Collect(frame);
    if (all.size() != kInstances * kUnitsEach || frame.sprites.size() != all.size()) {
        state.SkipWithError("the instances did not make and draw their units");
        return;
    }

    const auto instanceSide = [&] {
        frame.sprites.clear();
        reference->OnMessage(&tick);
        book.Collect(frame);
        benchmark::DoNotOptimize(frame.sprites.data());
    };
    const auto unitSide = [&] {
        frame.sprites.clear();
        for (Effect::IUnit* unit : all)
            unit->Update(16);
        for (Effect::IUnit* unit : all)
            unit->Collect(frame);
        benchmark::DoNotOptimize(frame.sprites.data());
    };
    CompareSides(state, 20, "instances", instanceSide, "units", unitSide);
    reference.reset();
    factory.reset();
    units.reset();
}
BENCHMARK(BM_EffectTickCollectVsUnitLoop)->Unit(benchmark::kMicrosecond);

} // namespace
