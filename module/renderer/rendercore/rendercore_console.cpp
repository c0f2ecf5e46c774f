// The render core's "rc_" console words, the screenshot and the map rotation.

#include <memory>
#include <utility>

#include "module/driverkernel/data/loader.h"
#include "module/driverkernel/data/map.h"
#include "module/driverkernel/data/mapeffect.h"
#include "module/driverkernel/data/mapkeepout.h"
#include "module/driverkernel/data/mapobject.h"
#include "module/driverkernel/table/sky.h"
#include "module/renderer/kernelservices.h"
#include "module/renderer/rendercontext/geometryrenderer.h"
#include "module/renderer/rendercontext/planerenderer.h"
#include "module/renderer/rendercontext/skyeffect.h"
#include "module/renderer/rendercore/rendercore.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource/units/map.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/runtime.h"
#include "module/system/util/util.h"
#include "platform/filesystem.h"
#include "platform/process.h"

namespace {

// Registers a table of console words with the command filter and carries them out when OnMessage
// passes one on. Most words change a switch in the device manager that the next Update or Render
// reads; others call a renderer or set a field of the core. Two do larger work: one saves a
// screenshot, the other loads a map with its layers, turns them and writes them back. A word has
// to stand both in the table and in the comparison chain to work.
struct RenderWord {
    const char* word;
    // Must match what OnConsoleCommand reads: a word whose branch reads argument 1 needs a count
    // of 2 here.
    int count;
};

// Every word with its exact argument count, in the order they are compared.
constexpr RenderWord kRenderWords[] = {
    {"rc_wireframe", 1},   {"rc_windowmouse", 1},  {"rc_skybox", 1},       {"rc_changesky", 1},
    {"rc_flare", 1},       {"rc_refresh_flare", 1}, {"rc_envwater", 1},    {"rc_glow", 1},
    {"rc_mipmap", 1},      {"rc_geomipmap", 2},    {"rc_usemipmap", 1},    {"rc_envmap", 1},
    {"rc_shadow", 1},      {"rc_specularmap", 1},  {"rc_fog", 1},          {"rc_shadowtexture", 1},
    {"rc_renderobj", 1},   {"rc_rendergui", 1},    {"rc_rendergeo", 1},    {"rc_obb", 1},
    {"rc_staticgeometry", 1}, {"rc_bloom", 1},     {"rc_gamma", 1},        {"rc_timelimit", 1},
    {"rc_rotatemap", 2},   {"rc_capture", 0},      {"rc_edge", 1},         {"rc_renderinfo", 1},
};

// Inclusive, so rc_changesky accepts 0 to 6.
constexpr std::uint32_t kLastSkyType = 6;

long IntArg(const CConsoleCommandMsg& command, std::uint32_t index)
{
    return System::ToLong(command.GetArg(index).c_str());
}

float FloatArg(const CConsoleCommandMsg& command, std::uint32_t index)
{
    return static_cast<float>(System::ToDouble(command.GetArg(index).c_str()));
}

// Any number other than 0 means on, so 2 and -1 both give 1 and the switches hold just 0 or 1.
std::uint8_t SwitchArg(const CConsoleCommandMsg& command) { return IntArg(command, 0) != 0 ? 1 : 0; }

} // namespace

// Without a command filter nothing is registered and the flag stays false, which later tells
// UnregisterCommands that there is nothing to undo.
void CRenderCore::RegisterCommands()
{
    if (ICommandFilter* commands = Framework::Renderer::Kernel::Commands()) {
        for (const RenderWord& entry : kRenderWords)
            commands->Register(entry.word, entry.count);
        m_bCommandsRegistered = true;
    }
}

// The destructor calls this even when Initialize never ran; the flag keeps such a core from
// removing words it did not register.
void CRenderCore::UnregisterCommands()
{
    if (!m_bCommandsRegistered)
        return;
    // The filter is fetched again rather than remembered, since it may be gone by now; the flag is
    // cleared either way.
    if (ICommandFilter* commands = Framework::Renderer::Kernel::Commands()) {
        for (const RenderWord& entry : kRenderWords)
            commands->Unregister(entry.word);
    }
    m_bCommandsRegistered = false;
}

// Relies on OnMessage having checked the device manager. Branches that run to the end return true;
// rc_timelimit, rc_rotatemap, rc_edge and rc_renderinfo do their work but return false, so the
// message counts as not taken.
bool CRenderCore::OnConsoleCommand(const CConsoleCommandMsg& command)
{
    const std::string& word = command.word;
    RenderSwitches& switches = m_pDxMgr->GetSwitches();
    if (word == "rc_wireframe") {
        // The number is passed on as given, not reduced to 0 or 1 as the switches are.
        m_pDxMgr->SetWireframe(static_cast<std::uint32_t>(IntArg(command, 0)));
    } else if (word == "rc_windowmouse") {
        m_pDxMgr->ShowWindowsCursor(SwitchArg(command) != 0);
    } else if (word == "rc_skybox") {
        switches.skyBox = SwitchArg(command);
    } else if (word == "rc_changesky") {
        const long type = IntArg(command, 0);
        // The sign is tested before the unsigned comparison. A type such as 7 or -1 changes
        // nothing, yet the word is still taken. An accepted type holds until the next Update sets
        // the frame's own sky type.
        if (type >= 0 && static_cast<unsigned long>(type) <= kLastSkyType)
            m_pSky->SetSkyType(static_cast<std::uint32_t>(type));
    } else if (word == "rc_flare") {
        switches.lensFlare = SwitchArg(command);
    } else if (word == "rc_refresh_flare") {
        using Framework::DriverKernel::Table::ISky;
        // Only exactly 1 reloads the table; other numbers are taken without effect.
        if (IntArg(command, 0) == 1 && ISky::ms_pInstance != nullptr)
            ISky::ms_pInstance->Reload();
    } else if (word == "rc_envwater") {
        switches.envWater = SwitchArg(command);
    } else if (word == "rc_glow") {
        switches.glow = SwitchArg(command);
    } else if (word == "rc_mipmap") {
        // The bias is stored before mip mapping is switched on, and setting a bias turns mip
        // mapping on even if rc_usemipmap had turned it off.
        switches.mipBias = FloatArg(command, 0);
        m_pDxMgr->SetMipMapping(true);
    } else if (word == "rc_geomipmap") {
        // The first argument is an on or off switch and the second a fraction, which is why this
        // word needs two.
        m_pGeometry->SetMipmap(IntArg(command, 0) != 0, FloatArg(command, 1));
    } else if (word == "rc_usemipmap") {
        m_pDxMgr->SetMipMapping(SwitchArg(command) != 0);
    } else if (word == "rc_envmap") {
        m_pDxMgr->SetEnvMapName(command.GetArg(0));
    } else if (word == "rc_shadow") {
        switches.shadow = SwitchArg(command);
    } else if (word == "rc_specularmap") {
        switches.specularMap = SwitchArg(command);
    } else if (word == "rc_fog") {
        switches.fog = SwitchArg(command);
    } else if (word == "rc_shadowtexture") {
        m_pPlane->SetShadowTexture(SwitchArg(command) != 0);
    } else if (word == "rc_renderobj") {
        switches.objects = SwitchArg(command);
    } else if (word == "rc_rendergui") {
        switches.ui = SwitchArg(command);
    } else if (word == "rc_rendergeo") {
        switches.mapGeometry = SwitchArg(command);
    } else if (word == "rc_obb") {
        switches.boxes = SwitchArg(command);
    } else if (word == "rc_staticgeometry") {
        m_pGeometry->SetStaticGeometry(SwitchArg(command) != 0);
    } else if (word == "rc_bloom") {
        switches.bloom = SwitchArg(command);
    } else if (word == "rc_gamma") {
        // Stored in the switches as well as applied, so the two stay in step.
        switches.gamma = FloatArg(command, 0);
        m_pDxMgr->SetGamma(switches.gamma);
    } else if (word == "rc_timelimit") {
        // The cast makes -1 into 4294967295, a gap that no 32-bit difference can exceed, so
        // purging stops. With 0 a purge runs on each tick whose time differs from the last purge.
        m_dwPurgeInterval = static_cast<std::uint32_t>(IntArg(command, 0));
        return false;
    } else if (word == "rc_rotatemap") {
        RotateMap(command.GetArg(0), static_cast<int>(IntArg(command, 1)));
        return false;
    } else if (word == "rc_capture") {
        // The word is taken whether or not the picture could be saved; the outcome is only
        // printed.
        Capture();
    } else if (word == "rc_edge") {
        m_bEdge = SwitchArg(command) != 0;
        return false;
    } else if (word == "rc_renderinfo") {
        m_bRenderInfo = SwitchArg(command) != 0;
        return false;
    } else {
        return false;
    }
    return true;
}

void CRenderCore::Capture()
{
    namespace Kernel = Framework::Renderer::Kernel;
    const std::string name = ScreenshotName(Platform::GetLocalTime());
    // The parts are joined without adding a separator, so the property has to end with one.
    const std::string folder = Kernel::Property("RealDataPath") + "screenshot\\";
    // Made before saving, as the folder may not exist yet.
    Platform::CreateDirectories(folder);
    if (m_pDxMgr->SaveScreenshot(folder + name))
        Kernel::Print("Screen captured: " + name);
    else
        Kernel::Print("Screen Capture Failed");
}

// Fixed-width, zero-filled fields make the names sort by time, and the milliseconds tell apart
// shots taken within one second. Hour 7, minute 5, second 9 and 42 milliseconds end the name in
// 07h 05m 09s 0042.jpg.
std::string CRenderCore::ScreenshotName(const Platform::LocalTime& time)
{
    return Util::Format("talmire %04d %02d %02d %02dh %02dm %02ds %04d.jpg", time.year, time.month, time.day,
                        time.hour, time.minute, time.second, time.milliseconds);
}

// Turns the map and its layers in memory first and saves only afterwards, overwriting the files
// they were loaded from. Running it twice therefore turns the map twice.
void CRenderCore::RotateMap(const std::string& name, int kind)
{
    using namespace Framework::ResManager;
    using Framework::DriverKernel::IData;
    namespace Data = Framework::DriverKernel::Data;
    namespace Kernel = Framework::Renderer::Kernel;
    // Tested before anything is loaded, because the same name is used to write files further down.
    if (!Data::Loader::IsRelativeName(name)) {
        Kernel::Print("rc_rotatemap: the map name must stay inside the map folder: " + name);
        return;
    }
    IResource::IRepository* repository = IResource::IRepository::ms_pInstance;
    IResource* loaded = LoadMap(name + ".map");
    auto* map = dynamic_cast<Resource::Units::Map*>(loaded);
    Data::Map* mapData = map != nullptr ? map->GetMapData() : nullptr;
    // Three failures meet here: nothing was loaded, the resource is not a map, or the map has no
    // data.
    if (mapData == nullptr) {
        Kernel::Print("rc_rotatemap: no map " + name);
        // Releases through the loaded pointer, since the map pointer is null when the resource was
        // of another kind.
        if (loaded != nullptr && repository != nullptr)
            repository->Release(loaded);
        return;
    }
    // The keys are kept in variables because the save loop below refers to them by address.
    const ResourceKey objectKey{name + ".mol", ResourceType::MapObject};
    const ResourceKey effectKey{name + ".mel", ResourceType::MapEffect};
    const ResourceKey keepoutKey{name + ".mal", ResourceType::MapKeepout};
    // The three layers are optional: one that comes back null is skipped both when turning and
    // when saving.
    std::unique_ptr<IData> objects = OpenResource(objectKey);
    std::unique_ptr<IData> effects = OpenResource(effectKey);
    std::unique_ptr<IData> keepout = OpenResource(keepoutKey);

    // The layers turn on the map as it was: a turned position is measured from the old sides.
    const std::uint32_t width = mapData->GetStock().dwWidth;
    // Both sides are copied out before Rotate, which may change the stock they are read from.
    const std::uint32_t height = mapData->GetStock().dwHeight;
    mapData->Rotate(kind);
    if (auto* layer = dynamic_cast<Data::MapObject*>(objects.get()))
        layer->Rotate(kind, width, height);
    if (auto* layer = dynamic_cast<Data::MapEffect*>(effects.get()))
        layer->Rotate(kind, width, height);
    // This layer needs only the kind of turn, not the old sides.
    if (auto* layer = dynamic_cast<Data::MapKeepout*>(keepout.get()))
        layer->Rotate(kind);
    // Has to follow the turn of the map data and come before Save, so that the map resource
    // matches its turned data when it is written.
    map->Rebuild();

    map->Save(name + ".map");
    // The pairs hold plain pointers; the layers stay owned by the unique pointers above, which
    // outlive the loop.
    for (const auto& [key, data] : {std::pair{&objectKey, objects.get()}, std::pair{&effectKey, effects.get()},
                                    std::pair{&keepoutKey, keepout.get()}}) {
        if (data != nullptr)
            SaveResource(*key, *data);
    }
    if (repository != nullptr) {
        // Gives back the use taken by LoadMap. The map pointer is not used after this, and the
        // removal below goes by key instead.
        repository->Release(map);
        // Drops the repository's entry for the map, so that a later load does not depend on the
        // entry from before the turn.
        repository->Remove(ResourceKey{name + ".map", ResourceType::Map});
    }
}
