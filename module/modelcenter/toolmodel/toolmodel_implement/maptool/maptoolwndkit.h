#pragma once
// What the map editor's tool windows share: finding the controls their layouts must hold and
// reading the numbers typed into them.

#include <cstdint>
#include <string>

#include "module/modelcenter/uimodel/uiwindow/uiwindow.h"
#include "platform/debug.h"

namespace MaptoolWnd {

// The control of the name in the window; a missing one is a broken invariant reported by the
// missing text (null then).
CUIControl* Require(const CUIWindow& window, const std::string& name, const char* missingText);

// The control of the name when it is of the kind: a missing one is reported by the missing text,
// one of another kind by the kind text when one is given; null in both cases.
template <typename Control>
Control* RequireKind(const CUIWindow& window, const std::string& name, std::int32_t kind, const char* missingText,
                     const char* kindText)
{
    CUIControl* control = Require(window, name, missingText);
    if (control == nullptr)
        return nullptr;
    if (control->GetKind() != kind) {
        if (kindText != nullptr)
            Platform::DebugTrap(kindText);
        return nullptr;
    }
    return static_cast<Control*>(control);
}

// The control of the name when it exists and is of the kind; null otherwise, unreported.
template <typename Control>
Control* FindKind(const CUIWindow& window, const std::string& name, std::int32_t kind)
{
    CUIControl* control = window.FindControlByName(name);
    return control != nullptr && control->GetKind() == kind ? static_cast<Control*>(control) : nullptr;
}

// A typed number cut to an integer: not a number gives 0, a value beyond the 32-bit range the
// nearest bound.
std::int32_t WholeNumber(const std::string& text);

} // namespace MaptoolWnd
