/*
 * Holds the chat's line store, its numbering and the emote macros. A line enters through
 * Reference, which numbers it if needed, and Provider copies it to list 0 and at most one other
 * list; iterators read those lists in place. MotionMacro fills its table once while being made, so
 * the Lua state must exist by then or the table stays empty.
 */
#include "module/gamehandler/chat/provider.h"

#include <algorithm>
#include <lua.hpp>

#include "module/dollstage/doll/luascript.h"
#include "module/gamehandler/emotimotion.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/wholefile.h"
#include "module/script/lua.h"
#include "module/system/util/util.h"
#include "share/packet/truncate.h"

namespace Framework::GameHandler::Chat {

namespace {

// The list besides list 0 that a line of the type goes to, or kListCount for none.
std::uint32_t SecondList(std::uint32_t type)
{
    // Type 5 gives list 5 and type 7 gives list 2; types 0 and 12 give 11, which AddLine takes as
    // no second list.
    if (type == 0 || type >= IChat::kListCount)
        return IChat::kListCount;
    return type == 3 || type == 7 ? 2 : type;
}

void Append(std::deque<IChat::Line>& list, const IChat::Line& line, std::size_t limit)
{
    // Dropping before adding keeps the size within the limit: a list of 51 loses its oldest line
    // and is back at 51.
    if (list.size() >= limit)
        list.pop_front();
    list.push_back(line);
}

// A Lua number as a motion number; a double beyond any float is first brought near the range so
// that the float conversion stays defined.
std::int32_t MotionOf(double value)
{
    // Lies outside the 32-bit integer range on both sides, so clamping alters no number that would
    // fit.
    constexpr double kNear = 4.0e9;
    return Packet::TruncateToInt32(static_cast<float>(std::clamp(value, -kNear, kNear)));
}

} // namespace

void Provider::AddLine(const Line& line)
{
    Append(m_Lists[0], line, kAllLinesLimit);
    const std::uint32_t second = SecondList(line.type);
    if (second < kListCount)
        Append(m_Lists[second], line, kListLimit);
}

IChat::IIterator* Provider::CreateIterator(std::uint32_t list)
{
    // The iterator keeps a reference to the list, so the empty one has to be a member and not a
    // temporary.
    return new Iterator(list < kListCount ? m_Lists[list] : m_Empty);
}

const IChat::Line& Iterator::Get() const
{
    // Static because the caller receives a reference that must outlive this call.
    static const IChat::Line kNone;
    return m_nAt < m_List.size() ? m_List[m_nAt] : kNone;
}

void Reference::AddLine(const IChat::Line& line)
{
    if (line.id != 0) {
        m_Chat.AddLine(line);
        return;
    }
    IChat::Line numbered = line;
    numbered.id = NextLineId();
    m_Chat.AddLine(numbered);
}

std::uint32_t Reference::NextLineId()
{
    const std::uint32_t id = m_dwNextId;
    m_dwNextId = id == 0xFFFFFFFF ? 1 : id + 1;
    return id;
}

std::map<std::string, std::int32_t> ReadMacros(lua_State* state, const std::string& text)
{
    std::map<std::string, std::int32_t> macros;
    if (state == nullptr)
        return macros;
    // Each exit after this restores the stack to this height, whatever the script or the lookups
    // left on it.
    const int base = lua_gettop(state);
    if (CLuaImpl::RunData(state, text.data(), text.size(), "macro") != 0) {
        const char* message = lua_tostring(state, -1);
        Util::NullLog(std::string("Lua motion_macro.lua error! ") + (message != nullptr ? message : ""));
        lua_settop(state, base);
        return macros;
    }
    lua_pushstring(state, "emotimotion");
    // Replaces the key with its value from the table just below it, the one RunData left on top.
    lua_rawget(state, -2);
    if (!lua_istable(state, -1)) {
        Util::NullLog("Lua motion_macro.lua error! no emotimotion table");
        lua_settop(state, base);
        return macros;
    }
    for (int i = 1;; ++i) {
        lua_rawgeti(state, -1, i);
        // The first entry that is not a table ends the list, so with entries 1, 2 and 4 the last
        // is not read.
        if (!lua_istable(state, -1))
            break;
        std::string shortcut;
        double motion = 0.0;
        if (CLuaImpl::RawText(state, "shortcut", shortcut) && CLuaImpl::RawNumber(state, "motion", motion)) {
            macros[shortcut] = MotionOf(motion);
            Util::FormatDebug("Read Emotimotion Macro. %s - %d", shortcut.c_str(), macros[shortcut]);
        } else {
            Util::FormatDebug("Emotimotion macro %d has no string shortcut or number motion, skipped", i);
        }
        // Removes the entry so that the emotimotion table is on top again for the next
        // lua_rawgeti.
        lua_pop(state, 1);
    }
    lua_settop(state, base);
    return macros;
}

MotionMacro::MotionMacro()
{
    lua_State* state = ILua::ms_pInstance != nullptr ? ILua::ms_pInstance->GetState() : nullptr;
    auto* script = state != nullptr ? LoadLuaScriptResource(kScript) : nullptr;
    if (script == nullptr) {
        Util::NullLog("Lua motion_macro.lua error! the script cannot be loaded");
    } else {
        m_Macros = ReadMacros(state, script->GetText());
        // The macros are copies by now, so the script's text is no longer needed.
        ResManager::IResource::IRepository::ms_pInstance->Release(script);
    }
    Register(this);
}

MotionMacro::MotionMacro(std::map<std::string, std::int32_t> macros) : m_Macros(std::move(macros)) { Register(this); }

bool MotionMacro::Play(const std::string& text)
{
    const auto found = m_Macros.find(text);
    // False for motion 0 as well, so such a text is treated like one that is no macro.
    if (found == m_Macros.end() || found->second == 0)
        return false;
    if (IEmotiMotion::IUIHandler::ms_pInstance != nullptr)
        IEmotiMotion::IUIHandler::ms_pInstance->Play(found->second);
    // The text counts as taken even when no emote handler exists to play it.
    return true;
}

} // namespace Framework::GameHandler::Chat
