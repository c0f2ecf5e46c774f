#pragma once
// The action state container: it owns the state of each action type that has one, in a keyed
// table of block 20 ordered by the action type.

#include <cstdint>

#include "framework/common/catalogue.h"
#include "share/logicobject/article/action/istate.h"

namespace Framework::Article::Action::State {

class Container final : public IState::IContainer {
public:
    // Creates the state of every type but MOVETO and AIR; registers the instance.
    Container();
    // Clears the instance, then deletes the states and hands their pairs back.
    ~Container() override;
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    IState* Find(Packet::ActionType type) const override;

    // Owns the state from now on as the state of the type; a state the type had is deleted. A type
    // byte that names no type deletes the state.
    void Install(Packet::ActionType type, IState* state);

    // The types that have a state, and the block of the table (20: more types than that take a
    // pair and a node from the heap each).
    std::uint32_t Count() const { return m_Tree.Count(); }
    std::uint32_t Capacity() const { return m_Pairs.Capacity(); }

private:
    using Table = Framework::Common::Catalogue::SplayTable<Packet::ActionType, IState*, 20>;

    Table::Tree::node* FindNode(Packet::ActionType type) const;

    Table::Pool m_Pairs;
    // A lookup reorders the splay tree, also through the const Find.
    mutable Table::Tree m_Tree{&m_Pairs};
};

} // namespace Framework::Article::Action::State
