/*
 * Keeps the party's data and its member list, and provides the walk over that list. Lookups are
 * linear and take the first match; setters given an unknown id change nothing. Nothing here
 * informs the observers, so callers make their changes and then call NotifyAll. The same-map flags
 * depend on the entry with the own id, which is why Form sets that id before members are added.
 */
#include <algorithm>
#include <cstring>

#include "module/gamehandler/party/provider.h"
#include "share/logicobject/support/map/list/iflyweight.h"

namespace Framework::GameHandler::Party {

const IParty::PartyMemberInfo* Iterator::Current() const
{
    // Both bounds matter: the live size covers members removed during the walk, and the fixed end
    // hides members added during it.
    return m_Index < m_Members.size() && m_Index < m_End ? &m_Members[m_Index] : nullptr;
}

// Asks whether an entry follows the current one. With three members it is true at index 0 and 1
// and false at 2, so a loop that visits every member counts up to Count instead.
bool Iterator::HasNext() const { return m_Index < m_Members.size() && m_Index + 1 != m_End; }

void Iterator::Next()
{
    if (m_Index < m_Members.size())
        ++m_Index;
}

std::string MapName(std::uint16_t map, const char* fallback)
{
    auto* maps = Framework::Support::Map::List::IFlyweight::IContainer::ms_pInstance;
    const auto* row = maps != nullptr ? maps->Find(map) : nullptr;
    // The fallback serves both a missing row and a missing map list.
    return row != nullptr ? std::string(row->Get()->strText[0].c_str()) : std::string(fallback);
}

std::string MemberName(std::uint32_t id)
{
    const IParty::IReference* data = IParty::IReference::ms_pInstance;
    if (data == nullptr)
        return {};
    std::string name;
    IParty::IReference::IIterator* walk = data->CreateIterator();
    for (std::uint32_t i = 0; i < walk->Count(); ++i, walk->Next()) {
        const IParty::PartyMemberInfo* member = walk->Current();
        if (member != nullptr && member->dwId == id) {
            name = member->strName;
            // Leaves the loop instead of returning, so that the iterator is released below.
            break;
        }
    }
    data->ReleaseIterator(walk);
    return name;
}

void Reference::AddMember(const IParty::PartyMemberInfo& member)
{
    m_Members.push_back(member);
    const auto count = static_cast<std::uint32_t>(m_Members.size());
    // Keeps members plus free count within kMaxMembers. With a maximum of 6, a third member and a
    // free count of 5 give 8, so the count drops to 3; beyond six members it becomes 0 instead of
    // wrapping.
    if (count + m_dwFree > IParty::kMaxMembers)
        m_dwFree = count < IParty::kMaxMembers ? IParty::kMaxMembers - count : 0;
    // Needed for the whole list, because the new entry may be the user's own and so decide the
    // others' flags.
    RefreshSameMap();
}

void Reference::RemoveMember(std::uint32_t id)
{
    const auto found = std::find_if(m_Members.begin(), m_Members.end(), [id](const auto& member) { return member.dwId == id; });
    if (found != m_Members.end())
        m_Members.erase(found);
}

const IParty::PartyMemberInfo* Reference::FindMember(const std::string& name) const
{
    const auto found = std::find_if(m_Members.begin(), m_Members.end(), [&](const auto& member) { return member.strName == name; });
    // Points into the vector, so adding, removing or clearing members can invalidate it.
    return found != m_Members.end() ? &*found : nullptr;
}

IParty::PartyMemberInfo* Reference::Find(std::uint32_t id)
{
    const auto found = std::find_if(m_Members.begin(), m_Members.end(), [id](const auto& member) { return member.dwId == id; });
    return found != m_Members.end() ? &*found : nullptr;
}

void Reference::SetMemberHP(std::uint32_t id, float hp)
{
    if (IParty::PartyMemberInfo* member = Find(id))
        member->fHP = hp;
}

void Reference::SetMemberLevel(std::uint32_t id, std::uint32_t level)
{
    if (IParty::PartyMemberInfo* member = Find(id))
        member->dwLevel = level;
}

void Reference::SetMemberMap(std::uint32_t id, std::uint16_t map)
{
    IParty::PartyMemberInfo* member = Find(id);
    if (member == nullptr)
        return;
    member->strMapName = MapName(map, "Invalid Name");
    RefreshSameMap();
}

void Reference::SetMemberPosition(std::uint32_t id, float x, float y)
{
    if (IParty::PartyMemberInfo* member = Find(id)) {
        member->fX = x;
        member->fY = y;
    }
}

void Reference::SetMemberStatus(std::uint32_t id, const std::uint8_t* status)
{
    IParty::PartyMemberInfo* member = status != nullptr ? Find(id) : nullptr;
    if (member != nullptr)
        std::memcpy(member->byStatus, status, sizeof member->byStatus);
}

void Reference::RefreshSameMap()
{
    const IParty::PartyMemberInfo* own = Find(m_dwMine);
    const std::string map = own != nullptr ? own->strMapName : std::string();
    // While the own entry is absent, every flag becomes 0.
    for (IParty::PartyMemberInfo& member : m_Members)
        member.bySameMap = own != nullptr && member.strMapName == map ? 1 : 0;
}

void Reference::Form(std::uint32_t own, std::uint32_t leader, std::uint32_t free, std::uint8_t way, const std::string& name)
{
    ClearMembers();
    m_dwFree = free;
    // Own id 7 with leader 7 gives kLeader, with leader 9 kMember.
    m_dwState = own == leader ? IParty::kLeader : IParty::kMember;
    m_strName = name;
    m_byWay = way;
    m_dwLeader = leader;
    SetMyID(own);
}

void Reference::Reset()
{
    ClearMembers();
    m_dwFree = IParty::kMaxMembers;
    m_dwState = IParty::kNoParty;
    m_strName.clear();
    m_dwLeader = 0;
    m_dwMine = 0xFFFFFFFF;
}

} // namespace Framework::GameHandler::Party
