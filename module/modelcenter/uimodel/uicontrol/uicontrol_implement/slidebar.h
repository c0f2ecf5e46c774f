#pragma once
// The slide bar: a horizontal slider whose thumb is a drag panel; the thumb's place along the
// track gives a value between a minimum and minimum + length.

#include <cstdint>
#include <string>
#include <vector>

#include "module/modelcenter/uimodel/uicontrol/uicontrol.h"

class CUISlideBar final : public CUIControl {
public:
    // Events raised.
    static constexpr std::int32_t kDragged = 0; // second argument: the event value
    static constexpr std::int32_t kOther = 1;

    CUISlideBar(std::int32_t ownerWindowId, const std::string& name) : CUIControl(ownerWindowId, name, CK_SLIDEBAR) {}
    // The thumb's drag sets the value and raises 0 with the event value (showing the pressed
    // image when there is one); its other events raise 1 (back to the normal image). Events of
    // other children go on.
    bool OnChildEvent(const ControlEvent& event) override;
    // Makes (or sets up again) the thumb "<name>_btn", moving horizontally inside the slider.
    void Apply() override;
    // Takes nothing.
    bool OnOwnMessage(Framework::System::IMessage*) override { return false; }
    // "cslidebar_type", "cslidebar_length", "cslidebar_value", "cslidebar_minvalue" and the
    // thumb's "addcontrol_image btn", "addcontrol_drawsize", "addcontrol_drawpoint",
    // "addcontrol_drawdiv", then the base keys; "addcontrol_check" (the pressed image) only here.
    void ParseScriptLine(const std::vector<std::string>& tokens) override;

    // The value truncated.
    std::int32_t GetSlideValue() const { return m_nValue; }
    // Places the thumb at v of the length (and sets the value a drag there gives, minimum + v);
    // ignored above the length, below 0 or with a length of 0.
    void SetSlideValue(std::int32_t v);
    std::int32_t GetBarType() const { return m_nBarType; }
    float GetValue() const { return m_fValue; }

private:
    // The thumb's span: slider width - thumb image width.
    std::int32_t Span() const { return GetDrawSize().first - m_ThumbImage.width; }
    CUIControl* Thumb() const;

    std::int32_t m_nBarType = 0;
    std::uint32_t m_dwLength = 0;
    std::int32_t m_nEventValue = 0;
    float m_fMinimum = 0.0f;
    float m_fValue = 0.0f;
    std::int32_t m_nValue = 0;
    CUICtrlImageInfo m_ThumbImage;
    CUICtrlImageInfo m_PressedImage;
    bool m_bHasPressed = false;
    Point m_ThumbPoint{0, 0};
    Point m_ThumbSize{0, 0};
    std::int32_t m_nThumbDivisionKind = 0;
    std::int32_t m_nThumbDivisionCount = 0;
};
