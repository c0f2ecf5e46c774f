#pragma once
// The vertical scroll bar: a 15-pixel-wide bar of a background panel, an up and a down button and
// a draggable thumb, set up from the page state of the list that owns it. Holding a button steps
// about every 100 ms of game time.

#include <cstdint>
#include <string>

#include "module/modelcenter/uimodel/uicontrol/uicontrol.h"

// What a scrolling list tells its bar: whether the bar shows (more lines than page lines), the
// line count, the page lines and the line height.
struct CUIPageState {
    bool show = false;
    std::int32_t lineCount = 0;
    std::int32_t pageLines = 0;
    std::int32_t lineHeight = 0;
};

// The images of the bar's parts.
struct CUIScrollBarInfo {
    CUICtrlImageInfo up;
    CUICtrlImageInfo down;
    CUICtrlImageInfo thumb;
    CUICtrlImageInfo back;
};

class CUIVScrollBar final : public CUIControl {
public:
    static constexpr std::int32_t kWidth = 15;
    // How long a button is held before the next step, in ms of game time.
    static constexpr std::uint32_t kRepeat = 100;
    // Events raised (second argument 1).
    static constexpr std::int32_t kStepUp = 0;
    static constexpr std::int32_t kStepDown = 1;

    CUIVScrollBar(std::int32_t ownerWindowId, const std::string& name) : CUIControl(ownerWindowId, name, CK_VSCROLLBAR) {}
    // While enabled, on a tick while shown and focused: the first tick starts the press time; once
    // more than 100 ms passed or a button was clicked, each button showing its pressed state
    // steps (up raises 0, down 1, with 1). Never taken.
    bool OnOwnMessage(Framework::System::IMessage* message) override;
    // A press of its own up or down button is noted for the next tick and taken here; other events
    // go on.
    bool OnChildEvent(const ControlEvent& event) override;

    // Makes the parts: name + "_bg" (a panel as large as the bar), "_upbutton", "_downbutton"
    // (at the background's bottom) and the thumb "_vbar", all hidden until the first update.
    void BuildScrollBar(const CUIScrollBarInfo& info);
    // Shows the parts when the page state says so and sizes the background and the thumb to it;
    // the thumb goes back to the top.
    void UpdateScrollBar(const CUIPageState& page);
    void SetBackColor(std::uint32_t argb) { m_dwBackColor = argb; }

    // The thumb's height for a page state: a line when the page leaves less than a line for it,
    // else line height x (2 x page lines - lines) - 25, at most line height x lines.
    static std::int32_t ThumbHeight(const CUIPageState& page);

private:
    CUIControl* Part(const char* suffix) const;

    std::uint32_t m_dwPressTime = 0;
    std::uint8_t m_byClicked = 0;
    std::uint32_t m_dwBackColor = 0;
};
