/*
 * Gives tests actors and creatures that note what they are asked to do in plain lists and answer
 * from constants or from public fields set beforehand. Creatures get their scripted articles from
 * a factory that takes the place of the registered one while they are being built, so that
 * registration is shared state which is borrowed and then given back. An actor points its
 * controller at its own information object and state; operations then end up as lines in the
 * controller's list, and sounds in the information object's. The pools at the end hand prepared
 * creatures to code that creates them through the interface. The doubles work out no movement or
 * timing themselves.
 */
#pragma once
// Small stand-ins for the parts of a game-model actor: a logic creature whose action article
// plays a script (the records set and the move steps chosen), an information object, an action
// controller that writes down what it is asked to play, and an actor made of them with a real
// player-character state.

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "module/modelcenter/model2/actor/command/icommand.h"
#include "module/modelcenter/model2/actor/iactioncontroller.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/iactorinfo.h"
#include "module/modelcenter/model2/actor/state/states.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/iaction.h"
#include "share/logicobject/article/istate.h"
#include "share/logicobject/article/state/manager.h"
#include "share/logicobject/creature/iminipc.h"
#include "share/logicobject/creature/imonster.h"
#include "share/logicobject/creature/iservant.h"
#include "share/logicobject/icreature.h"
#include "share/packet/actionrecord.h"
#include "share/packet/position.h"

namespace ActorDoubles {

namespace Model2 = Framework::ModelCenter::Model2;
namespace Actor = Framework::ModelCenter::Model2::Actor;
using Packet::ActionRecord;
using Packet::ActionType;

// An action object that keeps the records it is given and answers MoveStep with a chosen position.
class ScriptedAction final : public Framework::Article::IAction {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::ACTION; }
    void Update(std::uint32_t time) override { updates.push_back(time); }
    Packet::ActionType GetType() const override { return record.GetType(); }
    const Packet::ActionRecord& GetActionRecord() const override { return record; }
    // Every cell and every change of action is accepted, so a test never has to set up a map or a
    // legal sequence of actions.
    bool IsMovableCell(std::uint16_t, std::uint16_t) const override { return true; }
    bool CanChangeTo(const Packet::ActionRecord&) const override { return true; }
    // Keeps the latest record for the getters and appends it to the history, so that a test can
    // check both the current action and the order of those before it. Setting an equal record
    // again adds another entry.
    bool SetAction(const Packet::ActionRecord& set) override
    {
        record = set;
        records.push_back(set);
        return true;
    }
    // Reports no shift and leaves the record as it is.
    std::int32_t ShiftTime(Packet::ActionRecord&, std::uint32_t) const override { return 0; }
    std::uint32_t GetTag() const override { return 0; }
    void SetTag(std::uint32_t) override {}
    // The time is noted but does not affect the answer: MoveStep(100) and MoveStep(200) return the
    // same position and leave 100, 200 in steps.
    Packet::WirePosition MoveStep(std::uint32_t time) override
    {
        steps.push_back(time);
        return step;
    }
    const Packet::WirePosition& GetPosition() const override { return step; }
    // Writes the same field that MoveStep and GetPosition answer from, so setting a position also
    // replaces the scripted step.
    void SetPosition(const Packet::WirePosition& position) override { step = position; }
    bool IsInPlay() const override { return true; }
    const Framework::Article::Action::IFlyweight* GetFlyweight() const override { return nullptr; }
    Framework::ICreature* GetCreature() const override { return nullptr; }
    // The owner is not kept, and GetCreature stays null even after this call.
    void SetCreature(Framework::ICreature*) override {}
    Framework::Article::Action::IState* GetState() const override { return nullptr; }
    void SetState(Framework::Article::Action::IState*) override {}

    // The latest record set. The mini PC double below also copies its bytes into its own record.
    Packet::ActionRecord record;
    std::vector<Packet::ActionRecord> records;
    std::vector<std::uint32_t> updates;
    std::vector<std::uint32_t> steps;
    // What MoveStep answers.
    Packet::WirePosition step;
};

class ScriptedArticle final : public Framework::Article::IAction::IManager {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::ACTION; }
    Framework::ArticleKind GetKind() const override { return kKind; }
    void Close() override {}
    // Hands out the member itself, so the pointer is good as long as the article lives.
    Framework::Article::IAction* GetAction() override { return &action; }
    const Framework::Article::IAction* GetAction() const override { return &action; }
    // The category is ignored; the action starts from a default record.
    void SetUp(const Framework::Article::Action::Category&) override {}

    ScriptedAction action;
};

// A state article whose value is whatever the test sets on it (no computation).
class FixedStateArticle final : public Framework::Article::State::Manager {
public:
    // Reports success without recomputing, so points set by a test survive any number of updates.
    bool UpdateState(std::uint32_t) override { return true; }
};

// A monster-kind creature with a scripted action article and a fixed state article in its slots
// (or no articles).
class ScriptedCreature final : public Framework::ICreature {
public:
    // Without articles the slots stay empty and Action() returns null, which serves tests of code
    // that meets a bare creature.
    explicit ScriptedCreature(bool withArticles = true) : Framework::ICreature(Framework::CreatureKind::MONSTER)
    {
        if (!withArticles)
            return;
        // Has to stand before Attach, which gets its articles from the registered factory. The
        // local object ends with the constructor and puts the former factory back.
        Factory factory;
        Attach({Framework::ArticleKind::ACTION, Framework::ArticleKind::STATE});
    }
    void Reset() override {}
    std::uint16_t GetMapIndex() const override { return 0; }

    // Sets the point value that the state holds.
    void SetPoints(float points) { GetArticleOf<Framework::Article::IState::IManager>()->GetState(0)->SetHP(points); }

    ScriptedAction* Action()
    {
        auto* article = GetArticleOf<Framework::Article::IAction::IManager>();
        // The cast holds because the factory below fills the action slot with a ScriptedArticle,
        // whose action is a ScriptedAction.
        return article != nullptr ? static_cast<ScriptedAction*>(article->GetAction()) : nullptr;
    }

private:
    // Makes the scripted article while it stands in for the registered factory.
    class Factory final : public Framework::IArticle::IFactory {
    public:
        // The initializer reads the registered factory before the body replaces it; the other way
        // round, the object would save itself and the real one would be lost.
        Factory() : m_pReal(ms_pInstance) { Register(this); }
        ~Factory() override { Register(m_pReal); }
        // Anything that is not STATE gets the action article. That suffices because the
        // constructor attaches just ACTION and STATE. The new object passes to the caller.
        Framework::IArticle::IManager* Create(Framework::ArticleKind kind, Framework::CreatureKind) override
        {
            if (kind == Framework::ArticleKind::STATE)
                return new FixedStateArticle();
            return new ScriptedArticle();
        }

    private:
        // The factory to put back, not owned.
        Framework::IArticle::IFactory* m_pReal;
    };
};

// Answers from public fields, so a test can change the kind, style or class value in the middle of
// a run.
class FakeInfo final : public Actor::IActorInfo {
public:
    FakeInfo(int actorKind, std::uint32_t actorId, Framework::ICreature* logic = nullptr)
        : kind(actorKind), id(actorId), creature(logic)
    {
    }
    int GetKind() const override { return kind; }
    std::uint32_t GetId() const override { return id; }
    void SetId(std::uint32_t set) override { id = set; }
    // Two different speeds, so that a result shows which one was used: over 2 units of time a
    // runner covers 16 and a walker 8.
    float GetMoveSpeed(bool running) const override { return running ? 8.0f : 4.0f; }
    int GetClassValue() const override { return classValue; }
    // Null unless the test passes or sets a creature, which stays the test's own.
    Framework::ICreature* GetLogicCreature() const override { return creature; }
    std::uint8_t GetStyle() const override { return style; }
    int GetSoundClass() const override { return soundClass; }
    // Goes into the same list as the sounds, so a test can also check the order between body
    // updates and sounds.
    void UpdateBody(float rate) override { sounds.push_back(Util::Format("body %g", rate)); }
    void PlayIdleSound() override { sounds.push_back("idle"); }
    void PlayFootstep(bool walking, std::uint32_t ground, std::uint32_t elapsed) override
    {
        // A walking step on ground 3 after 16 gives "step 1 3 16"; a running one starts with "step
        // 0".
        sounds.push_back(Util::Format("step %d %u %u", walking ? 1 : 0, ground, elapsed));
    }
    void PlayHurtSound() override { sounds.push_back("hurt"); }
    void PlayDeathSound() override { sounds.push_back("death"); }
    void PlayAttackSound() override { sounds.push_back("attack"); }
    void PlayGuardSound(int guard) override { sounds.push_back(Util::Format("guard %d", guard)); }

    int kind;
    std::uint32_t id;
    Framework::ICreature* creature;
    int classValue = 1;
    std::uint8_t style = 0;
    int soundClass = 0;
    // The sounds played and the body updates, in order ("idle", "step 1 3 16", "body 2.5", ...).
    std::vector<std::string> sounds;
};

// An action controller that writes each call down as a line ("Stand 1", "Place 3,4", ...) and
// answers from its fields.
class RecordingController final : public Actor::IActionController {
public:
    using Record = Packet::ActionRecord;

    Framework::ICreature* GetCreature() override { return creature; }
    bool IsLocalUser() const override { return localUser; }
    // The name alone is written, as the decoded action is not a record and Played cannot take it.
    void PlayDecoded(const Actor::DecodedAction&) override { calls.push_back("PlayDecoded"); }
    void Stand(const Record& r) override { Played("Stand", r); }
    void MoveDirection(const Record& r) override { Played("MoveDirection", r); }
    void Attack(const Record& r) override { Played("Attack", r); }
    void Defeat(const Record& r) override { Played("Defeat", r); }
    void Dead(const Record& r) override { Played("Dead", r); }
    void Guard(const Record& r) override { Played("Guard", r); }
    void Revive(const Record& r) override { Played("Revive", r); }
    void Leave(const Record& r) override { Played("Leave", r); }
    void Blocking(const Record& r) override { Played("Blocking", r); }
    void Blocked(const Record& r) override { Played("Blocked", r); }
    void SkillAction(const Record& r) override { Played("SkillAction", r); }
    void SkillCast(const Record& r) override { Played("SkillCast", r); }
    // The answer comes from castOver, so the test decides whether the cast counts as finished; the
    // call is written down either way.
    bool SkillCastNext(const Record& r) override
    {
        Played("SkillCastNext", r);
        return castOver;
    }
    void Motion(const Record& r) override { Played("Motion", r); }
    // A replay has a line of its own: at time 500 it reads "OpenMarket again 500" instead of
    // "OpenMarket 500".
    void OpenMarket(const Record& r, bool replay) override { Played(replay ? "OpenMarket again" : "OpenMarket", r); }
    void CloseMarket(const Record& r) override { Played("CloseMarket", r); }
    void MoveDestination(const Platform::Vector2& from, const Platform::Vector2& to, std::uint32_t style, std::uint8_t flagA,
                         float speed, std::uint32_t now, std::uint8_t flagB, std::uint8_t flagC) override
    {
        // From (1,2) to (3,4.5) with style 0, flagA 1, speed 4, time 100 and the other flags 0,
        // the line is "MoveDestination 1,2>3,4.5 0 1 4 100 0 0". %g drops trailing zeros, so
        // expected lines must do so too.
        calls.push_back(Util::Format("MoveDestination %g,%g>%g,%g %u %u %g %u %u %u", from.x, from.y, to.x, to.y, style, flagA, speed,
                                     now, flagB, flagC));
    }
    void SplitBody(const Platform::Vector2&, std::uint32_t, std::uint32_t, std::uint32_t, std::uint8_t, std::uint8_t,
                   std::uint8_t) override
    {
        // None of the arguments are written, so a test can check that the call came and in which
        // order, but not its values.
        calls.push_back("SplitBody");
    }
    void Place(const Platform::Vector2& position, const Platform::Vector2&) override
    {
        // The second vector is left out of the line.
        calls.push_back(Util::Format("Place %g,%g", position.x, position.y));
    }
    Actor::IActorInfo* GetInfo() override { return info; }
    Actor::IActorState* GetState() override { return state; }
    Model2::IActor* GetActor() override { return actor; }
    Model2::RemoteDoll::CRemoteDoll* GetRemoteDoll() override { return nullptr; }
    // Leaves no line, so a test cannot see this call in the list.
    void SetLogicAction(const Record&) override {}
    // This and the durations below are constants that ignore their arguments, so a test can work
    // out end times by hand: a dead record at 1000 runs to 1000 + 4000 = 5000.
    float GetStandTime(std::uint8_t, std::uint8_t) override { return 1.0f; }
    std::uint32_t GetDeadDuration(std::uint8_t) override { return 4000; }
    std::uint32_t GetMotionDuration(std::uint32_t, std::uint8_t) override { return 1000; }
    float GetOpenMarketTime() override { return 1.0f; }
    float GetCloseMarketTime() override { return 1.0f; }

    // "<operation> <record time>".
    void Played(const char* operation, const Record& record) { calls.push_back(Util::Format("%s %u", operation, record.GetTime())); }

    // Holds the calls in order. Tests may clear it between steps to compare one step at a time.
    std::vector<std::string> calls;
    // This and the pointers below are not owned. They are null until the test or FakeActor sets
    // them.
    Framework::ICreature* creature = nullptr;
    bool localUser = false;
    // What SkillCastNext answers.
    bool castOver = false;
    Actor::IActorInfo* info = nullptr;
    Actor::IActorState* state = nullptr;
    Model2::IActor* actor = nullptr;
};

// An actor of a real player-character state, a fake information object and a recording
// controller.
class FakeActor final : public Model2::IActor {
public:
    // The pointers lead to members of this very object, so it has to stay where it was built. The
    // controller's creature is not set here and stays null until the test sets it.
    explicit FakeActor(int kind = Model2::AT_MONSTER, std::uint32_t id = 7) : info(kind, id)
    {
        controller.info = &info;
        controller.state = &state;
        controller.actor = this;
    }
    // Read from the information object, so a change to info.kind shows here as well.
    int GetKind() const override { return info.kind; }
    Actor::IActorState* GetState() override { return &state; }
    Actor::IActorInfo* GetInfo() override { return &info; }
    Model2::RemoteDoll::CRemoteDoll* GetRemoteDoll() override { return nullptr; }
    void RefreshDoll() override {}
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    // Position, direction and heights come from the real state, so whatever moves the state moves
    // the actor.
    Platform::Vector2 GetPosition() override { return state.GetPosition(); }
    Platform::Vector2 GetDirection() override { return state.GetDirection(); }
    float GetHeight() override { return state.GetHeight(); }
    float GetLabelHeight() override { return state.GetLabelHeight(); }
    // Constant, whatever the controller has been asked to play.
    int GetActionType() override { return 0; }

    FakeInfo info;
    Actor::State::CPCState state;
    RecordingController controller;
};

// A record of the type at the time, placed at (x, z) facing the direction byte, with the style.
inline ActionRecord MakeRecord(ActionType type, std::uint32_t time, float x = 0.0f, float z = 0.0f, std::uint8_t direction = 0,
                               std::uint8_t style = 0)
{
    ActionRecord record;
    record.SetType(type);
    record.SetTime(time);
    // The coordinates are encoded into their wire form, while the direction byte goes in
    // unchanged.
    record.SetPosition(Packet::WirePosition{Packet::EncodeCoordinate(x), Packet::EncodeCoordinate(z), direction});
    // The style travels in the argument of the record.
    record.SetArgument(style);
    return record;
}

// Attaches the scripted action article while a test creature is built.
class ScriptedArticles final : public Framework::IArticle::IFactory {
public:
    // Saves the registered factory before taking its place, as the factory inside ScriptedCreature
    // does. If such objects are nested, they have to end in reverse order so that the first one
    // saved comes back last.
    ScriptedArticles() : m_pReal(ms_pInstance) { Register(this); }
    ~ScriptedArticles() override { Register(m_pReal); }
    Framework::IArticle::IManager* Create(Framework::ArticleKind kind, Framework::CreatureKind) override
    {
        // Other kinds get null here, as creatures built with it attach the action article alone.
        return kind == Framework::ArticleKind::ACTION ? new ScriptedArticle() : nullptr;
    }

private:
    Framework::IArticle::IFactory* m_pReal;
};

// A creature of the interface with a scripted action article.
template <typename Creature>
class Scripted : public Creature {
public:
    Scripted()
    {
        // Lives until the end of this constructor, so the former factory is back before the body
        // of a derived constructor runs.
        ScriptedArticles articles;
        // The base depends on the template parameter, so this-> is needed for the name to be
        // found.
        this->Attach({Framework::ArticleKind::ACTION});
    }
    void Reset() override {}
    std::uint16_t GetMapIndex() const override { return 0; }
    ScriptedAction& Action()
    {
        // Returns a reference without a null check, which holds because the constructor has filled
        // the slot with a ScriptedArticle.
        return static_cast<ScriptedAction&>(*this->template GetArticleOf<Framework::Article::IAction::IManager>()->GetAction());
    }
};

class FakeMiniPC final : public Scripted<Framework::Creature::IMiniPC> {
public:
    // The comma expression stores the opening record and then returns true; the first argument is
    // ignored.
    bool Open(std::uint16_t, const MiniPCRecord& opening) override { return record = opening, true; }
    const MiniPCRecord* GetRecord(std::uint32_t) override
    {
        // The action bytes are copied afresh at each call, so the record shows the latest action
        // set on the article. The pointer returned leads to the member, and a later call changes
        // what it shows.
        std::memcpy(record.byAction, Action().record.byData, sizeof record.byAction);
        return &record;
    }
    void SetStoreSign(const StoreSign&) override {}
    const StoreSign* GetStoreSign() const override { return nullptr; }
    void SetLook(const Look& look) override { record.stLook = look; }
    void SetStyleValue(std::uint8_t style) override { record.byStyle = style; }
    void SetValueB(std::uint32_t value) override { record.dwValueB = value; }
    // These point values and value C are dropped, so the record does not show them.
    void SetPointValues(float, float, float) override {}
    void SetValueC(std::uint32_t) override {}
    void SetPK(std::uint16_t value, std::uint8_t flag, std::uint8_t extra) override
    {
        // Replaces the last three fields and carries the first two over: with 10 points and a
        // count of 2, SetPK(5, 1, 0) leaves 10, 2, 5, 1, 0.
        record.stPK = {record.stPK.nPoints, record.stPK.wCount, value, flag, extra};
    }
    // Copies at most one character less than the array holds, so a longer name is cut and the last
    // byte is not written.
    void SetName(const std::string& name) override { name.copy(record.szName, sizeof record.szName - 1); }
    // Kept beside the record rather than in it, so GetRecord does not show the mark.
    void SetGuildMark(const GuildMark& mark) override { guildMark = mark; }
    const GuildMark& GetGuildMark() const override { return guildMark; }
    GuildMark guildMark;

    MiniPCRecord record;
};

class FakeMonster final : public Scripted<Framework::Creature::IMonster> {
public:
    // The row is borrowed: the test owns it and keeps it alive as long as the monster is used.
    explicit FakeMonster(const Framework::Creature::Monster::Stock* row) : m_pRow(row) {}
    bool Open(std::uint16_t, const std::uint16_t&) override { return true; }
    // A fixed index, different from the servant's 12, so that a result tells which of the two
    // doubles it came from.
    std::uint16_t GetIndex() const override { return 31; }
    // There is no flyweight to give; code under test gets its data through GetStock.
    const Framework::Creature::Monster::IFlyweight* GetRow() const override { return nullptr; }
    const Framework::Creature::Monster::Stock* GetStock() const override { return m_pRow; }

private:
    const Framework::Creature::Monster::Stock* m_pRow;
};

class FakeServant final : public Scripted<Framework::Creature::IServant> {
public:
    // Borrowed in the same way as the monster's row, and null is returned by GetStock if null was
    // passed.
    explicit FakeServant(const Framework::Creature::Servant::Stock* row) : m_pRow(row) {}
    bool Open(std::uint16_t, const std::uint16_t&) override { return true; }
    std::uint16_t GetIndex() const override { return 12; }
    const Framework::Creature::Servant::IFlyweight* GetRow() const override { return nullptr; }
    const Framework::Creature::Servant::Stock* GetStock() const override { return m_pRow; }

private:
    const Framework::Creature::Servant::Stock* m_pRow;
};

// A pool that hands out the one object it is given and notes what comes back.
template <typename Creature>
class HandingPool final : public Creature::IFactory {
public:
    // Takes the place of the creature factory of this kind until the pool is destroyed, so the
    // pool has to exist before the code under test creates anything.
    HandingPool() { this->Register(this); }
    ~HandingPool() override { this->Unregister(); }
    std::uint32_t Capacity() const override { return 1; }
    // Stays 0 even after an object has been handed out; neither number follows Create or Release.
    std::uint32_t Count() const override { return 0; }
    // Gives the object away once: the exchange empties next, so a second Create returns null until
    // the test sets next again.
    Creature* Create(std::uint32_t, Creature*) override { return std::exchange(next, nullptr); }
    std::uint32_t Release(std::uint32_t count, Creature* object) override
    {
        // Notes the object without deleting it, so the test keeps ownership and can still inspect
        // it. An object released twice appears twice.
        returned.push_back(object);
        return count;
    }

    // Set by the test before the code under test calls Create; null stands for a pool with nothing
    // to give.
    Creature* next = nullptr;
    std::vector<Creature*> returned;
};

} // namespace ActorDoubles
