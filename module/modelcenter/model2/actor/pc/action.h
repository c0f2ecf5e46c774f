#pragma once
// The action controller of a PC-like actor: every actor command ends in one of its operations,
// which makes the record the logic object's action, refreshes the doll's looks, places and
// animates the doll through its remote controller, and starts the action's effect.
//
// A play: the record becomes the logic object's action; the information refreshes the doll; the
// doll is placed at the record's position and facing (the facing vector is (−sin a, −cos a) of the
// decoded angle) where the operation says so; the animation {style, kind, value} plays for its
// seconds; the effects of earlier actions that still run are stopped; the effect of the action
// table's row for the animation starts.
//
//   operation     kind  value    seconds                     placed                     n, g
//   Stand         1     0        row time {style, 1, 0}      not the local player       0, 0
//   Attack        6     byte 14  end − time                  always (value 0)           3, distance at 12
//   Defeat        7     byte 12  end − time                  not the local player       1, distance at 15
//   Dead          8     0        dead duration               not the local player       0, 0
//   Guard         14    byte 12  end − time                  not the local player       1, distance at 13
//   Blocking      12    byte 12  as Guard                    as Guard                   as Guard
//   Blocked       13    byte 12  as Guard                    as Guard                   as Guard
//   Revive        11    0        end − time                  always                     0, 0
//   Motion        15    byte 12  motion duration             always                     0, 0
//   OpenMarket    17    replay   row time {0, 17, 0}         not the local player       0, 0
//   CloseMarket   18    0        row time {0, 18, 0}         not the local player       0, 0
//
// Stand, OpenMarket and CloseMarket of another player character first make its doll pickable;
// Dead makes it unpickable and may split a monster's body. Action effects are held by the row's
// event number with the effect id that the event answered, their start and their duration.

#include <cstdint>
#include <map>

#include "module/dollstage/message/dollcommand.h"
#include "module/modelcenter/model2/actor/iactioncontroller.h"
#include "module/modelcenter/model2/actor/pc/body.h"
#include "share/logicobject/article/action/iflyweight.h"
#include "share/packet/actionrecord.h"

namespace Framework::ModelCenter::Model2::Actor::PC {

class Action final : public IActionController {
public:
    // One held action effect.
    struct HeldEffect {
        std::uint32_t id = 0;       // the effect id the event answered
        std::uint32_t start = 0;    // server time
        std::uint32_t duration = 0; // ms
    };

    explicit Action(Body& body) : m_Body(body) {}

    Framework::ICreature* GetCreature() override;
    bool IsLocalUser() const override;
    void PlayDecoded(const DecodedAction& action) override;

    void Stand(const Record& record) override;
    void MoveDirection(const Record& record) override;
    void Attack(const Record& record) override;
    void Defeat(const Record& record) override;
    void Dead(const Record& record) override;
    void Guard(const Record& record) override;
    void Revive(const Record& record) override;
    void Leave(const Record& record) override;
    void Blocking(const Record& record) override;
    void Blocked(const Record& record) override;
    void SkillAction(const Record& record) override;
    void SkillCast(const Record& record) override;
    bool SkillCastNext(const Record& record) override;
    void Motion(const Record& record) override;
    void OpenMarket(const Record& record, bool replay) override;
    void CloseMarket(const Record& record) override;
    void MoveDestination(const Platform::Vector2& from, const Platform::Vector2& to, std::uint32_t style, std::uint8_t flagA,
                         float speed, std::uint32_t now, std::uint8_t flagB, std::uint8_t flagC) override;
    void SplitBody(const Platform::Vector2& direction, std::uint32_t style, std::uint32_t time, std::uint32_t value,
                   std::uint8_t a, std::uint8_t b, std::uint8_t kind) override;
    void Place(const Platform::Vector2& position, const Platform::Vector2& direction) override;

    // Nothing is stopped.
    ~Action() override = default;

    IActorInfo* GetInfo() override { return m_Body.info.get(); }
    IActorState* GetState() override { return m_Body.state.get(); }
    IActor* GetActor() override { return m_Body.owner; }
    RemoteDoll::CRemoteDoll* GetRemoteDoll() override { return m_Body.doll.get(); }
    void SetLogicAction(const Record& record) override;

    float GetStandTime(std::uint8_t style, std::uint8_t flag) override;
    std::uint32_t GetDeadDuration(std::uint8_t style) override;
    std::uint32_t GetMotionDuration(std::uint32_t value, std::uint8_t style) override;
    float GetOpenMarketTime() override;
    float GetCloseMarketTime() override;

    // The held action effects by event number.
    const std::map<std::uint32_t, HeldEffect>& GetHeldEffects() const { return m_Effects; }

private:
    // How a play places the doll.
    enum class Placing { Never, NotLocal, Always };
    struct Play {
        std::uint32_t kind = 0;
        std::uint32_t value = 0;
        float seconds = 0.0f;
        Placing placing = Placing::Never;
        float placement = 0.0f;
        std::int32_t count = 0;
        float distance = 0.0f;
    };

    // The common play sequence for the record.
    void PlayRecord(const Record& record, const Play& play);
    // The play of GUARDING, BLOCKING and BLOCKED (the type), which push the actor.
    void PlayPushed(const Record& record, Packet::ActionType type);
    // A skill's cast part (first or second) played on the doll; false when the skill is missing.
    bool PlayCast(const Record& record, bool second);
    // Plays the animation with the record placed and animated for the seconds (no placement
    // value), then the action effects. For the skill and test-skill plays.
    void PlaySkillMotion(const Record& record, const TDoll::AnimationKey& key, float seconds);
    // Stand's and the market's pick flag: another player character's doll becomes pickable.
    void MakePickable();
    // The action table's row for the animation key of the doll's category, or null.
    const Framework::Article::Action::IFlyweight::Action* FindRow(const TDoll::AnimationKey& key) const;
    // Steps 6 and 7 of a play.
    void RestartEffects(const TDoll::AnimationKey& key);
    // The effect of the row: renewed when held under its event number, else fired and held.
    void StartEffect(std::uint32_t event, std::uint32_t duration);
    void StopRunningEffects();
    // The split of a dead monster's body, when its class, the login flag and the death style allow.
    void CheckSplit(const Record& record);

    Body& m_Body;
    std::map<std::uint32_t, HeldEffect> m_Effects;
};

} // namespace Framework::ModelCenter::Model2::Actor::PC
