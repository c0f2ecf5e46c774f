#pragma once
// The PC-like actor: the one actor class of player characters, monsters and servants. Its
// information says what it is, its state where it is and what it plays next, its AI decides for
// actors this client controls, its remote doll reaches its doll, and its action controller plays
// its commands there.
//
// Messages, in this order until one takes them: the information's, the AI's, the console word
// "testskill" (never taken), then the actor's own handler: the tick (never taken), the doll's
// reports, the local player's click-to-move, level and point effects, new actions, battle results
// and the stage's effect reports. Everything but the tick, the console line and the effect reset
// is taken only for the actor's own id.

#include <cstdint>
#include <memory>

#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/pc/action.h"
#include "module/modelcenter/model2/actor/pc/body.h"
#include "module/modelcenter/model2/actor/pc/effectplayer.h"
#include "share/packet/catalogue.h"

class CTimeMsg;
class CNotifyDollInfoMsg;
class CNotifyDollEventMsg;
class CConsoleCommandMsg;

namespace Framework::ModelCenter::Model2::Actor::PC {

class PC final : public IActor {
public:
    // The removal report of a controlled actor and the sector report.
    static constexpr std::uint32_t kRemovalOpcode = ACTORPACKETS::CN_ControlledRemoved;
    static constexpr std::uint32_t kSectorOpcode = ACTIONPACKETS::CN_ControlledSector;

    // Takes the information and the state (owned from now on) and makes the doll sender, the action
    // controller and the effect player.
    PC(IActorInfo* info, IActorState* state);
    // Removes the actor's attack target and every model effect of the actor, then deletes the AI,
    // the state, the information, the doll sender, the action controller and the effect player.
    ~PC() override;
    PC(const PC&) = delete;
    PC& operator=(const PC&) = delete;

    // The first action: the record becomes the logic object's action; its commands (built from its
    // own place, so no catch-up) replace the queue; the sector follows the record's place; the
    // actor becomes an attack target.
    void OnAction(const Packet::ActionRecord& record) override;
    // Takes the AI; the previous one is deleted.
    void SetAI(IAI* ai) override;
    int GetKind() const override { return m_Body.GetKind(); }
    IActorState* GetState() override { return m_Body.state.get(); }
    IActorInfo* GetInfo() override { return m_Body.info.get(); }
    IAI* GetAI() override { return m_Body.ai.get(); }
    RemoteDoll::CRemoteDoll* GetRemoteDoll() override { return m_Body.doll.get(); }
    void RefreshDoll() override { m_Body.info->RefreshDoll(m_Body.doll.get()); }
    bool OnMessage(Framework::System::IMessage* message) override;
    Platform::Vector2 GetPosition() override { return m_Body.state->GetPosition(); }
    Platform::Vector2 GetDirection() override { return m_Body.state->GetDirection(); }
    float GetHeight() override { return m_Body.state->GetHeight(); }
    float GetLabelHeight() override { return m_Body.state->GetLabelHeight(); }
    // A monster answers its state's alive flag; any other kind is alive unless its logic object is
    // in DEAD or REVIVE.
    bool IsAlive() override;
    // The type of the logic object's current action; STAND without an action article.
    int GetActionType() override;
    // Only a monster's state takes the flag.
    void SetControlled(bool controlled) override;

    Action& GetActionController() { return *m_pAction; }
    const TestSkill& GetTestSkill() const { return m_Body.testSkill; }

private:
    // What the message handler keeps.
    struct Handled {
        bool deathShown = false;
        bool inWater = false;
        std::uint32_t elapsed = 0;       // ms since the last body update
        std::uint32_t soundVariant = 0;  // alternates between 0 and 1
    };

    bool OnConsole(const CConsoleCommandMsg& command);
    bool OnOwnMessage(Framework::System::IMessage* message);
    void OnTick(const CTimeMsg& tick);
    void CheckControlledEnd(std::uint32_t now);
    // The footstep sound of a walk or run, and the water effect when the ground's water changes.
    void CheckFootsteps(const Packet::ActionRecord& action, std::uint32_t elapsed);
    void OnDollInfo(const CNotifyDollInfoMsg& info);
    void OnDollEvent(const CNotifyDollEventMsg& event);
    // A new action of the actor: the queue is replaced; a player character's trace follows the
    // record's type, a STAND plays the idle sound, a monster's LEAVE its leave effect.
    void OnNewAction(const Packet::ActionRecord& record, bool withPosition);
    // The STAND for the current position that a controlled actor reports when its doll is blocked.
    void SendStandRequest();
    // The player character's weapon trace on or off (skill: the skill form).
    void Trace(bool on, bool skill = false);

    // Battle results and effect messages.
    bool OnEffectMessage(Framework::System::IMessage* message);
    // The damage number (and blood for a non-zero damage) of a blow.
    void ShowDamage(std::uint32_t damage, std::uint8_t flag);
    void ShowBlood(std::uint32_t damage, std::uint8_t flag);
    // The damage message's style and extra value for this actor.
    void DamageStyle(std::uint8_t& style, float& extra);
    // Posts a damage number of the kind and value.
    void PostDamage(std::uint32_t kind, std::uint32_t value);
    // Plays the hit sound event {5, style, sound class, 0} with the alternating variant.
    void PlayHitSound(std::uint8_t style);
    // The logic object's action at the time, or null.
    const Packet::ActionRecord* LogicActionAt(std::uint32_t time);

    Body m_Body;
    Handled m_Handled;
    std::unique_ptr<Action> m_pAction;
    std::unique_ptr<EffectPlayer> m_pEffects;
};

} // namespace Framework::ModelCenter::Model2::Actor::PC
