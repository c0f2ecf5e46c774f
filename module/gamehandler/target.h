#pragma once
// The target feature: what the local player has selected (a creature or a ground point), and its
// members as the dispatch chain reaches them. Each is a process-wide singleton made with the other
// game handlers; until the feature is made its instances are absent, nothing is selected and the
// chain passes them by. The defaults below are what an absent feature answers.

#include <cstdint>
#include <string>

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"

namespace Framework::GameHandler {

class ITarget {
public:
    class INetHandler;
    class IUIHandler;
    class IReference;

    // Target kinds of the selection record.
    static constexpr std::uint32_t kGround = 0;
    static constexpr std::uint32_t kCreature = 1;
    static constexpr std::uint32_t kNone = 2;

    // What selects a target: the kind, a word not read, the actor id (creatures) and the ground
    // point (x, y).
    struct Selection {
        std::uint32_t dwKind = kNone;
        std::uint32_t dwUnused = 0;
        std::uint32_t dwActor = 0;
        float fX = 0.0f;
        float fY = 0.0f;
    };
};

// Takes the selection message; looks at the tick to refresh the creature target.
class ITarget::INetHandler : public Common::MessageEntry<ITarget::INetHandler> {};

// The target window logic. Offered every message; takes none.
class ITarget::IUIHandler : public Common::MessageEntry<ITarget::IUIHandler> {
public:
    // Posts the target window's show message once and marks it shown.
    virtual void Show() {}
    // Posts the hide message when shown and closes the pop-up menu on the player.
    virtual void Hide() {}
    virtual bool IsShown() const { return false; }
    // True when the creature target is a player character.
    virtual bool IsTargetPlayer() const { return false; }
    // The creature target's current over maximum hit points (0 while the maximum is 0).
    virtual float GetHitPointRatio() const { return 0.0f; }
    virtual void GetName(std::string& name) const { name.clear(); }
    virtual std::uint32_t GetTargetId() const { return 0; }
    virtual std::uint16_t GetLevel() const { return 0; }
    // Posts the target window's redraw. Default: nothing.
    virtual void RefreshAll() {}
    // Posts the redraw of the window's contents. Default: nothing.
    virtual void RefreshContents() {}
};

class ITarget::IReference : public Framework::Common::Singleton<ITarget::IReference> {
public:
    virtual ~IReference() = default;
    // The actor id of the creature target, 0 for none.
    virtual std::uint32_t GetTargetId() const = 0;
    // Refreshes the creature target (nothing while the kind is none).
    virtual void OnTick(std::uint32_t /*elapsed*/) {}
    // Hands the selection to the creature and ground states, then takes its kind.
    virtual void SetTarget(const Selection& /*selection*/) {}
    virtual float GetHitPointRatio() const { return 0.0f; }
    virtual void GetName(std::string& name) const { name.clear(); }
    virtual std::uint16_t GetLevel() const { return 0; }
    // The creature target's actor kind, -1 without one.
    virtual std::int32_t GetActorKind() const { return -1; }
    virtual std::uint32_t GetKind() const { return kNone; }
    virtual void SetKind(std::uint32_t /*kind*/) {}
};

// The current target of the program's target feature, or 0 while there is none.
inline std::uint32_t LocalTargetId()
{
    return ITarget::IReference::ms_pInstance != nullptr ? ITarget::IReference::ms_pInstance->GetTargetId() : 0;
}

} // namespace Framework::GameHandler
