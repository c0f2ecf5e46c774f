/*
 * Turns a composite's desc and its parent's resolved state into the state used on screen. Screen
 * gives the base for a composite without a parent, and Derive applies one desc to a base. States
 * must therefore be derived from parent to child, since the child's position, layer and flags
 * build on the parent's result.
 */
#include "module/ui/records.h"

#include <algorithm>
#include <cstdint>

namespace Framework::UI {

namespace {

// Places one axis of a desc's rectangle on the base's edges: (near, far) of the desc against
// (baseNear, baseFar) of the base. The centre rounds toward zero.
void PlaceAxis(std::int32_t align, std::int32_t near, std::int32_t far, std::int32_t baseNear,
               std::int32_t baseFar, std::int32_t& outNear, std::int32_t& outFar)
{
    switch (align) {
    case kAlignCentre: {
        // The sum is taken in 64 bits so that two large edges cannot overflow before halving;
        // edges 0 and 1023 give 511.
        const auto middle = static_cast<std::int32_t>((std::int64_t{baseNear} + baseFar) / 2);
        outNear = WrapAdd(middle, near);
        outFar = WrapAdd(middle, far);
        break;
    }
    case kAlignFar:
        outNear = WrapAdd(baseFar, near);
        outFar = WrapAdd(baseFar, far);
        break;
    case kAlignInverse:
        outNear = WrapAdd(baseNear, near);
        // With a base of 0 to 800, near 10 and far 10 give 10 to 790, so the size follows the
        // base.
        outFar = WrapSubtract(baseFar, far);
        break;
    default:
        outNear = WrapAdd(baseNear, near);
        outFar = WrapAdd(baseNear, far);
        break;
    }
}

} // namespace

ControlState ControlState::Screen(const Rect& screen)
{
    return {true, true, 0, screen, screen};
}

ControlState ControlState::Derive(const ControlDesc& desc, const ControlState& base, const Rect& screen)
{
    const Rect& baseClip = desc.border ? base.clip : screen;
    ControlState state;
    state.visible = desc.visible && base.visible;
    state.enabled = desc.enabled && base.enabled;
    state.layer = WrapAdd(base.layer, desc.layer);
    PlaceAxis(desc.horizontalAlign, desc.rect.left, desc.rect.right, base.rect.left, base.rect.right,
              state.rect.left, state.rect.right);
    PlaceAxis(desc.verticalAlign, desc.rect.top, desc.rect.bottom, base.rect.top, base.rect.bottom,
              state.rect.top, state.rect.bottom);
    // No overlap is left as it falls: a rectangle 50 to 60 against a clip 0 to 40 gives left 50,
    // right 40.
    state.clip.left = std::max(state.rect.left, baseClip.left);
    state.clip.top = std::max(state.rect.top, baseClip.top);
    state.clip.right = std::min(state.rect.right, baseClip.right);
    state.clip.bottom = std::min(state.rect.bottom, baseClip.bottom);
    return state;
}

} // namespace Framework::UI
