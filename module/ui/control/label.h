#pragma once
// The label: a picture with a text placed by its alignment; the text is measured with the
// kernel's text measurer and laid out again whenever it or the label's width changes hands.

#include <cstdint>
#include <string>

#include "module/ui/control.h"
#include "module/ui/control/basic.h"
#include "module/ui/records.h"

namespace Framework::UI::Control {

class Label final : public PictureControl {
public:
    // The line height of a label's title.
    static constexpr std::int32_t kLineHeight = 16;
    // The alignments of the label block.
    static constexpr std::uint8_t kLeft = 0;
    static constexpr std::uint8_t kCentre = 1;
    static constexpr std::uint8_t kRight = 2;

    Label() = default;

    // Offered to the back end; taken only when the back end takes it.
    bool OnMessage(Framework::System::IMessage* message) override;
    // With a back end: keeps every field, lays the text out, sets the line height to 16 and draws
    // the text.
    void SetTitle(const TitleInfo& title) override;
    std::int32_t GetType() const override { return kLabel; }
    // Takes the property's own picture and the label block's multiline flag and alignment, pushes
    // the state and sets its own title again, so the text is laid out for the final rectangle.
    void ApplyProperty(const ControlProperty& property) override;

    // With a back end: the title's text, laid out and drawn, and the state pushed.
    void SetText(const std::string& text);
    // With a back end: the title's colour, drawn, and the state pushed.
    void SetTextColor(std::uint32_t color);
    // The picture's colour; pushes the state.
    void SetColor(std::uint32_t color);
    // Places the text (nothing for an empty one): its width is the widest '\'-separated line with
    // the multiline flag, the whole text without it. A text that leaves more than 5 pixels free is
    // placed by the alignment (left at x 3, centred, or right with 5 pixels to spare); one that
    // does not goes to x 1. The y stays.
    void Layout();

    const TitleInfo& GetTitle() const { return m_Title; }

private:

    bool m_bMultiline = false;
    std::uint8_t m_byAlign = kLeft;
    TitleInfo m_Title;
};

} // namespace Framework::UI::Control
