/*
 * Turns event keys into effect plays: the rows of two tables are parsed into one map, and the
 * firing methods look their key up there and pass the entry to the effect handler. Resolve is the
 * gate they share; it also settles the target. Delayed events wait in a list that the time message
 * counts down, then go through FireEventSecond. The constructor reads no table, so keys stay
 * unknown until LoadTables, Refresh or one of the public adders has run.
 */
#include "module/modelcenter/eventeffect/provider.h"

#include "module/controller/message/timemsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/effect/ieffect.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/script.h"
#include "module/script/scriptresource.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/util/util.h"

namespace Model::EventEffect {

namespace {

using Framework::ModelCenter::IEffect;

// Or-ed into the id of each sound event: a cell of 5 gives 0x40005.
constexpr std::uint32_t kSoundEffectBase = 0x40000;
constexpr std::size_t kSoundCells = 7;
constexpr std::size_t kModelCells = 9;

ICommandFilter* EventCommands()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetCommandFilter() : nullptr;
}

std::uint32_t Cell(const std::vector<std::string>& cells, std::size_t at)
{
    // A negative cell wraps around: -1 becomes 0xFFFFFFFF.
    return static_cast<std::uint32_t>(Util::ToInt(cells[at]));
}

} // namespace

Provider::Provider()
{
    if (ICommandFilter* commands = EventCommands()) {
        commands->Register(kRefreshWord, 0);
        m_bRegistered = true;
    }
}

Provider::~Provider()
{
    // The kernel is asked for again because it may be gone by now, and the word is withdrawn only
    // if the constructor got as far as registering it.
    if (ICommandFilter* commands = EventCommands(); commands != nullptr && m_bRegistered)
        commands->Unregister(kRefreshWord);
}

bool Provider::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    if (message->GetType() == CTimeMsg::kType) {
        UpdateDelayedEvents(static_cast<const CTimeMsg*>(message)->m_dwElapsed);
        return false;
    }
    // The type is compared first: the word may be read only once the message is known to be a
    // console command.
    if (message->GetType() != CConsoleCommandMsg::kType ||
        static_cast<const CConsoleCommandMsg*>(message)->word != kRefreshWord)
        return false;
    Refresh();
    return true;
}

std::optional<std::uint32_t> Provider::FindDuration(const EventKey& key) const
{
    // Searches the map directly, so an unknown key is not printed to the console as it is in
    // LookupEvent. The key's target plays no part in the search.
    const auto found = m_mapEvents.find({key.kind, key.a, key.b, key.c});
    return found != m_mapEvents.end() ? std::optional<std::uint32_t>(found->second.param2) : std::nullopt;
}

// A result of 0 means either an unknown key or an event whose second parameter is 0; FindDuration
// tells the two apart.
std::uint32_t Provider::FindEvent(const EventKey& key) const { return FindDuration(key).value_or(0); }

std::optional<EffectEvent> Provider::LookupEvent(const EventKey& key) const
{
    const auto found = m_mapEvents.find({key.kind, key.a, key.b, key.c});
    if (found != m_mapEvents.end())
        return found->second;
    if (IDriverKernel* kernel = IDriverKernel::ms_pInstance)
        kernel->PrintConsole(Util::Format("Sound Event : %d %u %u %u", key.kind, key.a, key.b, key.c));
    return std::nullopt;
}

std::optional<std::pair<EffectEvent, std::uint32_t>> Provider::Resolve(const EventKey& key) const
{
    // Required even when the key names its own target. As it comes before the lookup, an unknown
    // key prints nothing while there is no local player.
    const auto* player = Framework::ModelCenter::Model2::IGameUser::ms_pInstance;
    if (player == nullptr)
        return std::nullopt;
    const std::optional<EffectEvent> event = LookupEvent(key);
    if (!event)
        return std::nullopt;
    return std::pair{*event, key.target != 0 ? key.target : player->GetId()};
}

std::uint32_t Provider::FireEvent(const EventKey& key)
{
    const auto found = Resolve(key);
    if (!found)
        return 0;
    const auto& [event, target] = *found;
    if (IEffect::IHandler* handler = IEffect::IHandler::ms_pInstance)
        handler->Play(target, event.effect, event.param1, event.param2, 0, event.flag);
    // Answered even when there was no handler to play the effect: the result says that the event
    // is known, not that it was played.
    return event.effect;
}

void Provider::FireEventSecond(const EventKey& key)
{
    const auto found = Resolve(key);
    IEffect::IHandler* handler = IEffect::IHandler::ms_pInstance;
    if (found && handler != nullptr)
        handler->PlayActor(found->second, found->first.effect, found->first.param1, found->first.param2, 0, found->first.flag);
}

void Provider::FireEventBetween(const EventKey& key, std::uint32_t instance)
{
    const auto found = Resolve(key);
    IEffect::IHandler* handler = IEffect::IHandler::ms_pInstance;
    if (found && handler != nullptr)
        handler->PlayStandAt(instance, found->second, found->first.effect, found->first.param1, found->first.param2, 0,
                             found->first.flag);
}

void Provider::FireEventWithValue(const EventKey& key, std::uint32_t value)
{
    const auto found = Resolve(key);
    IEffect::IHandler* handler = IEffect::IHandler::ms_pInstance;
    // The caller's value replaces param2 for this one play; the table entry stays as it is.
    if (found && handler != nullptr)
        handler->Play(found->second, found->first.effect, found->first.param1, value, 0, found->first.flag);
}

void Provider::FireEventWithTarget(const EventKey& key, const std::string& line)
{
    const auto found = Resolve(key);
    IEffect::IHandler* handler = IEffect::IHandler::ms_pInstance;
    // PlayLine is given no flag, so the entry's flag has no influence on line effects.
    if (found && handler != nullptr)
        handler->PlayLine(found->second, found->first.effect, found->first.param1, found->first.param2, line);
}

void Provider::AddDelayedEvent(const DelayedEvent& event) { m_Delayed.push_back(event); }

void Provider::UpdateDelayedEvents(std::uint32_t elapsed)
{
    for (auto event = m_Delayed.begin(); event != m_Delayed.end();) {
        // With 16 ms elapsed, an event with 40 left goes down to 24, while one with 16 or 0 left
        // plays now. The comparison also keeps the unsigned subtraction from wrapping.
        if (elapsed < event->remaining) {
            event->remaining -= elapsed;
            ++event;
            continue;
        }
        // The key lives in the list node, so the event plays before it is erased. It leaves the
        // queue even if nothing could play, for lack of a player or a known key; there is no
        // second try.
        FireEventSecond(event->key);
        event = m_Delayed.erase(event);
    }
}

void Provider::LoadTables()
{
    // Emptied first because AddLines does not overwrite: entries left from an earlier load would
    // win over the rows read now.
    m_mapEvents.clear();
    // Sounds go in first, so where both tables hold the same key the sound row is the one that
    // stays.
    LoadTable(kSoundTable, &Provider::AddSoundLines);
    LoadTable(kModelTable, &Provider::AddModelLines);
}

void Provider::Refresh()
{
    // The table is cached under the name it was loaded by.
    if (auto* repository = Framework::ResManager::IResource::IRepository::ms_pInstance)
        repository->RemoveByName(kModelTable);
    LoadTables();
}

bool Provider::LoadTable(const char* name, void (Provider::*add)(const std::vector<std::string>&))
{
    Framework::ResManager::Resource::Units::Script* script = ScriptResource::Load(name);
    if (script == nullptr) {
        Util::FormatDebug("Effect event table missing: %s", name);
        return false;
    }
    (this->*add)(script->GetLines());
    // The map holds only numbers, so nothing in it refers to the script once that is released.
    Framework::ResManager::IResource::IRepository::ms_pInstance->Release(script);
    return true;
}

void Provider::AddSoundLines(const std::vector<std::string>& lines) { AddLines(lines, kSoundCells, true); }

void Provider::AddModelLines(const std::vector<std::string>& lines) { AddLines(lines, kModelCells, false); }

void Provider::AddLines(const std::vector<std::string>& lines, std::size_t cellCount, bool sound)
{
    std::vector<std::string> cells;
    for (std::size_t at = 1; at < lines.size(); ++at) {
        cells.clear();
        Util::Split(lines[at], cells, ",");
        // Guards the indexed reads below, which go up to cell 6 for a sound row and cell 8 for a
        // model row. Extra cells are ignored.
        if (cells.size() < cellCount)
            continue;
        const Key key{Util::ToInt(cells[0]), Cell(cells, 1), Cell(cells, 2), Cell(cells, 3)};
        EffectEvent event;
        if (sound) {
            event.effect = Cell(cells, 4) | kSoundEffectBase;
            event.param1 = Cell(cells, 5);
            event.param2 = Cell(cells, 6);
            event.flag = 1;
        } else {
            // Masking keeps one half from spilling into the other: cells 2 and 3 give 0x00020003,
            // and 65537 in the low cell counts as 1.
            event.effect = (Cell(cells, 4) & 0xFFFFu) << 16 | (Cell(cells, 5) & 0xFFFFu);
            event.param1 = Cell(cells, 6);
            event.param2 = Cell(cells, 7);
            // Only the low byte is kept, so 256 becomes 0.
            event.flag = static_cast<std::uint8_t>(Cell(cells, 8));
        }
        m_mapEvents.emplace(key, event);
    }
}

} // namespace Model::EventEffect
