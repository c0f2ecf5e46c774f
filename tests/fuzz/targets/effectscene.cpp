// The effect scene table: "effectscene.txt" read through the repository as the composed effects
// by category and id, each a set of scenes of controls with key lists, then looked up and read
// again.

#include "module/driverkernel/table/effectscene.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"

namespace Fuzz::EffectScene {

namespace {

using Framework::DriverKernel::Table::IEffectScene;

// Reads every control of every scene; true when there is a category.
bool ReadEffects(IEffectScene& table)
{
    std::size_t spans = 0;
    for (const auto& [code, category] : table.GetCategories()) {
        for (const auto& [id, effect] : category.i_mapEffect) {
            table.Find(static_cast<std::uint32_t>(code) << 16 | id);
            for (const auto& [sceneId, scene] : effect.mapScenes) {
                for (const auto& control : scene->controls)
                    spans += control->rotation.GetSpans().size() + control->alpha.GetSpans().size() +
                             control->scale.GetSpans().size() + control->color.GetSpans().size() +
                             control->position.GetSpans().size();
            }
        }
    }
    table.FindCategory(1);
    table.Find(0x00010001);
    return !table.GetCategories().empty() && spans != 0;
}

} // namespace

bool Run(std::string_view input)
{
    return RunTable<IEffectScene>("effectscene.txt", input, DriverKernelTable::CreateEffectScene,
                                  DriverKernelTable::DestroyEffectScene, ReadEffects);
}

Seeds MakeSeeds()
{
    return {TextFile({"<cate> 3 fire", "<effect>", "id 5", "name blaze", "<list>", "res 1 a.dds", "res 2 \"b c.dds\"",
                      "</list>", "<scene>", "sceneid 1", "name first", "<control>", "active true", "unitid 4",
                      "bonename Bip01", "lifetime 10 20", "animtime 5", "animpath walk.ani",
                      "startposition 0 1 2", "endposition 3 4 5", "bone_animation Bip01 a b 1 2 3",
                      "color (0, 1, 1, 1) (500, 1, 0, 0)", "alpha 0 1 100 0.5 7", "rotation 0 90",
                      "scale (0, 1, 1, 1) (10, 1, 1, 1)", "position (0, 0, 0, 0)", "</control>", "</scene>",
                      "<scene>", "sceneid 0", "</scene>", "<scene>", "sceneid 1", "</scene>", "</effect>",
                      "<effect>", "id 5", "</effect>", "</cate>", "<cate> 3 again", "</cate>", "<cate> 4 open",
                      "<effect>", "id 1", "<scene>", "sceneid 2", "<control>"})};
}

} // namespace Fuzz::EffectScene
