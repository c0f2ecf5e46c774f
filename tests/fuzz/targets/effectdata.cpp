// The effect unit table: "effectdata.txt" read through the repository as the descriptions of the
// effect units by category and name, then looked up and read again. Every description read is
// then made into its unit, which is started, ticked, drawn, stopped and given back.

#include <cstdint>
#include <memory>

#include "module/dollstage/effect/provider.h"
#include "module/dollstage/effect/unit/factory.h"
#include "module/dollstage/framedescription.h"
#include "module/driverkernel/data/loader.h"
#include "module/driverkernel/table/effectunit.h"
#include "module/resmanager/resource/units/effectdata.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"

namespace Fuzz::EffectData {

namespace {

using Framework::DriverKernel::Table::IEffectUnit;

constexpr const char* kNames[] = {"spfire", "sp", "dcblood", "msquake", "mhring", "x", ""};

bool FindsAny(IEffectUnit& table)
{
    bool found = false;
    for (const char* name : kNames)
        found = table.Find(name) != nullptr || found;
    return found;
}

namespace Effect = Framework::DollStage::Effect;
using Framework::ResManager::Resource::Units::EffectControl;
using Framework::ResManager::Resource::Units::EffectUnitDesc;

// The controls a unit is started with: a plain one over the whole pass, and one starting half way
// with every key-framed parameter, a random start and a following, timed animation.
std::unique_ptr<EffectControl[]> MakeControls()
{
    auto controls = std::make_unique<EffectControl[]>(2);
    controls[0].active = true;
    EffectControl& keyed = controls[1];
    keyed.active = true;
    keyed.lifetime1 = 500;
    keyed.animTime = 3;
    keyed.follow = true;
    keyed.randomStart = true;
    keyed.startPosition = {1.0f, 2.0f, 3.0f};
    keyed.rotation.SetKeys(false, 1000, {{0, 0.0f}, {999, 360.0f}});
    keyed.alpha.SetKeys(false, 1000, {{0, 1.0f}, {999, 0.0f}});
    keyed.scale.SetKeys(false, 1000, {{0, {1.0f, 1.0f, 1.0f}}, {500, {2.0f, 3.0f, 4.0f}}});
    keyed.color.SetKeys(false, 1000, {{0, {1.0f, 0.5f, 0.0f}}});
    keyed.position.SetKeys(true, 0, {{0, {0.0f, 0.0f, 0.0f}}, {300, {5.0f, 0.0f, -5.0f}}});
    return controls;
}

// Makes the unit of the description, plays it under each control and gives it back.
void PlayUnit(Effect::Unit::Factory& factory, Effect::Provider& owner, const EffectUnitDesc& desc,
              const EffectControl* controls)
{
    Effect::IUnit* unit = factory.Create(desc, &owner);
    if (unit == nullptr)
        return;
    Framework::DollStage::Sketch::Frustum planes{};
    for (int c = 0; c < 2; ++c) {
        unit->SetEnabled(true);
        unit->Start(controls[c], 1.0f, c == 0 ? 0u : 200u);
        for (const std::uint32_t dt : {0u, 16u, 350u, 2000u, 16u}) {
            unit->Update(dt);
            SFrameDescription frame;
            unit->Collect(frame);
            Framework::DollStage::Sketch::NodeList nodes;
            unit->GetNodes(nullptr, nodes);
            unit->IsInside(planes);
        }
        unit->Stop();
        unit->Rewind();
        unit->Update(16);
    }
    factory.Release(unit);
}

// Reads the input as the effect data file and plays the unit of every description it holds.
void PlayUnits(std::string_view input)
{
    std::unique_ptr<Framework::DriverKernel::IData> text = Framework::DriverKernel::Data::Loader::CreateData(
        Framework::DriverKernel::DataTypeId::Text2, input.data(), static_cast<std::uint32_t>(input.size()));
    if (text == nullptr)
        return;
    Framework::ResManager::Resource::Units::EffectData data("effectdata.txt");
    if (!data.Load(text))
        return;
    ResourceManager resources;
    MessageDrain drain;
    Effect::Unit::Factory factory;
    Effect::Provider owner; // bound to no doll: its transform is the identity
    const std::unique_ptr<EffectControl[]> controls = MakeControls();
    for (const auto& [code, descs] : data.GetDescs()) {
        for (const auto& [name, desc] : descs)
            PlayUnit(factory, owner, desc, controls.get());
    }
}

} // namespace

bool Run(std::string_view input)
{
    const bool answered = RunTable<IEffectUnit>("effectdata.txt", input, DriverKernelTable::CreateEffectUnit,
                                                DriverKernelTable::DestroyEffectUnit, FindsAny);
    PlayUnits(input);
    return answered;
}

Seeds MakeSeeds()
{
    return {TextFile({"<cate> 1", "<effectdata>", "name spfire", "unittype particle", "billboardtype camera",
                      "activestate explode", "size 2", "offset 0 1 0", "lifetime 300 800", "velocity 1 2",
                      "flatcolor 255 128 0 255", "addrotate 90", "tailstep 4 5 6.5 7 true",
                      "sound hit.wav 1 2 0.5 3 true", "light 1 2 3 4 5", "fog 1 2 3 4 5", "camera 1 0.5 2",
                      "mesh_status 300 0 2.5 glow", "mesh_color 1 0.5 0.25 0.5", "texturefile fire.dds",
                      "followdirection true", "</effectdata>", "<effectdata>", "name spsmoke", "size",
                      "</effectdata>", "</cate>", "<cate> 1", "<effectdata>", "name sptwice", "</effectdata>",
                      "</cate>", "<cate> 2", "<effectdata>", "name dcblood", "unittype decal", "</effectdata>",
                      "</cate>", "<cate> 11", "<effectdata>", "name msquake"}),
            // One description of each unit type that posts, paints or snows.
            TextFile({"<cate> 3", "<effectdata>", "name mhring", "unittype mesh", "mesh ring.msh",
                      "texturepack ring.tpk", "skeleton ring.bon", "animation spin.ani", "loopcount 1",
                      "animlength 400", "tailstep 3 50 0.5 300 true", "</effectdata>", "<effectdata>", "name mhloop",
                      "unittype mesh", "animlength 0", "</effectdata>", "</cate>", "<cate> 4", "<effectdata>",
                      "name ltflash", "unittype light", "light_range 8", "light_enable true", "light 1 2 255 128 0",
                      "bloom_enable true", "bloom 0.5 0.5", "</effectdata>", "</cate>", "<cate> 5", "<effectdata>",
                      "name qashake", "unittype quake", "camera 0 0.3 20", "</effectdata>", "</cate>", "<cate> 6",
                      "<effectdata>", "name snswing", "unittype sound", "sound swing.wav 2 80 30 300",
                      "</effectdata>", "<effectdata>", "name snloop", "unittype sound", "sound rain.wav 0 80 30 0",
                      "</effectdata>", "</cate>", "<cate> 8", "<effectdata>", "name wtsnow", "unittype weather",
                      "activestate snow", "emitrate 10", "maxelementcount 64", "startrange 5 20", "velocity 1 3",
                      "gravity 0 -1 0", "lifetime 500 1500", "texturefile snow.dds", "</effectdata>",
                      "<effectdata>", "name wtrain", "unittype weather", "activestate rain", "emitrate -1",
                      "maxelementcount -5", "flattexturefile splash.dds", "flatmaxelementcount 3",
                      "</effectdata>", "</cate>", "<cate> 11", "<effectdata>", "name msglow", "unittype meshstatus",
                      "mesh_status 3 1.5 2 body", "mesh_color 255 0 0 0.5", "texturefile glow.dds",
                      "</effectdata>", "</cate>"})};
}

} // namespace Fuzz::EffectData
