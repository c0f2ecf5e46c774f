// The effect model table: "effectmodel.txt" read through the repository as numbered models that
// name an effect and a scene, then looked up and read again.

#include "module/driverkernel/table/effectmodel.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"

namespace Fuzz::EffectModel {

namespace {

using Framework::DriverKernel::Table::IEffectModel;

bool FindsAny(IEffectModel& table)
{
    bool found = false;
    for (const std::uint32_t id : {0u, 1u, 2u, 4u, 0xFFFFFFFFu})
        found = table.Find(id) != nullptr || found;
    return found;
}

} // namespace

bool Run(std::string_view input)
{
    return RunTable<IEffectModel>("effectmodel.txt", input, DriverKernelTable::CreateEffectModel,
                                  DriverKernelTable::DestroyEffectModel, FindsAny);
}

Seeds MakeSeeds()
{
    return {TextFile({"<model>", "modelID 4", "effectID 3 70000", "sceneID 2", "playTime 500", "playLoop 1",
                      "</model>", "<model>", "modelID 4", "playTime 5", "</model>", "# <model>", "<model>",
                      "modelID -1", "effectID 1", "</model>", "<model>", "modelID 9"})};
}

} // namespace Fuzz::EffectModel
