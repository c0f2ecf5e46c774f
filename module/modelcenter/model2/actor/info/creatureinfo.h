#pragma once
// The information of monsters and servants: their table row gives name, speeds, sounds and body;
// for those this client controls, their pending hit is sent to the server when it falls due.

#include <cstdint>
#include <memory>
#include <string>

#include "module/modelcenter/model2/actor/iactorinfo.h"
#include "module/modelcenter/model2/actor/info/hit.h"
#include "share/logicobject/creature/shared.h"

namespace Framework::Creature {
class IMonster;
class IServant;
} // namespace Framework::Creature

namespace Framework::ModelCenter::Model2::Actor::Info {

// The columns of a monster or servant row that the game model reads besides name, level, maximum
// points, walking speed and attacks.
namespace RowColumn {
inline int ClassValue(const Framework::Creature::Shared::Body& row) { return row.nValue3; }
inline std::uint32_t SoundClass(const Framework::Creature::Shared::Body& row) { return row.byValue12; }
inline float RunSpeed(const Framework::Creature::Shared::Body& row) { return row.fValue19; }
inline std::uint8_t BloodKind(const Framework::Creature::Shared::Body& row) { return row.byValue20; }
inline std::uint8_t DisplayByte(const Framework::Creature::Shared::Body& row) { return row.byValue21; }
inline float TableValue(const Framework::Creature::Shared::Body& row) { return row.fLast; }
// The name of the model description (the body mesh and the appearance effect).
inline std::string ModelDescription(const Framework::Creature::Shared::Body& row) { return row.szText22.c_str(); }
} // namespace RowColumn

// What monsters and servants share.
class CCreatureInfo : public IActorInfo {
public:
    // Removes the label.
    ~CCreatureInfo() override;
    CCreatureInfo(const CCreatureInfo&) = delete;
    CCreatureInfo& operator=(const CCreatureInfo&) = delete;

    std::uint32_t GetId() const override { return m_dwId; }
    void SetId(std::uint32_t id) override { m_dwId = id; }
    // The row's walking or running speed.
    float GetMoveSpeed(bool running) const override;
    int GetClassValue() const override;
    int GetSoundClass() const override;
    int GetSoundClass2() const override { return GetSoundClass(); }
    // The blood kind while blood is shown (the login flag), else 0.
    std::uint8_t GetBloodKind() const override;
    void GetName(std::string& name) const override;
    // Regains points at the rate for half a second, up to the row's maximum.
    void UpdateBody(float rate) override;
    // Splits the body's mesh on the doll and plays the split sound.
    void SplitBody(const Platform::Vector2& direction, std::uint32_t value, std::uint8_t a, std::uint8_t b,
                   std::uint8_t kind, RemoteDoll::CRemoteDoll* doll) override;
    // Sets the body mesh of the model description on the main body, in one batch.
    void RefreshDoll(RemoteDoll::CRemoteDoll* doll) override;
    void PlayIdleSound() override;
    void PlayDeathSound() override;
    void PlayGuardSound(int kind) override;

    // Set by the factory from the row's blood-kind byte (0 while blood is not shown).
    void SetBloodKind(std::uint8_t kind) { m_byBloodKind = kind; }
    const Framework::Creature::Shared::Body* GetRow() const { return m_pRow; }

protected:
    // Keeps the row (which must outlive the information) and shows the name in the colour.
    CCreatureInfo(std::uint32_t id, const Framework::Creature::Shared::Body* row, std::uint32_t labelColour,
                  std::uint32_t soundGroup);

    // The sound event {0, a, sound group, row sound}, with the variant when given.
    void PlayRowSound(std::uint32_t a) const;
    void PlayRowSound(std::uint32_t a, std::uint32_t variant) const;
    // The split sound's variant.
    virtual std::uint32_t SplitVariant(std::uint8_t splitKind) const = 0;
    // Whether a guard also plays the spark event (Info::PlayGuardSound).
    virtual bool GuardSparks() const = 0;
    // The type of the creature's action at the time; STAND without an action.
    std::uint8_t ActionTypeAt(std::uint32_t now) const;
    // Takes the point value and maximum of a point update for this creature (printing the text
    // with both on the debug output); false for other messages.
    bool TakePointUpdate(Framework::System::IMessage* message, const char* text);
    // True when the message is the tick; the tick sends or drops the pending hit while the
    // creature is controlled.
    bool CheckHitOnTick(Framework::System::IMessage* message, const Context& context);
    // Sends the pending hit once it is due, or drops it.
    virtual void CheckHit(std::uint32_t now) = 0;

    std::uint32_t m_dwId;
    const Framework::Creature::Shared::Body* m_pRow;
    std::uint32_t m_dwSoundGroup;
    std::uint8_t m_byBloodKind = 0;
};

class CMonsterInfo final : public CCreatureInfo {
public:
    // Takes the opened logic object, which must have its row (given back to its pool by the
    // destructor); the label's colour is that of the monster's level against the local player's.
    CMonsterInfo(std::uint32_t id, Framework::Creature::IMonster* monster);
    ~CMonsterInfo() override;

    int GetKind() const override;
    // The tick sends or drops the pending hit while the creature is controlled (not taken); a
    // point update or a hit report for this monster is taken.
    bool OnMessage(Framework::System::IMessage* message, const Context& context) override;
    Framework::ICreature* GetLogicCreature() const override;
    void PlayHurtSound() override;
    // Only a monster of class value 3 cries when it attacks.
    void PlayAttackSound() override;

    // Replaces the pending hit (sent or not).
    void SetHit(std::unique_ptr<MonsterHit> hit);
    // Drops a pending hit not sent yet: true; false when there is none or it was sent.
    bool ClearHit() { return m_Hit.Clear(); }
    const MonsterHit* GetHit() const { return m_Hit.Get(); }

private:
    std::uint32_t SplitVariant(std::uint8_t splitKind) const override;
    bool GuardSparks() const override { return true; }
    void CheckHit(std::uint32_t now) override;
    void TraceHit(std::uint32_t attacker, std::uint32_t damage);

    Framework::Creature::IMonster* m_pMonster;
    PendingHit<MonsterHit> m_Hit;
    std::uint32_t m_dwHurtVariant = 0;
    std::uint32_t m_dwAttackVariant = 0;
};

class CServantInfo final : public CCreatureInfo {
public:
    // Takes the opened logic object, which must have its row (given back to its pool by the
    // destructor); a white label.
    CServantInfo(std::uint32_t id, Framework::Creature::IServant* servant);
    ~CServantInfo() override;

    int GetKind() const override;
    // The tick sends or drops the pending hit while the creature is controlled (not taken); a
    // point update for this servant is taken.
    bool OnMessage(Framework::System::IMessage* message, const Context& context) override;
    Framework::ICreature* GetLogicCreature() const override;
    void PlayHurtSound() override;
    void PlayAttackSound() override;

    // The actor id of the servant's owner.
    std::uint32_t GetOwner() const { return m_dwOwner; }
    void SetOwner(std::uint32_t owner) { m_dwOwner = owner; }
    void SetHit(std::unique_ptr<ServantHit> hit);
    bool ClearHit() { return m_Hit.Clear(); }
    const ServantHit* GetHit() const { return m_Hit.Get(); }

private:
    std::uint32_t SplitVariant(std::uint8_t splitKind) const override { return splitKind; }
    bool GuardSparks() const override { return false; }
    void CheckHit(std::uint32_t now) override;

    Framework::Creature::IServant* m_pServant;
    PendingHit<ServantHit> m_Hit;
    std::uint32_t m_dwOwner = 0;
};

} // namespace Framework::ModelCenter::Model2::Actor::Info
