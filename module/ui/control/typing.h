#pragma once
// What the text controls (the edit and the text box) and the scroll controls share: the draw record
// of a control's state, text measuring, the caret and text-input switches they post, the keyboard
// state they read and the character filter of their input types.

#include <cstdint>
#include <string>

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

// Whether a typed character passes the input type: 0 any, 1 ASCII letters, 2 digits and '.', 3
// letters, digits and '.'; other types pass everything.
bool PassesInputType(std::uint8_t inputType, std::uint32_t c);
// Whether the character code is an ASCII graphic character or a space.
bool IsTypeable(std::uint32_t c);

} // namespace Framework::UI::Control::Typing
