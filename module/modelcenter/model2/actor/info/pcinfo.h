#pragma once
// The information of a player character (another player's or the local player's own): its name
// and label, how its doll is dressed from its look, and the sounds of its steps, blows and hurts.

#include <cstdint>
#include <string>

#include "module/modelcenter/model2/actor/iactorinfo.h"
#include "module/modelcenter/model2/actor/info/footsteps.h"
#include "share/logicobject/creature/iminipc.h"

namespace Framework::ModelCenter::Model2::Actor::Info {

class CPCInfo final : public IActorInfo {
public:
    // Takes the logic object (given back to its pool by the destructor) and shows the character's
    // name over it: green for a member of the local player's party, else white.
    CPCInfo(std::uint32_t id, Framework::Creature::IMiniPC* pc);
    // Removes the label and gives the logic object back.
    ~CPCInfo() override;
    CPCInfo(const CPCInfo&) = delete;
    CPCInfo& operator=(const CPCInfo&) = delete;

    int GetKind() const override;
    std::uint32_t GetId() const override { return m_dwId; }
    void SetId(std::uint32_t id) override { m_dwId = id; }
    // The tick recolours the label when the party changed (not taken); a shape change for this
    // character takes the new look and name and dresses the doll again (taken).
    bool OnMessage(Framework::System::IMessage* message, const Context& context) override;
    // The local player's walking speed (2.0 without one), twice that running.
    float GetMoveSpeed(bool running) const override;
    int GetClassValue() const override { return 1; }
    Framework::ICreature* GetLogicCreature() const override;
    // Shows or hides the doll by the look's visibility, rebuilds the armour when the look changed
    // and the weapons when the look or the weapon style changed.
    void RefreshDoll(RemoteDoll::CRemoteDoll* doll) override;
    // The weapon style byte of the character's current action.
    std::uint8_t GetStyle() const override;
    // The sound values of the worn coat (place 3) and boots (place 6); 0 for an empty place.
    int GetSoundClass() const override;
    int GetSoundClass2() const override;
    // 1 while blood is shown (the login flag), else 0.
    std::uint8_t GetBloodKind() const override;
    // The character's name with "\", "<" and ">" escaped for the window text.
    void GetName(std::string& name) const override;
    void PlayFootstep(bool walking, std::uint32_t groundKind, std::uint32_t elapsed) override;
    void PlayHurtSound() override;
    void PlayDeathSound() override;
    // Only for the local player's own actor.
    void PlayAttackSound() override;
    void PlayGuardSound(int kind) override;

    Framework::Creature::IMiniPC* GetMiniPC() const { return m_pPC; }
    std::uint32_t GetLabelColour() const { return m_dwLabelColour; }

private:
    // The record at the current server time, or null.
    const Framework::Creature::IMiniPC::MiniPCRecord* Record() const;
    std::uint32_t LabelColour() const;
    bool IsLocalPlayer() const;
    // The sound value of the item worn in the equipment place.
    std::uint32_t PlaceSound(std::size_t place) const;
    void DressArmour(RemoteDoll::CRemoteDoll& doll, const Framework::Creature::IMiniPC::Look& look);
    void AttachWeapons(RemoteDoll::CRemoteDoll& doll, const Framework::Creature::IMiniPC::Look& look, std::uint8_t style);
    // The mesh grade of an item; the first non-zero grade plays the grade effect on the doll once.
    std::uint32_t Grade(RemoteDoll::CRemoteDoll& doll, std::uint16_t item, bool weapon);

    std::uint32_t m_dwId;
    Framework::Creature::IMiniPC* m_pPC;
    Footsteps m_Footsteps;
    std::uint32_t m_dwHurtVariant = 0;
    std::uint32_t m_dwAttackVariant = 0;
    std::uint8_t m_byLastStyle = 255;
    // No look at first, so that the first refresh dresses the doll.
    bool m_bDressed = false;
    Framework::Creature::IMiniPC::Look m_LastLook;
    std::uint32_t m_dwLabelColour = 0;
    bool m_bGradeShown = false;
};

} // namespace Framework::ModelCenter::Model2::Actor::Info
