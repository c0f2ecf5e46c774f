#pragma once
// The tool-tip window (id 11): the floating box with the tool-tip text of the control under the
// mouse. The window manager makes a fresh one for every text, moves it to the mouse point and
// hands it the text; the box sizes its nine-piece frame around the text and places itself so that
// it stays on the screen. It has no buttons and takes no input. The window manager destroys it
// when the mouse leaves.
//
// Text format: lines are separated by '\'; inside a line, text between '<' and '>' is markup for
// the text box. The box reads only the markup "set=N" (N pixels added to the width); every other
// piece holding '=' or '/', or exactly "center", is markup and counts nothing.

#include <cstddef>
#include <cstdint>
#include <string>

#include "module/ui/control.h"
#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::Common {

class ToolTipWnd final : public Base {
public:
    static constexpr std::int32_t kId = 11;
    // The font the widest line is measured in.
    static constexpr int kFont = 2;
    // The text box never gets narrower than this; the box is 20 pixels wider than the text box.
    static constexpr std::int32_t kLeastTextWidth = 115;
    static constexpr std::int32_t kLineHeight = 16;
    // The screen halves the placement compares the point with.
    static constexpr std::int32_t kHalfWidth = 512;
    static constexpr std::int32_t kHalfHeight = 384;

    // What a text measures before pixels: its line count, the widest line's text without its
    // markup (the widest by width count, an ASCII character 1 and any other 2; the first of equal
    // lines), and the extra width of the text's last "set" markup.
    struct Measure {
        std::size_t lines = 0;
        std::string widest;
        std::int32_t extra = 0;
    };

    ToolTipWnd() : Base(kId, "UI/Game2/ui_tooltip.txt") {}

    // The lines, widest line and extra width of the text.
    static Measure MeasureText(const std::string& text);

    // Measures the text (the widest line once in pixels), lays the frame and the text box out
    // around it, gives the text box the whole text with its markup, makes the text box ignore the
    // mouse and moves the box from the point it stands at so that it stays on the screen. A
    // control the layout lacks is reported once and its step skipped; without a window nothing
    // is done.
    void SetText(const std::string& text);

private:
    // Lays out the frame and the text box for a text of the width and height, and sizes the window.
    void LayOut(std::int32_t width, std::int32_t height, const std::string& text);
    // The composite of the name; reported once per name when the layout lacks it.
    Framework::UI::IControl::IComposite* Part(std::size_t index);
    // Moves the box of the size from its current point: above the point in the lower half of the
    // screen, left of it in the right half, else 20 right of and 30 below it.
    void Place(std::int32_t boxWidth, std::int32_t boxHeight);

    std::uint32_t m_dwReported = 0; // one bit per layout control reported missing
};

} // namespace Framework::UIHandler::Handler::Common
