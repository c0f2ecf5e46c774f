#pragma once
// What the text controls (the edit and the text box) share: the caret and text-input switches they
// post, the keyboard state they read, the character filter of their input types, and the base that
// follows the keyboard focus with text input and the caret.

#include <cstddef>
#include <cstdint>

#include "module/ui/control.h"
#include "module/ui/control/basic.h"
#include "module/ui/records.h"

namespace Framework::UI::Control {

namespace Typing {

// Posts the caret of the composite's panel: shown at x, y (relative to the panel) in the font and
// colour.
void ShowCaret(std::int32_t compositeId, std::int32_t x, std::int32_t y, std::int32_t font, std::uint32_t color);
// Posts the switch of the input method's text input.
void EnableTextInput(bool enable);

// Whether the keyboard's Insert state is on (the key held or toggled): typing overwrites.
bool InsertState();
// Whether Control or Alt is held, as the input source saw the keys.
bool ControlOrAltHeld();
// Half the difference, or 0 when it is negative.
std::int32_t HalfOrZero(std::int32_t difference);

// What becomes of a typed character (not Backspace or Enter) before it is inserted.
enum class Typed {
    kInsert,   // it goes into the text, when the text has room
    kTaken,    // taken and ignored
    kNotTaken, // left for others
    kGone,     // the handler of the event it raised destroyed the control: taken, touch nothing
};

} // namespace Typing

// The base of the text controls: its title's text is what it shows; it keeps the overwrite mode
// and the held composition, and follows the keyboard focus with text input and the caret.
class TextControl : public PictureControl {
public:
    // For its own composite, while it takes text: switches text input on and shows the caret when
    // the composite has the focus, else switches it off and hides the caret.
    void OnFocusChange(std::int32_t compositeId) override;

protected:
    // Overwrite mode from the keyboard's Insert state.
    TextControl();

    // Whether it takes text now (the text box only in input mode).
    virtual bool TakesText() const { return true; }
    // Shows the caret where it stands, or hides it.
    virtual void UpdateCaret() = 0;
    // Posts the hidden caret (at 0 0, font 0) in the title colour.
    void HideCaret();
    // Codes outside ASCII are taken and ignored (such characters arrive as input-method results);
    // '"' typed into an empty text raises (12, 0) and is taken when a handler took that; what is
    // neither an ASCII graphic character nor a space is not taken; the input type lets through:
    // 1 ASCII letters, 2 digits and '.', 3 letters, digits and '.', any other everything (the rest
    // is taken and ignored).
    Typing::Typed CheckTyped(std::uint32_t code, bool emptyText, std::uint8_t inputType);

    TitleInfo m_Title;
    bool m_bOverwrite = false;
    std::size_t m_nComposition = 0; // bytes of the held composition at the caret
};

} // namespace Framework::UI::Control
