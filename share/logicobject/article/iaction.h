#pragma once
// The action article: the current action of a creature, as the action record the server sent or
// the local player issued, with the action state that interprets it and the creature's row of the
// action table. The game model asks whether a new record may replace the current one, sets it,
// and updates it with the game time to learn where the creature is; a timed action falls back to
// standing when it ends. The article also says whether a map cell is walkable for its creature.

#include <cstdint>

#include "share/logicobject/article/action/iflyweight.h"
#include "share/logicobject/iarticle.h"
#include "share/packet/actionrecord.h"

namespace Framework {
class ICreature;
}

namespace Framework::Article {

namespace Action {
class IState;
}

class IAction : public Framework::IArticle {
public:
    class IManager;

    // Hands the time to the current state, which may replace the record by a STAND record.
    // Nothing before the first SetAction.
    virtual void Update(std::uint32_t time) = 0;
    // The current record's type.
    virtual Packet::ActionType GetType() const = 0;
    // The current record: the last one set (all zero before the first).
    virtual const Packet::ActionRecord& GetActionRecord() const = 0;
    // Whether the cell (a coordinate's integer part) can be walked on: true without a creature or
    // without a grid for the creature's map; inside the grid, whether its byte is 0; outside it
    // false after "Map::IsMovableCell - poscell ( %d, %d ) is out of bound - 3\n".
    virtual bool IsMovableCell(std::uint16_t x, std::uint16_t y) const = 0;
    // Whether the record may replace the current one: false for a type without a state; false when
    // the record's end time (for types that carry one) is not after the current record's time;
    // otherwise what the current state answers (true before the first SetAction). A current record
    // of time 0 carries no time (the opening records are built without one) and is over for any
    // end time, wherever the server clock stands.
    virtual bool CanChangeTo(const Packet::ActionRecord& record) const = 0;
    // Copies the record (its type's length of it) over the current one and makes its type's state
    // the current state, with the tag 0; true. A type without a state is refused: false, and record
    // and state stay.
    virtual bool SetAction(const Packet::ActionRecord& record) = 0;
    // Moves the record to start at the time through the state of its type and answers the shift
    // (the new start minus the old); a type without a state leaves it and answers 0. The article
    // does not change.
    virtual std::int32_t ShiftTime(Packet::ActionRecord& record, std::uint32_t time) const = 0;
    // A word kept for the article's callers; 0 after SetUp and SetAction.
    virtual std::uint32_t GetTag() const = 0;
    virtual void SetTag(std::uint32_t tag) = 0;
    // The position at the time by the current state; the current position before the first
    // SetAction.
    virtual Packet::WirePosition MoveStep(std::uint32_t time) = 0;
    // The current position: what the moving states stored last.
    virtual const Packet::WirePosition& GetPosition() const = 0;
    virtual void SetPosition(const Packet::WirePosition& position) = 0;
    // The current state's flag (false in ENTER, LEAVE and DEAD); false before the first SetAction.
    virtual bool IsInPlay() const = 0;
    // The creature's row of the action table, or null.
    virtual const Action::IFlyweight* GetFlyweight() const = 0;
    virtual Framework::ICreature* GetCreature() const = 0;
    virtual void SetCreature(Framework::ICreature* creature) = 0;
    // The current state (shared by every article; not owned), or null before the first SetAction.
    virtual Action::IState* GetState() const = 0;
    virtual void SetState(Action::IState* state) = 0;
};

// The article: one action, with no creature, state or row until set up.
class IAction::IManager : public Framework::IArticle::IManager {
public:
    static constexpr Framework::ArticleKind kKind = Framework::ArticleKind::ACTION;

    virtual IAction* GetAction() = 0;
    virtual const IAction* GetAction() const = 0;
    // Binds the action to the owner and to the category's row of the action table (null without
    // one), with the tag 0. Every creature sets its action up when it is opened.
    virtual void SetUp(const Action::Category& category) = 0;
};

} // namespace Framework::Article
