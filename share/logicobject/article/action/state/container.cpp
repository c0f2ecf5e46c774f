/*
 * Creates the shared action states, owns them in a tree keyed by action type and finds them for
 * the articles. The constructor fills the tree through Install, which can also replace a state
 * later.
 */
#include "share/logicobject/article/action/state/container.h"

#include "share/logicobject/article/action/state/states.h"

namespace Framework::Article::Action::State {

Container::Container()
{
    using Packet::ActionType;
    Install(ActionType::ENTER, new Enter);
    Install(ActionType::STAND, new Stand);
    Install(ActionType::MOVE, new Move);
    Install(ActionType::FLY, new Fly);
    Install(ActionType::HOMING, new Homing);
    Install(ActionType::ATTACK, new Attack);
    Install(ActionType::DEFEAT, new Defeat);
    Install(ActionType::DEAD, new Dead);
    Install(ActionType::LEAVE, new Leave);
    Install(ActionType::SKILL, new Skill);
    Install(ActionType::REVIVE, new Revive);
    Install(ActionType::BLOCKING, new Blocking);
    Install(ActionType::BLOCKED, new Blocked);
    Install(ActionType::GUARDING, new Guarding);
    Install(ActionType::MOTION, new Motion);
    Install(ActionType::OPENMARKET, new OpenMarket);
    Install(ActionType::CLOSEMARKET, new CloseMarket);
    Install(ActionType::TRAP, new Trap);
    Install(ActionType::TIMER, new Timer);
    // Comes last, so that the instance is not visible with only part of its states.
    Register(this);
}

Container::~Container()
{
    // Lookups through the instance end before the first state is deleted. The loop leaves the
    // nodes in place, so Next still works, and they are released together afterwards.
    Unregister();
    for (auto* node = m_Tree.First(); node != nullptr; node = m_Tree.Next(node))
        delete node->m_pData->m_Value;
    m_Tree.ClearAndRelease();
}

Container::Table::Tree::node* Container::FindNode(Packet::ActionType type) const
{
    Table::Pair probe;
    probe.m_Key = type;
    return m_Tree.Find(&probe);
}

IState* Container::Find(Packet::ActionType type) const
{
    const Table::Tree::node* node = FindNode(type);
    return node != nullptr ? node->m_pData->m_Value : nullptr;
}

void Container::Install(Packet::ActionType type, IState* state)
{
    // MAX itself and larger values are refused; the state is deleted because ownership passed with
    // the call.
    if (static_cast<std::uint32_t>(type) >= static_cast<std::uint32_t>(Packet::ActionType::MAX)) {
        delete state;
        return;
    }
    // The node stays and only its value changes. Articles keep raw state pointers, so no article
    // may be in the old state at this moment.
    if (Table::Tree::node* node = FindNode(type)) {
        delete node->m_pData->m_Value;
        node->m_pData->m_Value = state;
        return;
    }
    auto* pair = m_Pairs.Create(1, nullptr);
    pair->m_Key = type;
    pair->m_Value = state;
    m_Tree.Insert(pair);
}

} // namespace Framework::Article::Action::State
