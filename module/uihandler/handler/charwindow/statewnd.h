#pragma once
// The state page of the character window (id 15): the player's name, guild and mark, level and
// experience, the four base stats with their raise buttons, damage, defence, health, mana and the
// five resistances, all written again on every tick. It shares the page buttons with the skill and
// emotion pages. The window manager makes it on the character information's show message.

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "module/ui/control.h"
#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::CharWindow {

// What the state page shows of the player.
struct StateSheet {
    std::string guild;
    std::uint16_t markIcon = 0;
    std::uint16_t markBackground = 0;
    std::string name;
    std::uint16_t level = 0;
    std::uint32_t exp = 0;
    std::int32_t levelExp = 0; // the experience table's value of the level
    std::uint16_t statPoints = 0;
    std::array<std::uint16_t, 4> stats{}; // strength, dexterity, constitution, spirit
    // d0, d1 and d2, d3 the two hands' ranges, d4, d5 the plain range, d6, d7 the special
    // weapons' range, d8, d9 the magic range.
    std::array<std::int32_t, 10> damage{};
    std::uint16_t attackRate = 0;
    std::int32_t defenseMin = 0;
    std::int32_t defenseMax = 0;
    float hp = 0.0f;
    float mp = 0.0f;
    float maxHp = 0.0f;
    float maxMp = 0.0f;
    std::array<std::uint8_t, 5> resists{}; // fire, ice, lightning, poison, curse
    std::array<std::uint32_t, 2> weapons{}; // the item type codes in equipment places 4 and 5; 0 none
};

// Reads the local player's sheet; false, leaving it alone, without a player.
bool ReadStateSheet(StateSheet& sheet);

// The damage range shown: both hands ordinary weapons give the union of their ranges, a special
// weapon (bow, crossbow and 1039) in either hand the special range, one ordinary weapon or none
// the plain range.
std::pair<std::int32_t, std::int32_t> ShownDamage(const StateSheet& sheet);

class StateWnd final : public Base {
public:
    static constexpr std::int32_t kId = 15;
    // The composites kept, in this order.
    static constexpr std::size_t kComposites = 33;

    // Builds "UI/Game2/CharWindow/ui_statewnd.txt", finds the composites, checks "btn_state" and
    // refreshes.
    StateWnd();

    // Every tick writes the player's sheet again; nothing is taken.
    bool OnMessage(Framework::System::IMessage* message) override;
    // While the character information's window is open and neither the skill page nor the emotion
    // page is: hides it and answers true when it closed; otherwise false.
    bool OnClose() override;
    // Button clicks: the page buttons, "btn_exit" and the raise buttons (all taken).
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;

    // Writes the sheet into the labels, the guild mark panels and the two bars (a bar whose
    // maximum is below 0.000001 is left alone).
    void Refresh(const StateSheet& sheet);

private:
    void Check(std::size_t checked);
    void SetLabel(std::size_t index, const std::string& text);

    std::array<Framework::UI::IControl::IComposite*, kComposites> m_Composites{};
    std::int32_t m_nIconImage = 0;
    std::int32_t m_nBackgroundImage = 0;
};

} // namespace Framework::UIHandler::Handler::CharWindow
