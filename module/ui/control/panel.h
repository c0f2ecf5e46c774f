#pragma once
// The panel: a picture with an optional title, the background of windows and groups. It turns mouse
// messages addressed to its composite into panel events, raises a click object event for every
// drop on it and, when moveable, reports being dragged.

#include <cstdint>
#include <string>

#include "module/ui/control.h"
#include "module/ui/control/basic.h"
#include "module/ui/records.h"

namespace Framework::UI::Control {

class Panel final : public PictureControl {
public:
    Panel() = default;

    // Nothing without a composite; the enabled flag is not consulted. Mouse events addressed to it
    // of a left press, a left release, a right press and the cursor entering and leaving are taken
    // (the hover-image panel shows state 2 while the cursor is over it). A drop on it raises the
    // click object event, and the left release; a fixed panel raises 10 and leaves the drop to
    // others; a moveable panel reports the drag steps of a left drag begun inside it and takes them.
    bool OnMessage(Framework::System::IMessage* message) override;
    // With a back end: keeps every field, draws the text and pushes the state.
    void SetTitle(const TitleInfo& title) override;
    std::int32_t GetType() const override { return kPanel; }
    // Takes the moveable and hover-image flags and the picture map of the panel block and the
    // property's own picture as the current one; pushes the state.
    void ApplyProperty(const ControlProperty& property) override;

    // Replaces the alpha (top byte) of the picture's colour; pushes the state.
    void SetAlpha(std::uint8_t alpha);
    // Shows the picture; pushes the state.
    void SetImage(const ImageInfo& image);
    // With a back end: the title's text or colour, drawn, and the state pushed; without one nothing.
    void SetText(const std::string& text);
    void SetTextColor(std::uint32_t color);
    // Shows the map's picture of the state, when the map has one.
    void ShowImageState(std::int32_t state);
    // The panel's tooltip.
    void SetTooltip(const std::string& text) { m_strTooltip = text; }

    // The panel block as the panel keeps it: its two flags and its picture map.
    ControlProperty::Panel GetSettings() const { return {m_bMoveable, m_bHoverImage, m_Images}; }
    const TitleInfo& GetTitle() const { return m_Title; }

private:
    bool OnMouseEvent(std::uint32_t kind, std::int32_t position);
    bool OnDrop(std::uint32_t dropped, std::int32_t button, const MouseRecord& mouse);

    DragTracker m_Drag;
    bool m_bMoveable = false;
    bool m_bHoverImage = false;
    ImageStateMap m_Images;
    TitleInfo m_Title;
};

} // namespace Framework::UI::Control
