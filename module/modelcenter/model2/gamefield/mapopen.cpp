/*
 * Turns a map-list row into the calls that show or drop a map: console lines for the kernel,
 * settings for the system environment and the camera, files for the pre-loader and messages for
 * the stage. A caller looks the row up once with FindMapRow and hands it to each step, so a
 * missing map is dealt with in one place. Steps that go through a singleton skip that work when it
 * is absent, so the rest of the map still opens. Nothing is remembered here between the calls.
 */
#include "module/modelcenter/model2/gamefield/mapopen.h"

#include <string>

#include "module/dollstage/message/mapmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/environment/environment.h"
#include "module/modelcenter/model2/actor/pc/body.h"
#include "module/resmanager/resource.h"
#include "module/system/util/util.h"

namespace Framework::ModelCenter::Model2::GameField {

namespace {

using Actor::PC::Post;

void Execute(const std::string& line)
{
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->ExecuteConsole(line);
}

} // namespace

void QueueMapResources(const Framework::Support::Map::List::Stock& row)
{
    using Framework::ResManager::IResource;
    using Framework::ResManager::ResourceType;
    IResource::IPreLoader* preloader = IResource::IPreLoader::ms_pInstance;
    if (preloader == nullptr)
        return;
    // The texts 1 to 4 are the ones that the stage messages below carry, so an index changed here
    // must be changed there too.
    preloader->Add({row.strText[1].c_str(), ResourceType::Map});
    preloader->Add({row.strText[2].c_str(), ResourceType::MapObject});
    preloader->Add({row.strText[3].c_str(), ResourceType::MapEffect});
    preloader->Add({row.strText[4].c_str(), ResourceType::MapKeepout});
    preloader->Add({row.strText22.c_str(), ResourceType::PreLoad});
}

const Framework::Support::Map::List::Stock* FindMapRow(std::uint16_t mapId)
{
    using Framework::Support::Map::List::IFlyweight;
    IFlyweight::IContainer* maps = IFlyweight::IContainer::ms_pInstance;
    // A missing list and an unknown id both end as a null row and leave the same log line.
    const IFlyweight* row = maps != nullptr ? maps->Find(mapId) : nullptr;
    if (row == nullptr) {
        Util::NullLog(Util::Format("%s %u", "잘못된 맵정보", static_cast<unsigned>(mapId)));
        return nullptr;
    }
    return row->Get();
}

bool IsListedMap(std::uint16_t mapId)
{
    using Framework::Support::Map::List::IFlyweight;
    IFlyweight::IContainer* maps = IFlyweight::IContainer::ms_pInstance;
    return maps != nullptr && maps->Find(mapId) != nullptr;
}

void ApplyEnvironment(const Framework::Support::Map::List::Stock& row)
{
    SystemModel::IEnvironment* environment = SystemModel::IEnvironment::ms_pInstance;
    if (environment == nullptr)
        return;
    // The environment is switched off before its key frames are replaced, and it is still off when
    // this function returns.
    environment->SetEnable(false);
    environment->Clear();
    environment->Load(row.strLight.c_str());
    environment->SetDayLength(row.nDayLength);
}

void ExecuteMapLines(const Framework::Support::Map::List::Stock& row)
{
    Execute(Util::Format("ds_zfar %f", static_cast<double>(row.fFarClip)));
    // The name is pasted into a console line, where a blank would split it into further arguments.
    const std::string environmentMap = row.strEnvironment.c_str();
    if (Util::IsOneWord(environmentMap))
        Execute("rc_envmap " + environmentMap);
    else if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->PrintConsole("rc_envmap: the map's environment map is not one word: \"" +
                                                  environmentMap + "\"");
    // Any non-zero flag is written as 1: a flag of 5 with the value 0.5 gives "rc_geomipmap 1
    // 0.500000".
    Execute(Util::Format("rc_geomipmap %d %f", row.bTerrainLod != 0 ? 1 : 0, static_cast<double>(row.fTerrainLod)));
}

void PostEnvironmentMap(const Framework::Support::Map::List::Stock& row)
{
    Post(new CCreateEnvironmentMapMsg(MapFile(row)));
}

void PostMapPlacements(const Framework::Support::Map::List::Stock& row)
{
    Post(new CMapWaterVisibilityMsg(1));
    Post(new CLoadStaticObjectMsg(row.strText[2].c_str()));
    Post(new CLoadStaticEffectMsg(row.strText[3].c_str()));
    Post(new CSetMapKeepOutFileMsg(row.strText[4].c_str()));
}

void CloseMap()
{
    // No row is needed, so this may run even when no map was opened.
    if (SystemModel::IEnvironment::ms_pInstance != nullptr)
        SystemModel::IEnvironment::ms_pInstance->SetEnable(false);
    Post(new CMapFogMsg(1.0f, 100.0f, 110.0f, 0.0f, 0.0f, 0.0f));
    Post(new CClearStaticObjectMsg());
    Post(new CClearStaticEffectMsg());
    Post(new CDestroyEnvironmentMapMsg());
}

void ApplyCameraLimits(C3DCamera& camera, const Framework::Support::Map::List::Stock& row)
{
    // The first eight values are two groups of four, near at 0 to 3 and far at 4 to 7. The second
    // of each group, 1 and 5, is a height and goes to its own setter.
    camera.SetNearLimit(row.fCamera[0], row.fCamera[2], row.fCamera[3]);
    camera.SetFarLimit(row.fCamera[4], row.fCamera[6], row.fCamera[7]);
    camera.SetNearHeight(row.fCamera[1]);
    camera.SetFarHeight(row.fCamera[5]);
}

} // namespace Framework::ModelCenter::Model2::GameField
