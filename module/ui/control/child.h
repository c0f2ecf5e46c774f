#pragma once
// Run-time children of controls: the child control made with the control factory and hung under
// its owner's composite the way the layout builder hangs a control, the child's removal, the
// effect scenes played on a control's panel, and the cool-time overlay that item, skill, quick-slot
// and party cells lay over themselves.

#include <cstdint>
#include <string>

#include "module/ui/control.h"
#include "module/ui/records.h"

namespace Framework::UI::Control {

// A child made by CreateChild: its composite (owned by the parent's subtree) and its control
// (owned by the composite).
struct Child {
    IControl::IComposite* composite = nullptr;
    IControl* control = nullptr;
};

// Makes a composite of the desc and a control of the type with the control factory, creates the
// composite, attaches it under the parent (AttachComposite), binds the control, creates it with
// the desc's name, gives it the title when one is given, binds the composite to it and applies the
// property when one is given. Without a factory, a parent or a control of the type, or when the
// parent refuses the child, nothing is left behind and both pointers are null.
Child CreateChild(IControl::IComposite* parent, std::int32_t type, const ControlDesc& desc,
                  const TitleInfo* title = nullptr, const ControlProperty* property = nullptr);

// The composite named name below the owner (FindByName) when its control is of the type; null when
// there is none or its control is of another kind (a layout mistake, traced and treated as
// missing).
IControl::IComposite* FindChildOfType(const IControl::IComposite* owner, const std::string& name, std::int32_t type);

// The image table's id of the image name; 0 without a table.
std::int32_t ImageIdOf(const char* name);

// Takes the child off its parent and destroys it, with its control and subtree, through the
// control factory. Nothing for null.
void DestroyChild(IControl::IComposite* child);

// Posts a panel effect for the panel of the composite (nothing without a kernel or composite):
// the scene with the model key (1 unless given), the duration and start in milliseconds, the loop
// count (0 repeats without end) and on (play) or off (stop).
void PostPanelEffect(const IControl::IComposite* composite, std::int32_t scene, std::int32_t duration,
                     std::int32_t start, std::uint8_t loops, bool on, std::int32_t modelKey = 1);

// The cool-time overlay: a Panel child named "pan_cooltime" of layer 100 covering (0, 0, width,
// height) of the parent, showing picture 35 of the image "cooltime" in colour 0xFFFFFF, that mouse
// picks pass through. Null when the child could not be made.
IControl::IComposite* CreateCoolTimePanel(IControl::IComposite* parent, std::int32_t width, std::int32_t height);

// Shows the part of the cool-down still to run on the overlay: picture (1 - fraction) x 36,
// truncated, in colour 0xFFFFFF for picture 35 and 0 for any other; nothing when that picture is
// shown already or without an overlay. An overlay whose control is not a Panel is a programming
// error ("pPanel != NULL").
void ShowCoolTimeFraction(IControl::IComposite* overlay, float fraction);

// The cool-down effect of an overlay: scene 10 for the total milliseconds from elapsed, once.
void PlayCoolTimeScene(const IControl::IComposite* overlay, std::int32_t elapsed, std::int32_t total);

} // namespace Framework::UI::Control
