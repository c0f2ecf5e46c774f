#pragma once
// The action state container: it owns the state of each action type that has one.

#include <cstdint>

#include "share/logicobject/article/action/istate.h"

namespace Framework::Article::Action::State {

class Container final : public IState::IContainer {
public:
    // Creates the state of every type but MOVETO and AIR; registers the instance.
    Container();
    // Clears the instance, then deletes the states.
    ~Container() override;
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    IState* Find(Packet::ActionType type) const override;

    // Owns the state from now on as the state of the type; a state the type had is deleted. A type
    // byte that names no type deletes the state.
    void Install(Packet::ActionType type, IState* state);

private:
    static constexpr std::uint32_t kTypes = static_cast<std::uint32_t>(Packet::ActionType::MAX);

    IState* m_pStates[kTypes] = {};
};

} // namespace Framework::Article::Action::State
