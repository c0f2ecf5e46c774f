#pragma once
// The skill quick-slot strip of the main toolbar: the six quick-slot controls "slot_0" to "slot_5"
// of the toolbar's window, showing the skills of the current quick-slot page with their icons,
// tool-tips, the selected skill and the running cool times. Which skill sits in which slot, the
// page and the placing of skills belong to the main toolbar UI handler; the strip keeps no game
// data of its own. The toolbar makes it with its window, forwards quick-slot events and ticks to
// it and deletes it before its window.

#include <array>
#include <cstdint>
#include <string>

#include "module/uihandler/handler/controlcheck.h"

namespace Framework::Article {
class ISkill;
}

namespace Framework::UI {
class IUIHandler;
}

namespace Framework::UIHandler::Handler::MainToolBar {

// The tool-tip of a learned skill: its name and level in font 3, then in font 2 the HP cost, MP
// cost and cool time of its level (type-2 texts 112, 113 and 114, each only when not 0, the cool
// time in seconds with one decimal), then its description in the notice colour.
std::string SkillTooltip(const Framework::Article::ISkill& skill);

class QuickSlot {
public:
    static constexpr std::uint32_t kSlots = 6;
    // The quick-slot control type's event subtypes the strip acts on.
    static constexpr std::int32_t kPress = 1;
    static constexpr std::int32_t kClear = 2;
    static constexpr std::int32_t kRefresh = 10;

    // Works on the controls of the owner's window (the owner outlives the strip).
    explicit QuickSlot(const Framework::UI::IUIHandler& owner);
    QuickSlot(const QuickSlot&) = delete;
    QuickSlot& operator=(const QuickSlot&) = delete;

    // The slot of a control name "slot_0" to "slot_5", or -1.
    static std::int32_t SlotOf(const std::string& name);

    // Without the player's logic object nothing. Otherwise each slot of the current page: its
    // skill's icon ("skill_icon" index icon, + 1000 when the player's style is not one the skill
    // allows), selected exactly for the toolbar's current skill, and its tool-tip; an empty slot
    // is cleared with an empty tool-tip and no cool time.
    void RefreshContents();
    // Each slot control redraws its frame.
    void RefreshControls();
    // The cool times of the slots in order: an idle skill's slot becomes ready; a cooling skill's
    // slot not already cooling starts its sweep from now - start of the skill's cool time. A cool
    // time of zero length is reported and ends this tick's pass.
    void Tick();
    // A press on the named slot: a skill held on the skill window's cursor is put into the slot
    // and the cursor released; otherwise the slot's skill is used as the slot's key uses it in the
    // player's input mode (without a player it is only selected) and the name remembered.
    void Press(const std::string& name);
    // Puts no skill into the named slot.
    void Clear(const std::string& name);
    // The name of the last slot whose skill a press used; empty before.
    const std::string& GetLastUsed() const { return m_strLastUsed; }

private:
    const Framework::UI::IUIHandler& m_Owner;
    ControlCheck m_Check;
    std::string m_strLastUsed;
};

} // namespace Framework::UIHandler::Handler::MainToolBar
