#pragma once
// The local player's input modes: one is current and gets the mouse, drop and console messages
// before the player himself. The Active mode acts on released buttons and casts the selected skill
// with the right button; the Passive mode acts already on the pressed left button and its slot keys
// cast at the current target; the None mode takes nothing. The Active and Passive modes run their
// clicks through a command provider and add a keyboard shortcut to the window handler while
// current.

#include <cstdint>
#include <memory>

#include "module/modelcenter/model2/gameuser/command/icommand.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/ui/window.h"
#include "platform/math/math3d.h"

class CDragNDropMsg;
class CMouseEventMsg;

namespace Framework::ModelCenter::Model2::GameUser {

class CGameUser;
class IUserDirector;

class IEventHandler {
public:
    // The mode numbers of the mode table.
    enum Number : int { kActive = 0, kPassive = 1, kNone = 2 };

    // A current mode leaves itself as it is deleted.
    virtual ~IEventHandler() = default;
    // The mode becomes current.
    virtual void Enter() = 0;
    // Another mode becomes current.
    virtual void Leave() = 0;
    // True when the mode took the message.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
    // Quick slot 0 to 5 was clicked: it does what the slot's key does in the mode; nothing in a
    // mode without keys.
    virtual void UseQuickSlot(std::uint32_t slot) { (void)slot; }
};

namespace EventHandler {

// What the last click picked; it stays until the next click overwrites it.
struct PickData {
    // The pick kinds (the collision facade's): an actor, the ground, and the third kind, on
    // which a held skill is not dropped.
    static constexpr std::int32_t kActor = 1;
    static constexpr std::int32_t kGround = 2;
    static constexpr std::int32_t kOther = 3;

    std::uint8_t control = 0; // Ctrl was held (bit 0 of the modifier flags)
    std::uint8_t shift = 0;   // Shift was held (bit 1)
    std::uint32_t picked = 0; // the actor id of what was clicked
    std::int32_t kind = 0;
    Platform::Vector2 point;  // x and z of the picked point on the ground plane
};

namespace Command {

// The thirteen commands a mode runs against its pick data, by number.
class Provider {
public:
    enum Number : int {
        kServantTarget = 0, // in servant targeting, the picked id goes to the servant window
        kSelect = 1,        // the picked thing becomes the target; answers false
        kAttack = 2,        // a normal attack on the picked actor
        kAttackToward = 3,  // an attack toward the picked point
        kNothing = 4,
        kCastSkill = 5,     // the selected skill on the picked actor or at the point
        kHeldSkill = 6,     // a skill on the skill window's cursor refreshes the skill registry
        kVisitStore = 7,    // the picked player's personal store, while he sells
        kDropItem = 8,      // the item on the cursor is dropped near the point
        kWalk = 9,          // a walk to the point
        kPickUp = 10,       // the picked item or money is picked up
        kTalk = 11,         // a talk with the picked NPC
        kSelectOnly = 12,   // the picked thing becomes the target
    };

    Provider() = default;
    // Unbinds.
    ~Provider() { Unbind(); }
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    // Runs the commands for the player with the director on the pick data (none is owned).
    void Bind(CGameUser* player, IUserDirector* director, const PickData* pick);
    void Unbind();
    bool IsBound() const { return m_bBound; }
    // Whether commands run now: bound, and no yes/no question waits (the modal feature's box is
    // not open).
    bool CanRun() const;
    // Runs the command of the number: false at once when commands do not run now, else the
    // command's answer (an unknown number answers false).
    bool Run(int number);

private:
    // Posts the target window's refresh for the picked actor (mode 1) or point (mode 0); false
    // for any other pick kind.
    bool RefreshTarget() const;
    // Hands the command to the player's controller; false without one (the command is deleted).
    bool Execute(ICommand* command) const;

    bool m_bBound = false;
    const PickData* m_pPick = nullptr;
    CGameUser* m_pPlayer = nullptr;
    IUserDirector* m_pDirector = nullptr;
};

} // namespace Command

class Active;
class Passive;
namespace Shortcut {
class Keys;
}

// What the Active and Passive modes share: the pick data, the command provider, the shortcut
// object, the player and the director (neither owned).
class PickMode : public IEventHandler {
public:
    // Binds the provider (when it is not bound yet) and adds the shortcut to the window handler.
    void Enter() override;
    // Unbinds the provider and removes the shortcut from the window handler.
    void Leave() override;

    // The current target becomes the pick data: an actor, no modifiers.
    void PickCurrentTarget();
    // Acts on the picked actor by its kind: a player character's store is visited when he sells,
    // else he is selected; a servant is selected; a monster is attacked when it is the target
    // already, else selected (in servant targeting it goes to the servant window); an NPC is
    // talked to; an item or money is picked up. False when the actor is gone or of another kind,
    // and while commands do not run (a click then passes on).
    bool ActOnActor();
    bool Run(int number) { return m_pCommands->Run(number); }
    // What the slot's key does.
    void UseQuickSlot(std::uint32_t slot) override;

protected:
    // The mode's constructor makes its shortcut object; its destructor runs Leave while the
    // members still exist.
    PickMode(CGameUser* player, IUserDirector* director);
    ~PickMode() override;
    PickMode(const PickMode&) = delete;
    PickMode& operator=(const PickMode&) = delete;

    // In servant targeting the point goes to the servant window; otherwise a walk there.
    bool ActOnGround();
    // A held skill refreshes the skill registry, and the cursor item is dropped near the point;
    // both are tried.
    bool PressOnGround();
    // Copies a button event's pick record into the pick data; false (the message passes on) when
    // it was on the player's own doll, without a player, while he is dead or outside play.
    bool TakeClick(const CMouseEventMsg& click);
    // The same for a drop of a drag begun on the game scene.
    bool TakeDrop(const CDragNDropMsg& drop);
    // Whether a click's target may reach the commands (see TakeClick).
    bool Clickable(std::uint32_t target) const;

    PickData m_Pick;
    std::unique_ptr<Command::Provider> m_pCommands;
    std::unique_ptr<Shortcut::Keys> m_pShortcut;
    CGameUser* m_pPlayer;
    IUserDirector* m_pDirector;
};

// Acts on released buttons: a left release on an actor acts on it, on the ground walks there (with
// Shift, attacks toward the point); a right release casts the selected skill on a player
// character, a monster or the point; a left press only drops the cursor item or the held skill.
class Active final : public PickMode {
public:
    Active(CGameUser* player, IUserDirector* director);
    ~Active() override;
    bool OnMessage(Framework::System::IMessage* message) override;

private:
    bool OnGroundRelease();
};

// Acts already on the pressed left button; the console word "open_market" (registered while the
// mode is current) visits the current target's store when he sells.
class Passive final : public PickMode {
public:
    // The console word of the mode.
    static constexpr const char* kOpenMarket = "open_market";

    Passive(CGameUser* player, IUserDirector* director);
    ~Passive() override;
    // Also registers "open_market" without arguments.
    void Enter() override;
    // Also unregisters "open_market".
    void Leave() override;
    bool OnMessage(Framework::System::IMessage* message) override;
};

// The mode in which the player ignores mouse and shortcut input (while his personal store is open).
class None final : public IEventHandler {
public:
    void Enter() override {}
    void Leave() override {}
    bool OnMessage(Framework::System::IMessage*) override { return false; }
};

namespace Shortcut {

// The keys of a mode: with Ctrl held the digits 1 to 5 give the servant its command 0 to 4;
// without it the digits 1 to 6 and F5 to F10 pick quick slot 0 to 5, and the grave accent acts
// on the current target. Key up and key down messages are read.
class Keys : public Framework::UI::IWindow::IHandler::IShortcut {
public:
    // The virtual-key codes read.
    static constexpr std::uint32_t kControl = 17;
    static constexpr std::uint32_t kDigit1 = 49;
    static constexpr std::uint32_t kF5 = 116;
    static constexpr std::uint32_t kGrave = 192;

    bool OnMessage(Framework::System::IMessage* message) override;
    bool IsControlHeld() const { return m_byControl != 0; }
    // Quick slot 0 to 5 was chosen, by its key or a click on it.
    virtual void OnSlot(std::uint32_t slot) = 0;

protected:
    explicit Keys(PickMode* mode) : m_pMode(mode) {}
    // The main toolbar selects the quick slot.
    static void SelectSlot(std::uint32_t slot);

    PickMode* m_pMode;

private:
    std::uint8_t m_byControl = 0;
};

// The Active mode's keys: a slot key only selects the quick slot.
class Active final : public Keys {
public:
    explicit Active(PickMode* mode) : Keys(mode) {}

    void OnSlot(std::uint32_t slot) override;
};

// The Passive mode's keys: a slot key selects the quick slot and casts it at the current target.
class Passive final : public Keys {
public:
    explicit Passive(PickMode* mode) : Keys(mode) {}

    void OnSlot(std::uint32_t slot) override;
};

} // namespace Shortcut

} // namespace EventHandler

} // namespace Framework::ModelCenter::Model2::GameUser
