#pragma once
// The spin: an up and a down button, one above the other, that step a value (the edit control
// attaches one).

#include <cstdint>
#include <string>

#include "module/modelcenter/uimodel/uicontrol/uicontrol.h"

// Where the spin's buttons lie and how they are drawn.
struct CUISpinInfo {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t buttonWidth = 0;
    std::int32_t buttonHeight = 0;
    std::int32_t divisionKind = 0;
    std::int32_t divisionCount = 0;
    CUICtrlImageInfo up;
    CUICtrlImageInfo down;
};

class CUISpin final : public CUIControl {
public:
    // Events raised (second argument 0).
    static constexpr std::int32_t kUp = 0;
    static constexpr std::int32_t kDown = 1;

    CUISpin(std::int32_t ownerWindowId, const std::string& name) : CUIControl(ownerWindowId, name, CK_SPIN) {}
    // Clears its fields.
    void OnCreate() override;
    // Not hit by the mouse itself; its buttons are.
    void Apply() override;
    // Takes nothing.
    bool OnOwnMessage(Framework::System::IMessage*) override { return false; }
    // A press of its up button raises 0, of its down button 1 (answered false); other events go on.
    bool OnChildEvent(const ControlEvent& event) override;

    // Makes name + "_upbutton" at (x, y + 1) and name + "_downbutton" below it at
    // (x, y + button height + 1), shown and enabled.
    void BuildSpin(const CUISpinInfo& info);

private:
    std::int32_t m_nClicked = 0;
    std::int32_t m_nSecond = 0;
};
