/*
 * Keeps another player's character mainly as one record. Open copies it and starts the action
 * article from its action bytes; GetRecord goes the other way, bringing the action up to the given
 * time and copying its bytes back before the record is handed out.
 */
#include "share/logicobject/creature/minipc/provider.h"

#include <cstring>

#include "share/logicobject/article/iaction.h"
#include "share/logicobject/creature/open.h"

namespace Framework::Creature::MiniPC {

void Provider::SetName(const std::string& name)
{
    // The zeroed field ends a shorter name, and leaves the name empty when the text fills the
    // field or is longer.
    std::memset(m_Record.szName, 0, sizeof m_Record.szName);
    if (name.size() < sizeof m_Record.szName)
        std::memcpy(m_Record.szName, name.data(), name.size());
}

void Provider::SetGuildMark(const GuildMark& mark)
{
    m_GuildMark = mark;
    // A name without a zero inside its field has no end, so it is emptied whole.
    if (::strnlen(mark.szName, sizeof mark.szName) == sizeof mark.szName)
        std::memset(m_GuildMark.szName, 0, sizeof m_GuildMark.szName);
}

bool Provider::Open(std::uint16_t mapIndex, const MiniPCRecord& record)
{
    m_wMapIndex = mapIndex;
    m_Record = record;
    SetName(std::string(record.szName, ::strnlen(record.szName, sizeof record.szName)));
    m_byOpened = 1;
    // The action table is searched by the class in the look.
    Opening::SetUpAction(*this, CreatureKind::PC, record.stLook.byClass);
    if (auto* action = GetArticleOf<Framework::Article::IAction::IManager>()) {
        Packet::ActionRecord current{};
        std::memcpy(current.byData, record.byAction, sizeof record.byAction);
        action->GetAction()->SetAction(current);
    }
    return true;
}

const IMiniPC::MiniPCRecord* Provider::GetRecord(std::uint32_t now)
{
    if (auto* action = GetArticleOf<Framework::Article::IAction::IManager>()) {
        action->GetAction()->Update(now);
        std::memcpy(m_Record.byAction, action->GetAction()->GetActionRecord().byData, sizeof m_Record.byAction);
    }
    return &m_Record;
}

void Provider::SetPointValues(float hp, float mp, float shield)
{
    m_Record.fPoint[0] = hp;
    m_Record.fPoint[1] = mp;
    m_Record.fPoint[2] = shield;
}

} // namespace Framework::Creature::MiniPC
