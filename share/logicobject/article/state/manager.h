#pragma once
// The state articles: one class per creature kind that carries one.

#include <cstdint>

#include "share/logicobject/article/istate.h"
#include "share/logicobject/article/istatus.h"
#include "share/logicobject/article/optiontotals.h"
#include "share/logicobject/article/state/provider.h"

namespace Framework::Article::State {

// What the player character's, monster's and servant's articles share: the value is brought up to
// date when asked for at a later time than its last update, and the option totals of that update
// are kept.
class Manager : public IState::IManager {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::STATE; }
    Framework::ArticleKind GetKind() const override { return kKind; }
    void Close() override {}
    IState* GetState(std::uint32_t now) override;
    void SetLastUpdate(std::uint32_t time) override { m_dwLastUpdate = time; }
    std::uint32_t GetLastUpdate() const override { return m_dwLastUpdate; }
    // Takes now as the time of the last update when it is later; false for an earlier time.
    bool UpdateState(std::uint32_t now) override;

    // The option totals of the last update.
    const OptionTotals& GetTotals() const { return m_Totals; }

protected:
    // Adds the option values of the statuses to the totals; nothing without statuses.
    void AddStatusOptions(IStatus::IBuffer* statuses);

    Provider m_Value;
    std::uint32_t m_dwLastUpdate = 0;
    OptionTotals m_Scratch; // one source's option values on their way into the totals
    OptionTotals m_Totals;
};

namespace PC {

// The player character's computation from its class row, level, stats, worn items, statuses and
// passive skills, with the recovery of HP, MP and shield; the derived maxima and rates also go to
// its point article. Without a class row, or one of the level, stat, point and suit articles, the
// computation is reported and only the time is taken.
class Manager final : public State::Manager {
public:
    // The time of the last update and both option records 0.
    void Close() override;
    bool UpdateState(std::uint32_t now) override;
};

} // namespace PC

// The computation of a monster or servant from its table row (which its creature answers) and its
// statuses' option values, scaled by the monster constants of the game constants. Without a row,
// or without a point article, the computation is reported and only the time is taken.
namespace Monster {

class Manager final : public State::Manager {
public:
    bool UpdateState(std::uint32_t now) override;
};

} // namespace Monster

// As the monster's, but an older time is reported, HP recovers by the servant recovery factors of
// the game constants (0, reported, when either is 0), HP and MP decrease by the products of their
// decrease options, and a servant without HP is not moved on.
namespace Servant {

class Manager final : public State::Manager {
public:
    bool UpdateState(std::uint32_t now) override;
};

} // namespace Servant

namespace Remote {

// A remote attack's state: set by its creator, never recomputed.
class Manager final : public IState::IManager {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::STATE; }
    Framework::ArticleKind GetKind() const override { return kKind; }
    void Close() override {}
    // The value as it stands, whatever the time.
    IState* GetState(std::uint32_t) override { return &m_Value; }
    void SetLastUpdate(std::uint32_t time) override { m_dwLastUpdate = time; }
    std::uint32_t GetLastUpdate() const override { return m_dwLastUpdate; }
    bool UpdateState(std::uint32_t) override { return true; }

private:
    Provider m_Value;
    std::uint32_t m_dwLastUpdate = 0;
};

} // namespace Remote

} // namespace Framework::Article::State
