/*
 * Builds the per-class stage settings of the character screens and shows one class at a time with
 * its map, sound and doll. MakeTable has to run first, because the reading functions only fill
 * entries that already exist; the filled table then feeds QueuePreload, and StepPreload is called
 * repeatedly until it answers true. A Show works from a single entry: LoadMap sets the background,
 * MakeDoll creates the figure, and Play has an effect only once that doll exists. The ms_pInstance
 * singletons read here are checked for null, so a missing one turns the step into a no-op or an
 * empty answer. The free functions at the end wrap console, modal, window and text access for the
 * scenes.
 */
#include "module/modelcenter/scene/stage.h"

#include "module/dollstage/message/dollcommand.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/idfactory.h"
#include "module/driverkernel/table/optiontable.h"
#include "module/driverkernel/table/stringrep.h"
#include "module/gamehandler/modal.h"
#include "module/modelcenter/environment/environment.h"
#include "module/modelcenter/model2/gamefield/mapopen.h"
#include "module/modelcenter/model2/gamefield/testmap.h"
#include "module/modelcenter/model2/remotedoll/remotedoll.h"
#include "module/modelcenter/producer/fadeproducer.h"
#include "module/modelcenter/systemmodel/eventsound.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/script.h"
#include "module/script/scriptresource.h"
#include "module/system/console/commandmsg.h"
#include "module/system/math/math_util.h"
#include "module/system/util/util.h"
#include "module/ui/uihandler.h"
#include "module/ui/window.h"
#include "module/uihandler/handlers.h"
#include "module/uihandler/message/envwndmsg.h"
#include "platform/debug.h"
#include "platform/math/math3d.h"
#include "share/logicobject/article/class/iflyweight.h"
#include "share/logicobject/support/map/list/iflyweight.h"
#include "share/packet/actionrecord.h"

namespace SceneStage {

namespace {

using Framework::ModelCenter::Model2::CTestMap;
using Framework::ModelCenter::Model2::RemoteDoll::CRemoteDoll;
using Framework::ResManager::IResource;

IIDFactory* DollIds()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetIDFactory() : nullptr;
}

void Sound(std::int32_t command, std::int32_t key)
{
    // Without the sound system the command is dropped, yet callers still update their own record
    // of the playing key.
    if (CEventSound::ms_pInstance != nullptr)
        CEventSound::ms_pInstance->Command(command, key);
}

// The direction of a facing value: the doll faces the yaw value x pi/2, as every doll of the game
// faces its yaw (0 faces -z, 2 faces +z).
Platform::Vector2 Direction(float facing) { return Math::DirectionFromYaw(facing * Math::kHalfPi); }

// Reads the floats of the line from token 2 into the fields; false when the line has too few.
bool Floats(const std::vector<std::string>& tokens, float* fields, std::size_t count)
{
    // The length is checked before anything is written, so a short line leaves the fields
    // untouched instead of half filled. With count 3 the line needs five tokens: key, class and
    // three values.
    if (tokens.size() < 2 + count)
        return false;
    for (std::size_t i = 0; i < count; ++i)
        fields[i] = Util::ToFloat(tokens[2 + i]);
    return true;
}

} // namespace

Table MakeTable()
{
    Table table;
    using Framework::Article::Class::IFlyweight;
    IFlyweight::IContainer* classes = IFlyweight::IContainer::ms_pInstance;
    if (classes == nullptr)
        return table;
    // A class id that occurs in two rows keeps its first entry, since emplace does not overwrite.
    for (const IFlyweight* row = classes->First(); row != nullptr; row = classes->Next())
        table.emplace(row->Get()->byClass, Entry{});
    return table;
}

std::uint32_t ReadLines(const std::vector<std::string>& lines, Table& table, bool meshes)
{
    std::uint32_t applied = 0;
    std::vector<std::string> tokens;
    for (const std::string& line : lines) {
        Util::TokenizeLine(line, tokens);
        if (tokens.size() < 3)
            continue;
        // Only the low byte selects the class, so an id of 258 addresses class 2. The lookup never
        // inserts, which keeps the table limited to the classes MakeTable found.
        const auto found = table.find(static_cast<std::uint8_t>(Util::ToInt(tokens[1]) & 0xFF));
        if (found == table.end())
            continue;
        Entry& entry = found->second;
        const std::string& key = tokens[0];
        bool taken = true;
        if (key == "stand")
            entry.stand = Util::ToFloat(tokens[2]);
        else if (key == "stand_special")
            entry.special = Util::ToFloat(tokens[2]);
        else if (key == "scale")
            entry.scale = Util::ToFloat(tokens[2]);
        else if (key == "position") {
            // The position sits in two separate fields, so it goes through a local array and is
            // copied back only when both values were present.
            float position[2] = {entry.x, entry.y};
            taken = Floats(tokens, position, 2);
            if (taken) {
                entry.x = position[0];
                entry.y = position[1];
            }
        } else if (key == "mapindex")
            entry.mapIndex = Util::ToInt(tokens[2]);
        else if (key == "cameratarget")
            taken = Floats(tokens, entry.target, 3);
        else if (key == "skeleton")
            entry.skeleton = tokens[2];
        else if (key == "stand_anim")
            entry.standAnim = tokens[2];
        else if (key == "stand_special_anim")
            entry.specialAnim = tokens[2];
        else if (key == "mesh" && meshes)
            entry.meshes.push_back(tokens[2]);
        else
            taken = false;
        // Repeated lines count each time: a later scalar value replaces the earlier one, while a
        // "mesh" line adds to the list. Reading the same file twice into one table would therefore
        // double the meshes.
        applied += taken ? 1 : 0;
    }
    return applied;
}

bool ReadFile(const std::string& name, Table& table, bool meshes)
{
    Framework::ResManager::Resource::Units::Script* script = ScriptResource::Load(name);
    if (script == nullptr) {
        Platform::DebugTrap("pScriptRes != NULL");
        Util::FormatDebug("Stage settings missing: %s %s(%d)", name.c_str(), __FILE__, __LINE__);
        return false;
    }
    // The script is released only after its lines are applied; the entries hold their own string
    // copies and do not depend on it afterwards.
    ReadLines(script->GetLines(), table, meshes);
    if (IResource::IRepository::ms_pInstance != nullptr)
        IResource::IRepository::ms_pInstance->Release(script);
    return true;
}

void QueuePreload(const Table& table)
{
    using Framework::Support::Map::List::IFlyweight;
    IFlyweight::IContainer* maps = IFlyweight::IContainer::ms_pInstance;
    if (maps == nullptr)
        return;
    for (const auto& [classId, entry] : table) {
        // The range is tested before narrowing to 16 bits; otherwise an index of 65636 would wrap
        // to 100 and queue another map's files.
        if (entry.mapIndex < 0 || entry.mapIndex > 0xFFFF)
            continue;
        if (const IFlyweight* row = maps->Find(static_cast<std::uint16_t>(entry.mapIndex)))
            Framework::ModelCenter::Model2::GameField::QueueMapResources(*row->Get());
    }
}

bool StepPreload(std::uint32_t budget)
{
    IResource::IPreLoader* preloader = IResource::IPreLoader::ms_pInstance;
    // Answering true here lets a caller that waits for completion carry on instead of waiting for
    // ever.
    if (preloader == nullptr)
        return true;
    const std::uint32_t start = Clock::RawTime();
    std::uint32_t progress = 0;
    // The budget is checked between steps, so at least one step runs even with budget 0, and a
    // long step can overrun the budget.
    do {
        if (preloader->Step(progress))
            return true;
    } while (Clock::RawTime() - start < budget);
    return false;
}

void ClearPreload()
{
    if (IResource::IPreLoader::ms_pInstance != nullptr)
        IResource::IPreLoader::ms_pInstance->Clear();
}

// Constructor and destructor are defined here because the unique_ptr members need the complete map
// and doll types, which the header only declares.
Show::Show() = default;

Show::~Show() { Clear(); }

void Show::LoadMap(const Entry& entry)
{
    if (C3DCamera* camera = EnvironmentCamera())
        camera->SetTargetPos(entry.target[0], entry.target[1], entry.target[2]);
    // The new map object is constructed before the assignment destroys the previous one. An index
    // outside 16 bits leaves a map object that was never opened.
    m_pMap = std::make_unique<CTestMap>();
    if (entry.mapIndex >= 0 && entry.mapIndex <= 0xFFFF)
        m_pMap->Open(static_cast<std::uint16_t>(entry.mapIndex));
    // The old key must be stopped before m_nSoundMap is overwritten, as that field is the only
    // record of what plays. Loading the same map again restarts its sound.
    StopSound();
    Sound(CEventSound::kPlay, entry.mapIndex);
    m_nSoundMap = entry.mapIndex;
}

void Show::StopSound()
{
    if (m_nSoundMap == -1)
        return;
    Sound(CEventSound::kStop, m_nSoundMap);
    m_nSoundMap = -1;
}

void Show::Clear()
{
    // The doll is destroyed before its id goes back, so the factory cannot hand the id out while
    // the doll still uses it. Id 0 means none is held, which makes repeated calls harmless.
    m_pDoll.reset();
    if (m_dwDollId != 0) {
        if (IIDFactory* ids = DollIds())
            ids->Release(__FILE__, __LINE__, 0, m_dwDollId);
        m_dwDollId = 0;
    }
    m_pMap.reset();
}

CRemoteDoll* Show::MakeDoll(const Entry& entry, std::uint8_t classId, float facing)
{
    // The previous doll and its id go first, so a failure further down leaves no doll rather than
    // the old one.
    m_pDoll.reset();
    if (m_dwDollId != 0) {
        if (IIDFactory* ids = DollIds())
            ids->Release(__FILE__, __LINE__, 0, m_dwDollId);
        m_dwDollId = 0;
    }
    IIDFactory* ids = DollIds();
    if (ids == nullptr)
        return nullptr;
    m_dwDollId = ids->Generate(0, __FILE__, __LINE__);
    // An id of 0 counts as a failed request, matching its meaning of "none held" in m_dwDollId.
    if (m_dwDollId == 0)
        return nullptr;
    m_pDoll = std::make_unique<CRemoteDoll>();
    m_pDoll->CreateHuman(m_dwDollId, {entry.x, entry.y}, Direction(facing), 0.0f, entry.scale,
                         {DollCategory::PC, classId}, CRemoteDoll::kClassCharacter, false, 1, 1);
    return m_pDoll.get();
}

void Show::Play(const Entry& entry, float facing, bool special)
{
    if (m_pDoll == nullptr)
        return;
    // Position, direction and scale are sent again with each play, ahead of the animation, so a
    // changed facing reaches the existing doll without making a new one.
    auto place = std::make_unique<TDoll::CSetPositionCmd>();
    const Platform::Vector2 direction = Direction(facing);
    place->positionX = entry.x;
    place->positionZ = entry.y;
    place->directionX = direction.x;
    place->directionZ = direction.y;
    place->factor = entry.scale;
    m_pDoll->SendCommand(std::move(place));
    auto animation = std::make_unique<TDoll::CAnimationCmd>();
    // The key {0, STAND, type}: the stand or the special stand of the class's action row.
    m_dwLastAnimation = special ? kSpecialAnimation : kStandAnimation;
    animation->key = {0, static_cast<std::uint32_t>(Packet::ActionType::STAND), m_dwLastAnimation};
    animation->seconds = special ? entry.special : entry.stand;
    m_pDoll->SendCommand(std::move(animation));
}

void Show::OnMessage(Framework::System::IMessage* message)
{
    if (m_pMap != nullptr)
        m_pMap->OnMessage(message);
}

bool AnswerEnvWnd(Framework::System::IMessage* message)
{
    // The type test has to come before the cast below, which does no checking of its own.
    if (message == nullptr || message->GetType() != CConsoleCommandMsg::kType)
        return false;
    const auto& command = *static_cast<const CConsoleCommandMsg*>(message);
    if (command.word != kEnvWndWord)
        return false;
    if (command.GetArg(0) == "1")
        PostMessageToKernel(new Model::Message::EnvWnd::ShowEnvWnd());
    else
        PostMessageToKernel(new Model::Message::EnvWnd::HideEnvWnd());
    return true;
}

void Execute(const std::string& line)
{
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->ExecuteConsole(line);
}

void OpenErrorBox(const std::string& text)
{
    using Framework::GameHandler::IModal;
    IModal::IReference* reference = IModal::IReference::ms_pInstance;
    IModal* modal = reference != nullptr ? reference->GetModal() : nullptr;
    if (modal == nullptr)
        return;
    // The text and the cleared action are set before Show, so the box is not opened on the
    // previous question's contents.
    modal->Set(IModal::kError, text);
    modal->SetSend(nullptr);
    // The box-open flag is the message box's own: it sets it when its window is built.
    if (IModal::IUIHandler::ms_pInstance != nullptr)
        IModal::IUIHandler::ms_pInstance->Show();
}

Framework::UI::IWindow* WindowOf(std::int32_t windowId)
{
    Framework::UI::IUIHandler::IReference* registry = Framework::UI::IUIHandler::IReference::ms_pInstance;
    // A missing registry, an unknown id and a handler without a window all end in null, so callers
    // need just one check.
    Framework::UI::IUIHandler* handler = registry != nullptr ? registry->Find(windowId) : nullptr;
    return handler != nullptr ? handler->GetWindow() : nullptr;
}

std::unique_ptr<CFadeProducer> NewFade()
{
    // Without an option table the record keeps its default values, and the fade takes its size
    // from those.
    Framework::DriverKernel::Table::OptionRecord options;
    if (Framework::DriverKernel::Table::IOptionTable::ms_pInstance != nullptr)
        options = Framework::DriverKernel::Table::IOptionTable::ms_pInstance->GetCurrent();
    return std::make_unique<CFadeProducer>(static_cast<std::uint32_t>(options.width),
                                           static_cast<std::uint32_t>(options.height), 1);
}

std::string Text(std::uint32_t key)
{
    return Framework::DriverKernel::Table::FindText(0, key);
}

} // namespace SceneStage
