#pragma once
// The multi-line text of the interface: dialog texts with selectable answers, quest and help texts,
// the chat log and, in input mode, a multi-line editor. Its lines ('\' separates them) are drawn as
// one multi-line title; a child scroll bar named with its own name followed by "_scroll" chooses
// the first row shown; selectable texts get choice buttons below the text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "module/ui/control.h"
#include "module/ui/control/typing.h"

namespace Framework::UI::Control {

class VScroll;

// Raises, in input mode, subtype 4 for Enter (while its desc is visible) and when the cursor
// enters it, 5 when the cursor leaves, 12 for '"' typed on an empty line.
class TextBox final : public TextControl {
public:
    // Overwrite mode from the keyboard's Insert state.
    TextBox();

    // Offered to the back end first; a wheel turn over the box or a control inside it steps the
    // scroll bar; in input mode mouse events on its composite, keys, characters, compositions and
    // results edit the text while the composite has the focus. True when taken.
    bool OnMessage(Framework::System::IMessage* message) override;
    // Passed to the back end.
    void SetTitle(const TitleInfo& title) override;
    // Its scroll bar's moves (type 4, subtype 6) redraw it; true for those.
    bool OnChildEvent(std::int32_t type, const std::string& name, std::int32_t subtype,
                      std::int32_t parameter) override;
    std::int32_t GetType() const override { return kTextBox; }
    // The text box block: margins, line height (below 1 counts as 1), font, colour, the initial
    // text cut to the maximum length; the rows and usable width from its current rectangle.
    void ApplyProperty(const ControlProperty& property) override;

    // Finds the scroll bar child. Run after the children were read and before ApplyProperty.
    void FindScroll();
    // Replaces the content (cut to the maximum length on a whole character). A selectable text
    // "text@label=number@..." shows its first part and a choice button named "<number>_select"
    // for every further part that holds '='. A chat box scrolls to its last rows.
    void SetText(const std::string& text, bool selectable);
    // The content as it stands now, its lines joined by a backslash.
    const std::string& GetText() const { return m_strText; }
    // Replaces the colour (ARGB) of its background picture; shown at the composite's next refresh.
    void SetImageColor(std::uint32_t color) { m_Image.color = color; }

private:
    // One drawn row: a part of a line.
    struct Row {
        std::size_t line = 0;
        std::size_t start = 0;  // byte offset in the line
        std::size_t length = 0; // bytes
    };

    VScroll* Scroll() const;
    bool HasFocus() const;
    void RemoveChoices();
    void AddChoice(const std::string& part);
    void Redraw();
    void BuildRows(bool wrap);
    // The pieces of a line wider than the usable width; empty when it fits.
    std::vector<std::size_t> Wrap(const std::string& line) const;
    void PlaceChoices();
    std::int32_t FirstRow() const;
    void SetFirstRow(std::int32_t row);
    std::size_t CaretRow() const;
    // Only in input mode.
    bool TakesText() const override { return m_Block.inputMode; }
    void UpdateCaret() override;
    // The lines joined with '\'.
    std::string JoinLines() const;
    std::size_t TextLength() const;
    // After an edit: the rows again, the first row following the caret, drawn.
    void Changed();

    bool OnWheel(std::int32_t delta, std::uint32_t target);
    bool OnMouse(std::uint32_t kind, std::int32_t x, std::int32_t y);
    bool OnKeyDown(std::uint32_t key);
    bool OnChar(std::uint32_t code);
    bool OnComposition(const std::string& text);
    bool OnResult(const std::string& text);
    void DropComposition();

    IComposite* m_pScroll = nullptr;
    ControlProperty::TextBox m_Block;
    std::string m_strText;
    std::int32_t m_nVisibleRows = 0;
    std::int32_t m_nUsableWidth = 0;
    std::int32_t m_nDrawnRows = 0;
    std::vector<std::string> m_Lines;
    std::vector<Row> m_Rows; // empty: built again at the next redraw
    std::vector<std::int32_t> m_Choices;
    std::vector<IComposite*> m_ChoiceComposites;
    bool m_bSelectable = false;
    bool m_bFollowEnd = false; // a chat box scrolls to its last rows at the next redraw
    std::size_t m_nCaretLine = 0;
    std::size_t m_nCaretColumn = 0;
    bool m_bRowEnd = false; // a caret at a row boundary stands at the end of the upper row
    std::int32_t m_nNarrowWidth = 0; // estimated widths of a one-byte and a longer character
    std::int32_t m_nWideWidth = 0;
};

} // namespace Framework::UI::Control
