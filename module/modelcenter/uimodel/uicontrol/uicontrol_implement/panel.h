#pragma once
// The two simplest tool controls: the panel, a plain image that reports press, enter, leave and a
// dropped drag to its owner, and the text button, whose caption is white while the cursor is over
// it and grey otherwise.

#include <cstdint>
#include <string>

#include "module/modelcenter/uimodel/uicontrol/uicontrol.h"

class CUIPanel final : public CUIControl {
public:
    // Events raised (second argument 0).
    static constexpr std::int32_t kDropped = 0;
    static constexpr std::int32_t kEntered = 1;
    static constexpr std::int32_t kLeft = 2;
    static constexpr std::int32_t kPressed = 3;

    CUIPanel(std::int32_t ownerWindowId, const std::string& name) : CUIControl(ownerWindowId, name, CK_PANEL) {}
    // While enabled: the mouse events at its paper (left press 3, enter 1, leave 2; other kinds
    // taken without an event) and a dropped left drag that began on it (0) are taken.
    bool OnOwnMessage(Framework::System::IMessage* message) override;
};

class CUITextButton final : public CUIControl {
public:
    static constexpr std::uint32_t kHoverColor = 0xFFFFFFFF;
    static constexpr std::uint32_t kIdleColor = 0xFF888888;
    // Events raised.
    static constexpr std::int32_t kPressed = 0;
    static constexpr std::int32_t kDropped = 1;

    CUITextButton(std::int32_t ownerWindowId, const std::string& name) : CUIControl(ownerWindowId, name, CK_TEXTBUTTON) {}
    // Applies the look.
    void Build() override;
    // While enabled: a left press raises 0, enter and leave change the hover (none taken); a
    // left drag begun on the button raises 1 when dropped and releases the press when dropped or
    // cancelled (both taken).
    bool OnOwnMessage(Framework::System::IMessage* message) override;

    bool IsPressed() const { return m_bPressed; }
    bool IsHovered() const { return m_bHovered; }

private:
    // White with state 1 when pressed (else 0) while hovered; grey with state 0 otherwise.
    void ApplyLook();

    bool m_bPressed = false;
    bool m_bHovered = false;
};
