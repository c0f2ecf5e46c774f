#pragma once
// The button: a push, check or radio button drawn from one image of up to four states (0 normal,
// 1 cursor over, 2 pressed or checked, 3 disabled). Its style makes it a check button (1), a radio
// button (2) or a push button (anything else). A press plays the click sound.

#include <cstdint>
#include <string>
#include <utility>

#include "module/modelcenter/uimodel/uicontrol/uicontrol.h"

class CUIButton final : public CUIControl {
public:
    static constexpr std::uint32_t kCheckStyle = 1;
    static constexpr std::uint32_t kRadioStyle = 2;
    // Events raised (second argument 0).
    static constexpr std::int32_t kPressed = 0;
    static constexpr std::int32_t kReleased = 1;
    static constexpr std::int32_t kEntered = 2;
    static constexpr std::int32_t kLeft = 3;

    CUIButton(std::int32_t ownerWindowId, const std::string& name) : CUIControl(ownerWindowId, name, CK_BUTTON) {}
    // While enabled, the mouse at its paper (all taken): a left press unchecks a checked check
    // button (state 1) or shows state 2 with the click sound, raising 0 either way (nothing when
    // neither applies); entering shows 1 and raises 2, leaving shows 0 and raises 3, unless
    // checked. A drag of a press begun on it that leaves its paper shows 0 (not taken); over it
    // the drag is taken, and its left release shows 1 and raises 1 unless checked.
    bool OnOwnMessage(Framework::System::IMessage* message) override;
    void AddStyle(std::uint32_t bits) override { CUIControl::AddStyle(bits); }

    // Shows state 2 with the check or radio style.
    bool IsButtonChecked() const;

private:
    bool Offers(std::int32_t state) const;
};

// Switches the other radio buttons of a group off: each visited control of the group whose name
// differs shows state 0. Never ends the walk.
class CRadioGroupImageStateVisitor final : public IUICtrlVisitor {
public:
    CRadioGroupImageStateVisitor(std::int32_t group, std::string name) : m_nGroup(group), m_strName(std::move(name)) {}
    bool Visit(CUIControl* control) override;

private:
    std::int32_t m_nGroup;
    std::string m_strName;
};
