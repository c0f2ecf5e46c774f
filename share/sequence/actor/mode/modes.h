#pragma once
// The eight modes of behaviour. They keep no state of an actor: everything lives in the actor.

#include <cstdint>

#include "share/navigator/pathfinder.h"
#include "share/sequence/actor/imode.h"

namespace Framework::Sequence::Actor::Mode {

// Wandering around its home, resting, or keeping close to the master.
class Explore final : public IMode {
public:
    void Enter(std::uint32_t time, IActor* actor, std::uint32_t argument) override;
    void Update(std::uint32_t time, IActor* actor) override;
};

// Running after the target.
class Persuit final : public IMode {
public:
    void Enter(std::uint32_t time, IActor* actor, std::uint32_t argument) override;
    void Update(std::uint32_t time, IActor* actor) override;
};

// Attacking the target with a melee attack (normal or one of two specials).
class MeleeAttack final : public IMode {
public:
    void Enter(std::uint32_t time, IActor* actor, std::uint32_t argument) override;
    void Update(std::uint32_t time, IActor* actor) override;
};

// Attacking the target with a range attack (normal or one of two specials).
class RangeAttack final : public IMode {
public:
    void Enter(std::uint32_t time, IActor* actor, std::uint32_t argument) override;
    void Update(std::uint32_t time, IActor* actor) override;
};

// Going back home.
class ComeBack final : public IMode {
public:
    void Enter(std::uint32_t time, IActor* actor, std::uint32_t argument) override;
    void Update(std::uint32_t time, IActor* actor) override;

private:
    Framework::Navigator::Path m_Path;
};

// Moving away from the target.
class Avoid final : public IMode {
public:
    void Enter(std::uint32_t time, IActor* actor, std::uint32_t argument) override;
    void Update(std::uint32_t time, IActor* actor) override;

private:
    Framework::Navigator::Path m_Path;
};

// Asking team mates for help against the target.
class CallTeam final : public IMode {
public:
    void Enter(std::uint32_t time, IActor* actor, std::uint32_t argument) override;
    void Update(std::uint32_t time, IActor* actor) override;
};

// Calling up further creatures.
class Summons final : public IMode {
public:
    void Enter(std::uint32_t time, IActor* actor, std::uint32_t argument) override;
    void Update(std::uint32_t time, IActor* actor) override;
};

} // namespace Framework::Sequence::Actor::Mode
