/*
 * Keeps the local copy of the guild record and the member list, along with the small helpers the
 * guild code uses for chat lines and the own character. Members are keyed by their exact name:
 * adding, updating, removing and finding share one first-match search, which is how AddMember
 * keeps a name from being listed twice. FindMember hands out pointers into the vector, so later
 * changes to the list can invalidate them.
 */
#include <algorithm>
#include <cstring>

#include "module/driverkernel/table/stringrep.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/guild/provider.h"
#include "module/modelcenter/model2/actor/info/dress.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "share/logicobject/creature/ipc.h"

namespace Framework::GameHandler::Guild {

std::string GuildText(std::uint16_t code)
{
    constexpr std::uint16_t kCategory = 130;
    return Framework::DriverKernel::Table::FindText(0, kCategory, code);
}

void Say(const std::string& text, std::uint32_t type)
{
    if (IChat::IUIHandler::ms_pInstance != nullptr)
        IChat::IUIHandler::ms_pInstance->AddLine(type, text);
}

std::string Escaped(const std::string& text) { return Framework::ModelCenter::Model2::Actor::Info::EscapeName(text); }

Framework::Creature::IPC* OwnCharacter()
{
    const auto* user = Framework::ModelCenter::Model2::IGameUser::ms_pInstance;
    return user != nullptr ? user->GetPC() : nullptr;
}

std::string OwnName(const Framework::Creature::IPC& pc)
{
    const Framework::Creature::Info* info = pc.GetInfo();
    if (info == nullptr)
        return {};
    // The length is bounded by the array, so a name that fills szName without a terminating zero
    // is read whole and not past its end.
    return std::string(info->szName, ::strnlen(info->szName, sizeof info->szName));
}

namespace {

// A member of the name, the first in list order.
auto Find(std::vector<IGuild::GuildMemberRecord>& members, const std::string& name)
{
    return std::find_if(members.begin(), members.end(), [&](const IGuild::GuildMemberRecord& m) { return m.strName == name; });
}

// Whether a comes before b in the kind's order (kinds 1 to 8): the odd kinds descending.
bool Before(const IGuild::GuildMemberRecord& a, const IGuild::GuildMemberRecord& b, std::uint32_t kind)
{
    // Each pair of kinds shares a key: 1 and 2 strName, 3 and 4 byClass, 5 and 6 byGrade, 7 and 8
    // byConnected. Kind 5 gives (5 + 1) / 2 = 3 and swaps the operands, so the higher grade number
    // comes first. Equal members compare false both ways, as the sort requires.
    const bool descending = kind % 2 == 1;
    const IGuild::GuildMemberRecord& first = descending ? b : a;
    const IGuild::GuildMemberRecord& second = descending ? a : b;
    switch ((kind + 1) / 2) {
    case 1: return first.strName.compare(second.strName) < 0;
    case 2: return first.byClass < second.byClass;
    case 3: return first.byGrade < second.byGrade;
    default: return first.byConnected < second.byConnected;
    }
}

} // namespace

// The grades in stGrades keep their values here; the next SetRecord replaces them.
void Reference::ClearRecord()
{
    m_Record.strName.clear();
    m_Record.strNotice.clear();
    m_Record.dwLevel = 0;
    m_Record.dwAdventure = 0;
    m_Record.wMarkBackground = 0;
    m_Record.wMark = 0;
    m_Record.wOwnGrade = 0;
}

void Reference::SetRecord(const IGuild::GuildRecord& record)
{
    m_Record = record;
    for (IGuild::GuildGrade& grade : m_Record.stGrades) {
        // A grade name without a zero in its array is blanked whole, so later readers can take
        // szName as a C string.
        if (std::memchr(grade.szName, 0, sizeof grade.szName) == nullptr)
            std::memset(grade.szName, 0, sizeof grade.szName);
    }
}

// Swapping with an empty temporary also gives up the storage, which clear() would keep.
void Reference::ClearMembers() { std::vector<IGuild::GuildMemberRecord>().swap(m_Members); }

void Reference::AddMember(const IGuild::GuildMemberRecord& member)
{
    if (FindMember(member.strName) == nullptr)
        m_Members.push_back(member);
}

void Reference::UpdateMember(const IGuild::GuildMemberRecord& member)
{
    IGuild::GuildMemberRecord* listed = FindMember(member.strName);
    if (listed == nullptr) {
        Say(GuildText(73) + " (" + Escaped(member.strName) + ")", IChat::kSystemLine);
        return;
    }
    listed->byClass = member.byClass;
    listed->byGrade = member.byGrade;
    listed->byConnected = member.byConnected;
}

IGuild::GuildMemberRecord Reference::GetMember(std::uint32_t index) const
{
    return index < m_Members.size() ? m_Members[index] : IGuild::GuildMemberRecord{};
}

IGuild::GuildMemberRecord* Reference::FindMember(const std::string& name)
{
    const auto found = Find(m_Members, name);
    return found != m_Members.end() ? &*found : nullptr;
}

void Reference::RemoveMember(const std::string& name)
{
    const auto found = Find(m_Members, name);
    if (found == m_Members.end()) {
        Say("삭제할 길드원이 존재 하지 않습니다. (" + Escaped(name) + ")", IChat::kSystemLine);
        return;
    }
    // Members behind the erased one move down one index, so an index or pointer taken earlier may
    // now mean another member.
    m_Members.erase(found);
}

void Reference::SortMembers(std::uint32_t kind)
{
    if (kind < 1 || kind > 8)
        return;
    // The stable sort keeps the previous order among equals: kind 2 followed by kind 6 lists the
    // grades ascending, with the names ascending inside each grade.
    std::stable_sort(m_Members.begin(), m_Members.end(),
                     [kind](const IGuild::GuildMemberRecord& a, const IGuild::GuildMemberRecord& b) { return Before(a, b, kind); });
}

} // namespace Framework::GameHandler::Guild
