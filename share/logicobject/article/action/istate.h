#pragma once
// The action states: one per action type, each a singleton shared by every action article. A
// state interprets the article's current record: whether a new record may replace it, where the
// creature stands at a time, when a timed action is over and how a record moves in time. States
// keep no data; they work on the article they are given.

#include <cstdint>

#include "framework/common/singleton.h"
#include "share/logicobject/article/iaction.h"
#include "share/packet/actionrecord.h"

namespace Framework::Article::Action {

class IState {
public:
    class IContainer;

    virtual ~IState() = default;
    // Advances the article's action to the time; may replace its record by a STAND record.
    virtual void Update(std::uint32_t time, IAction& action) = 0;
    // Whether the record may replace the article's current one.
    virtual bool CanChangeTo(const Packet::ActionRecord& record, const IAction& action) const = 0;
    // The article's position at the time.
    virtual Packet::WirePosition GetPosition(std::uint32_t time, IAction& action) const = 0;
    // False for the states in which the creature is not in play (entering, leaving, dead).
    virtual bool IsInPlay() const = 0;
    // Whether records of this state's type carry an end time, and the record's.
    virtual bool GetEndTime(const Packet::ActionRecord& record, std::uint32_t& endTime) const = 0;
    // Moves the record to start at the time (with its end time, where it has one) and answers the
    // shift: the new start minus the old.
    virtual std::int32_t ShiftTime(Packet::ActionRecord& record, std::uint32_t time) const = 0;
};

// The states by action type.
class IState::IContainer : public Framework::Common::Single<IState::IContainer> {
public:
    virtual ~IContainer() = default;
    // The state of the type, or null (MOVETO and AIR have none, nor do the bytes that name no type).
    virtual IState* Find(Packet::ActionType type) const = 0;
};

} // namespace Framework::Article::Action
