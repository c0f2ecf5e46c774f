#pragma once
// The local player: the one actor this client steers. A process-wide singleton while the game
// model lives; the game model manager makes it, calls Init once, offers it every model message
// after the game field and before the actors, and deletes it.

#include <cstdint>

#include "framework/common/singleton.h"
#include "module/gamehandler/skill/iskill.h"
#include "module/modelcenter/model2/gameuser/pendinghit.h"
#include "platform/math/math3d.h"

namespace Framework::System {
class IMessage;
}
namespace Framework::Creature {
class IPC;
class ITradePC;
} // namespace Framework::Creature

namespace Framework::ModelCenter::Model2 {

class IActor;

class IGameUser : public Framework::Common::Singleton<IGameUser> {
public:
    virtual ~IGameUser() = default;
    // Drops the item carried on the cursor near the ground point (x, z); false without a
    // character or a carried item.
    virtual bool DropCursorItem(const Platform::Vector2& point) { return (void)point, false; }
    // DropCursorItem when the character carries an item on the cursor; else false.
    virtual bool TryDropCursorItem(const Platform::Vector2& point) { return (void)point, false; }
    // Whether the player can be asked at all. Default: true.
    virtual bool IsAvailable() const { return true; }
    // Plays the emotion of the number; nothing while dead or outside play.
    virtual void Emotion(std::uint32_t number) { (void)number; }
    // Picks up the item or money that is the actor; nothing while dead or outside play.
    virtual void PickItem(std::uint32_t actor) { (void)actor; }
    // Talks to the NPC that is the actor; nothing while dead or outside play.
    virtual void TalkNPC(std::uint32_t actor) { (void)actor; }
    // Ends whatever the player's commands do once the controller selects the next command.
    virtual void Stop() {}
    // The skill carried on the cursor, as the skill handler answers it.
    virtual const Framework::Article::ISkill::IFlyweight* GetHeldSkill() const { return nullptr; }
    // Starts a skill the skill handler released: the player's SKILL action, its packet and, for
    // the modes that hit, the hit report. False when the use was refused.
    virtual bool OnSkillUsed(const Framework::GameHandler::ISkill::IHandler::SkillUse& use) { return (void)use, false; }
    // The hit the last attack will deliver, or null; SetPendingHit takes the hit (the one held
    // before is deleted).
    virtual GameUser::PendingHit* GetPendingHit() const { return nullptr; }
    virtual void SetPendingHit(GameUser::PendingHit* hit) { delete hit; }
    // Reports the pending hit when it is due (from its hit time − 300 ms on, once): false without a
    // hit or before it is due, true once it was handled (sent, or dropped for want of a victim).
    virtual bool UpdatePendingHit(std::uint32_t now) { return (void)now, false; }
    // Casts the selected skill on the actor (argument 0: monsters; other: player characters and
    // servants), or on the player himself for a skill on oneself; false when the skill cannot be
    // used or does not fit the actor.
    virtual bool CastSkillOnTarget(std::uint32_t actor, std::uint8_t argument) { return (void)actor, (void)argument, false; }
    // Casts the selected skill at the ground point (x, z), or on the player himself for a skill on
    // oneself; false when it cannot be used or takes no point.
    virtual bool CastSkillAtPosition(const Platform::Vector2& point, std::uint8_t argument)
    {
        return (void)point, (void)argument, false;
    }
    // The trade partner's stand-in, or null.
    virtual Framework::Creature::ITradePC* GetTradePC() const { return nullptr; }
    // The player's actor id; 0 before Init.
    virtual std::uint32_t GetId() const { return 0; }
    // Forgets the character and closes the tool window "messagewnd".
    virtual void ReleasePC() {}
    // The actor id of the player's servant, 0 for none.
    virtual std::uint32_t GetServant() const { return 0; }
    virtual void SetServant(std::uint32_t actor) { (void)actor; }
    // Whether the next click targets for the servant.
    virtual bool IsServantTargeting() const { return false; }
    virtual void SetServantTargeting(bool targeting) { (void)targeting; }
    // No servant, and not targeting for one.
    void ClearServant()
    {
        SetServant(0);
        SetServantTargeting(false);
    }
    // Leaves the current input mode and enters the one of the argument's low byte (the smallest
    // mode number when the table has no such mode).
    virtual void SetInputMode(std::int32_t mode) { (void)mode; }
    // A click on quick slot 0 to 5: what the slot's key does in the current input mode (the
    // Passive mode casts its skill at the current target, the Active mode selects it).
    virtual void UseQuickSlot(std::uint32_t slot) { (void)slot; }
    // Builds the player from the current character.
    virtual void Init() = 0;
    // True when the player took the message.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
    // The character's logic object (owned by the connection model), or null.
    virtual Framework::Creature::IPC* GetPC() const = 0;
    // The player's actor (its network decorator), or null before it exists.
    virtual IActor* GetActor() const = 0;
};

// The local player's character logic object, or null without a game user or character.
inline Framework::Creature::IPC* LocalPC()
{
    return IGameUser::ms_pInstance != nullptr ? IGameUser::ms_pInstance->GetPC() : nullptr;
}

} // namespace Framework::ModelCenter::Model2
