#pragma once
// The single-line text input of the interface: login name and password fields, chat input, amounts
// and names. Its content is the text of its title, drawn through its back end; it keeps a caret
// (a byte offset into the UTF-8 text) shown on its panel, and takes keys, characters and the input
// method's composition and result strings while its composite holds the keyboard focus.

#include <cstddef>
#include <cstdint>
#include <string>

#include "module/ui/control.h"
#include "module/ui/control/typing.h"

namespace Framework::UI::Control {

// Raises subtype 4 for Enter (while its desc is visible) and 12 for '"' typed into an empty edit.
class Edit final : public TextControl {
public:
    // Overwrite mode from the keyboard's Insert state.
    Edit() = default;

    // Offered to the back end first; then a left press on its composite refreshes it, and keys,
    // characters, compositions and results edit the text while the composite has the focus and a
    // visible state. True when taken.
    bool OnMessage(Framework::System::IMessage* message) override;
    // Draws the title's text, as one '*' per byte in password mode; the stored title stays.
    void SetTitle(const TitleInfo& title) override;
    std::int32_t GetType() const override { return kEdit; }
    // The common creation; then overwrite mode from the Insert state and no composition.
    bool Create(const std::string& name, const DrawOptions& options) override;
    // The edit block and the picture; the title takes the text colour and font.
    void ApplyProperty(const ControlProperty& property) override;

    // Replaces the content; the caret goes after it.
    void SetText(const std::string& text);
    // Empties the content and the field (the initial text shows again at the next refresh).
    void Clear();
    // The content (the title's text).
    const std::string& GetText() const { return m_Title.text; }

private:
    bool Ready() const;
    void Refresh();
    void UpdateCaret() override;
    std::int32_t Width() const;
    bool OnKeyDown(std::uint32_t key);
    bool OnChar(std::uint32_t code);
    bool OnComposition(const std::string& text);
    bool OnResult(const std::string& text);
    // Removes the held composition from the text; none held after.
    void DropComposition();

    std::size_t m_nCaret = 0; // byte offset, at most the text length
    std::uint32_t m_dwTextColor = 0xff000000;
    std::string m_strInitText;
    std::uint16_t m_wMaxLength = 10;
    std::uint8_t m_byFont = 3;
    std::uint8_t m_byInputType = 0;
    std::uint8_t m_byAlign = 0;
    bool m_bPassword = false;
    bool m_bMultiline = false;
};

} // namespace Framework::UI::Control
