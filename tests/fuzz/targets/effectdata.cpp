// The effect unit table: "effectdata.txt" read through the repository as the descriptions of the
// effect units by category and name, then looked up and read again; the effect unit and the panel
// unit of every description read are made, started with keyed controls, ticked, drawn, stopped and
// given back.

#include <cstdint>
#include <memory>

#include "module/dollstage/doll.h"
#include "module/dollstage/doll/panel/units.h"
#include "module/dollstage/effect/provider.h"
#include "module/dollstage/effect/unit/factory.h"
#include "module/dollstage/framedescription.h"
#include "module/driverkernel/table/effectunit.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/effectdata.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"

namespace Fuzz::EffectData {

namespace {

using Framework::DriverKernel::Table::IEffectUnit;

// Each seed describes at least one of these names: the first spfire, dcblood and msquake, the
// second mhring, the third ptgather. The seeds have no description called "sp", "x" or the empty
// name; "sp" is only the beginning of some.
constexpr const char* kNames[] = {"spfire", "sp", "dcblood", "msquake", "mhring", "ptgather", "x", ""};

using Framework::ResManager::Resource::Units::EffectControl;
using Framework::ResManager::Resource::Units::EffectUnitDesc;

// Controls that start a unit at once, late, at random, and with every key, a following, timed
// animation and a start position.
std::vector<EffectControl> Controls()
{
    // The vector gets its full size here and never grows, so the reference to its third element
    // taken below stays valid.
    std::vector<EffectControl> controls(3);
    for (EffectControl& control : controls) {
        control.active = true;
        control.lifetime2 = 1000;
    }
    // RunUnits' ticks add up to 0, 16, 366, 2366 and 2382, so 250 is first passed by the third
    // tick and 750 by the fourth.
    controls[1].lifetime1 = 250;
    controls[1].lifetime2 = 750;
    controls[1].randomStart = true;
    EffectControl& keyed = controls[2];
    keyed.animTime = 3;
    keyed.follow = true;
    keyed.startPosition = {1.0f, 2.0f, 3.0f};
    keyed.rotation.SetKeys(false, 1000, {{0, 0.0f}, {500, 90.0f}});
    keyed.alpha.SetKeys(false, 1000, {{0, 1.0f}, {999, 0.0f}});
    // The scale is the one track given true and a length of 400. At the third tick's total of 366
    // its last key, at 200, is already past, while the rotation is still between its keys at 0 and
    // 500; the fourth tick passes both lengths, 400 and 1000.
    keyed.scale.SetKeys(true, 400, {{0, {1.0f, 1.0f, 1.0f}}, {200, {2.0f, 2.0f, 2.0f}}});
    keyed.color.SetKeys(false, 1000, {{0, {1.0f, 0.0f, 0.0f}}, {999, {0.0f, 1.0f, 0.0f}}});
    keyed.position.SetKeys(false, 1000, {{0, {0.0f, 0.0f, 0.0f}}, {999, {0.0f, 3.0f, 0.0f}}});
    return controls;
}

// Makes the effect unit and the panel unit of the description, starts each with every control
// and ticks, draws and places it a few times.
void RunUnits(const EffectUnitDesc& desc, const std::vector<EffectControl>& controls)
{
    namespace Effect = Framework::DollStage::Effect;
    namespace Panel = Framework::DollStage::Doll::Panel;
    // A step of no time, a short one, a middling one, one longer than any lifetime2 in Controls,
    // and a short one after that.
    static constexpr std::uint32_t kTicks[] = {0, 16, 350, 2000, 16};
    // Declared before the units so that it outlives them: both are given back before this function
    // returns.
    Effect::Provider owner; // bound to no doll: its transform is the identity
    Framework::DollStage::Sketch::Frustum planes{};
    // The factory is reached through its global instance, which is not checked here, so a caller
    // must have made both factories first, as RunEveryUnit does. A description that yields no unit
    // is skipped.
    if (Effect::IUnit* unit = Effect::IUnit::IFactory::ms_pInstance->Create(desc, &owner)) {
        // One unit goes through all the controls in turn, so the second and third start on a unit
        // that has already run and been stopped.
        for (const EffectControl& control : controls) {
            unit->SetEnabled(true);
            unit->Start(control, 1.0f, 100);
            for (std::uint32_t dt : kTicks) {
                unit->Update(dt);
                // The frame and the node list are new in each tick, so nothing drawn in one
                // carries over to the next.
                SFrameDescription frame;
                unit->Collect(frame);
                Framework::DollStage::Sketch::NodeList nodes;
                unit->GetNodes(nullptr, nodes);
                unit->IsInside(planes);
            }
            unit->Rewind();
            unit->Stop();
            // One more tick after the stop, which the panel unit below does not get.
            unit->Update(16);
        }
        // The unit goes back to the factory that made it instead of being deleted here.
        Effect::IUnit::IFactory::ms_pInstance->Release(unit);
    }
    auto* parent = reinterpret_cast<Panel::Effect*>(&owner); // carried by the units, never reached
    // The panel unit is made whether or not there was an effect unit, and runs the same controls
    // and ticks.
    if (Panel::IUnit* unit = Panel::IUnit::IFactory::ms_pInstance->Create(desc, parent)) {
        for (const EffectControl& control : controls) {
            unit->Start(control, 1.0f, 100);
            for (std::uint32_t dt : kTicks) {
                unit->Update(dt);
                SPanelInstance record;
                // The record holds one item before the unit collects into it.
                record.items.emplace_back();
                unit->Collect(record, Platform::MatrixIdentity(), 0, 32, 0, 32);
            }
            unit->Rewind();
            unit->Stop();
        }
        Panel::IUnit::IFactory::ms_pInstance->Release(unit);
    }
}

// Every description the file gave, made into its units.
void RunEveryUnit()
{
    using Framework::ResManager::IResource;
    using Framework::ResManager::Resource::Units::EffectData;
    // Without a repository there is nothing to read, and the lookups in FindsAny stand alone.
    IResource::IRepository* repository = IResource::IRepository::ms_pInstance;
    if (repository == nullptr)
        return;
    IResource* loaded = repository->Load({"effectdata.txt", Framework::ResManager::ResourceType::EffectData});
    // The cast gives null both for a failed load and for a resource of another type; no units are
    // made then, but a resource that did load is still released below.
    if (const auto* data = dynamic_cast<const EffectData*>(loaded)) {
        const std::vector<EffectControl> controls = Controls();
        // Made before the factories and so destroyed after them, once every unit has been given
        // back.
        MessageDrain drain;
        Framework::DollStage::Effect::Unit::Factory units;
        Framework::DollStage::Doll::Panel::Factory panelUnits;
        // The descriptions are used by reference from the loaded resource, which is why it is
        // released only after this loop.
        for (const auto& [code, descs] : data->GetDescs())
            for (const auto& [name, desc] : descs)
                RunUnits(desc, controls);
    }
    // Balances the Load above.
    if (loaded != nullptr)
        repository->Release(loaded);
}

bool FindsAny(IEffectUnit& table)
{
    bool found = false;
    // Find stands to the left of the || so that every name is looked up; with found first, a hit
    // on "spfire" would skip the rest.
    for (const char* name : kNames)
        found = table.Find(name) != nullptr || found;
    // Runs even when no name was found. A description such as the first seed's "spsmoke", which is
    // not in kNames, is made into units but does not count towards the result.
    RunEveryUnit();
    return found;
}

} // namespace

bool Run(std::string_view input)
{
    // RunTable is handed the functions that create and destroy the table, so FindsAny only borrows
    // it and must not keep the reference.
    return RunTable<IEffectUnit>("effectdata.txt", input, DriverKernelTable::CreateEffectUnit,
                                 DriverKernelTable::DestroyEffectUnit, FindsAny);
}

Seeds MakeSeeds()
{
    // The first file opens category 1 twice, has a "size" without a value, and ends inside
    // category 11 with neither block closed. The later ones carry out-of-the-ordinary counts and
    // rates, such as a maxelementcount of -5 and of 70000, the latter too large for 16 bits, and
    // an emitrate of -1 and -4.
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
                      "</effectdata>", "</cate>"}),
            TextFile({"<cate> 7", "<effectdata>", "name ptgather", "unittype particle", "activestate gather",
                      "emitrate 100", "maxelementcount 20", "startrange 1 3", "velocity 0 4", "endposition 0 2 0",
                      "lifetime 100 400", "texturepack fire.tpack", "texanimtime 200", "</effectdata>",
                      "<effectdata>", "name ptplane", "unittype particle", "activestate plane", "emitrate -4",
                      "maxelementcount 70000", "leaftype mesh", "mesh spark.msh", "texturepack fire.tpack",
                      "followdirection true", "gravity 0 -9.8 0", "acceleration 2", "</effectdata>",
                      "<effectdata>", "name ptrange", "unittype particle", "activestate exploderange",
                      "emitrate 1", "maxelementcount -5", "colorrange 0.5", "particlesize 1 2", "spawndirabs true",
                      "flattexturefile mark.dds", "flatmaxelementcount 3", "flatrenderrate 0.5", "</effectdata>",
                      "</cate>", "<cate> 9", "<effectdata>", "name swring", "unittype shockwave",
                      "texturefile ring.dds", "</effectdata>", "</cate>"})};
}

} // namespace Fuzz::EffectData
