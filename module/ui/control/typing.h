#pragma once
// What the text controls (the edit and the text box) and the scroll controls share: the draw record
// of a control's state, text measuring, the caret and text-input switches they post, the keyboard
// state they read and the character filter of their input types.

#include <cstdint>
#include <string>

#include "module/ui/control.h"
#include "module/ui/draw.h"
#include "module/ui/records.h"

namespace Framework::UI::Control::Typing {

// The record a control hands its back end: the state without its enabled flag, and the picture.
DrawState DrawStateOf(const ControlState& state, const ImageInfo& image);

// The size of the text in the font through the kernel's measurer; 0 0 without a kernel.
void Measure(std::int32_t font, const std::string& text, std::int32_t& width, std::int32_t& height);
std::int32_t WidthOf(std::int32_t font, const std::string& text);

// Posts the caret of the composite's panel: shown at x, y (relative to the panel) in the font and
// colour, or hidden (then x, y and the font are 0).
void ShowCaret(std::int32_t compositeId, std::int32_t x, std::int32_t y, std::int32_t font, std::uint32_t color);
void HideCaret(std::int32_t compositeId, std::uint32_t color);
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
};
// Codes outside ASCII are taken and ignored (such characters arrive as input-method results); '"'
// typed into an empty text raises (12, 0) through the composite and is taken when a handler took
// that; what is neither an ASCII graphic character nor a space is not taken; the input type lets
// through: 1 ASCII letters, 2 digits and '.', 3 letters, digits and '.', any other everything (the
// rest is taken and ignored).
Typed CheckTyped(std::uint32_t code, bool emptyText, std::uint8_t inputType, IControl::IComposite* composite);

} // namespace Framework::UI::Control::Typing
