#pragma once
// The local player of the program: its input modes, its user director (with the packet sender),
// its data holder (character, trade stand-in, actor id, pending hit), the flush timer, the servant
// and the player's console words. Init builds the parts and enters the player's own actor. The
// director's command controller runs the player's commands.

#include <cstdint>
#include <map>
#include <memory>

#include "module/gamehandler/skill/iskill.h"
#include "module/modelcenter/model2/gameuser/command/icommand.h"
#include "module/modelcenter/model2/gameuser/dataholder.h"
#include "module/modelcenter/model2/gameuser/flushtimer.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/modelcenter/model2/gameuser/inputmode.h"
#include "module/modelcenter/model2/gameuser/userdirector.h"
#include "share/logicobject/article/action/iflyweight.h"
#include "share/packet/actionrecord.h"

class CConsoleCommandMsg;
class CTimeMsg;
class CUpdateUserPCPointMsg;

namespace Model::Message::User {
class Interrupt;
}

namespace Framework::ModelCenter::Model2::GameUser {

// Shows the text of the text table (type 0) as a system line of the chat window.
void ShowSystemText(std::uint32_t text);
// Plays the no-ammunition effect with the left-hand weapon's kind.
void ShowNoAmmunition();
// Whether the client interaction state is Play (also without the game handlers' state).
bool InPlay();
// The entry {style, type, index} of the action table row of the actor's doll category, or null
// (also without the actor or its doll).
const Framework::Article::Action::IFlyweight::Action* FindActionEntry(IActor* actor, std::uint8_t style, Packet::ActionType type,
                                                                      std::uint32_t index);

class CGameUser final : public IGameUser {
public:
    // The direction-key code of no key.
    static constexpr std::int32_t kNoKey = 9;
    // The direction-key code that stops the player.
    static constexpr std::int32_t kStopKey = 4;
    // The texts of the system lines (text type 0).
    static constexpr std::uint32_t kTextHpRestored = 0x280001;
    static constexpr std::uint32_t kTextMpRestored = 0x280002;
    static constexpr std::uint32_t kTextExp = 0x280003;
    static constexpr std::uint32_t kTextLevelUp = 0x280004;

    // Registers the player's console words (the developer ones only with the privilege for them)
    // and the instance.
    CGameUser();
    // Deletes the flush timer and the modes, releases camera and light, unregisters the words,
    // forgets the character (closing "messagewnd"), gives the trade stand-in back, deletes the
    // director and the data holder, clears the instance.
    ~CGameUser() override;
    CGameUser(const CGameUser&) = delete;
    CGameUser& operator=(const CGameUser&) = delete;

    // In this order: the director with the packet sender; the skill handler's reset; the flush
    // timer (its last flush now); the modes, of which the control-type option's (or the smallest)
    // becomes current; the data holder with the connection model's character, a trade stand-in
    // and the character's actor id; "INIT USER %X"; camera and light follow the player, the camera
    // turned behind him; the player's own actor is made and registered; the effects of the
    // character's statuses play on him.
    void Init() override;
    // The current mode first; then the tick (never taken), the player's words, HP and MP,
    // experience, level, the direction keys, interruptions, follow requests; anything else to the
    // flush timer.
    bool OnMessage(Framework::System::IMessage* message) override;
    Framework::Creature::IPC* GetPC() const override;
    IActor* GetActor() const override;
    bool DropCursorItem(const Platform::Vector2& point) override;
    bool TryDropCursorItem(const Platform::Vector2& point) override;
    void Emotion(std::uint32_t number) override;
    void PickItem(std::uint32_t actor) override;
    void TalkNPC(std::uint32_t actor) override;
    void Stop() override;
    const Framework::Article::ISkill::IFlyweight* GetHeldSkill() const override;
    bool OnSkillUsed(const Framework::GameHandler::ISkill::IHandler::SkillUse& use) override;
    PendingHit* GetPendingHit() const override;
    void SetPendingHit(PendingHit* hit) override;
    bool UpdatePendingHit(std::uint32_t now) override;
    bool CastSkillOnTarget(std::uint32_t actor, std::uint8_t argument) override;
    bool CastSkillAtPosition(const Platform::Vector2& point, std::uint8_t argument) override;
    Framework::Creature::ITradePC* GetTradePC() const override;
    std::uint32_t GetId() const override;
    void ReleasePC() override;
    std::uint32_t GetServant() const override { return m_dwServant; }
    void SetServant(std::uint32_t actor) override { m_dwServant = actor; }
    bool IsServantTargeting() const override { return m_bServantTargeting; }
    void SetServantTargeting(bool targeting) override { m_bServantTargeting = targeting; }
    void SetInputMode(std::int32_t mode) override;
    void UseQuickSlot(std::uint32_t slot) override;

    // Whether the player's own actor's action is DEAD now.
    bool IsDead() const;
    IUserDirector* GetDirector() const { return m_pDirector.get(); }
    // The director's command controller, or null before Init.
    IActionController* GetController() const;
    // Walks to the point, retrying a refused walk, with the pass-on flag; nothing while dead or
    // outside play.
    void MoveToPosition(const Platform::Vector2& point, std::uint8_t passOn);
    // Hands the command to the controller (deleted without one).
    void Execute(ICommand* command);
    std::int32_t GetDirectionKey() const { return m_nDirectionKey; }
    // The current mode's number, or −1 without one.
    std::int32_t GetModeNumber() const;

private:
    void OnTick(const CTimeMsg& tick);
    // The melee hit goes to the best victim in the 90° sector in front of the player; the ranged
    // hit to its target or point. Both mark the hit as sent.
    void SendMeleeHit(PendingHit& hit);
    void SendRangedHit(PendingHit& hit);
    // The selected skill when it can be used now or soon, else null.
    const Framework::GameHandler::ISkill::IHandler::Selected* CastableSkill() const;
    // Casts a skill that takes no target on the player himself; false for any other skill.
    bool CastOnSelf(const Framework::GameHandler::ISkill::IHandler::Selected& skill);
    bool OnWord(const CConsoleCommandMsg& command);
    void OnPoints(const CUpdateUserPCPointMsg& points);
    void OnExperience(std::uint32_t gain);
    void OnLevel(std::uint8_t amount);
    // The level-up line and the level-up of the character, for a non-zero count.
    void LevelUp(std::uint16_t levels);
    void OnInterrupt(const ::Model::Message::User::Interrupt& interrupt);
    // Makes and registers the player's own actor.
    void EnterActor();
    // The visual effect of every status the character carries.
    void PlayStatusEffects(const Framework::Creature::IPC& pc);
    // The mode of the number, else the one of the smallest number, becomes current and is entered.
    void SelectMode(std::int32_t number);

    std::unique_ptr<FlushTimer> m_pFlushTimer;
    IEventHandler* m_pMode = nullptr;
    std::map<std::int32_t, std::unique_ptr<IEventHandler>> m_Modes;
    std::unique_ptr<IUserDirector> m_pDirector;
    std::unique_ptr<IDataHolder> m_pDataHolder;
    std::int32_t m_nDirectionKey = kNoKey;
    bool m_bServantTargeting = false;
    std::uint32_t m_dwServant = 0;
    bool m_bDeveloperWords = false;
};

} // namespace Framework::ModelCenter::Model2::GameUser
