#pragma once
// What the basic controls share: handing their state and picture to the drawing back end, telling
// whether a delivered message is theirs, and the mouse position as an event parameter.

#include <cstdint>

#include "module/ui/control.h"
#include "module/ui/draw.h"
#include "module/ui/records.h"

namespace Framework::System {
class IMessage;
}

namespace Framework::UI::Control {

// Pushes the state: hands the back end the state (the enabled flag left out) with the picture,
// when there is a back end and a composite.
void PushState(IDraw* draw, const IControl::IComposite* composite, const ControlState& state, const ImageInfo& image);

// True when the message is a delivered one addressed to the composite's id.
bool IsAddressedTo(const Framework::System::IMessage* message, const IControl::IComposite* composite);

// The position parameter of a control event: x << 16 | y.
std::int32_t PositionParameter(std::int32_t x, std::int32_t y);

// True when left <= x < right and top <= y < bottom.
bool Contains(const Rect& rect, std::int32_t x, std::int32_t y);

// The base of the controls that show one current picture: it keeps the composite's state, pushes
// it with the picture, and gives the picture back to the back end when it closes.
class PictureControl : public IControl {
public:
    // Closes the control when it is created.
    ~PictureControl() override;

    // Keeps the state and pushes it.
    void Update(const ControlState& state) override;
    // Refused when not created; offers the current picture to the back end's ReleaseImage, then
    // closes as every control.
    bool Close() override;

protected:
    PictureControl() = default;
    // Pushes the state with the current picture.
    void Push() { PushState(m_pDraw, m_pComposite, m_State, m_Image); }

    ImageInfo m_Image; // the picture shown now
};

// Raises a control's events and tells whether the control outlived them: a window's handler may
// destroy the window, and with it the raising control, while an event is out. A member of the
// control; its destruction marks every raise in progress.
class EventLine {
public:
    EventLine() = default;
    ~EventLine();
    EventLine(const EventLine&) = delete;
    EventLine& operator=(const EventLine&) = delete;

    // The composite's RaiseEvent (nothing without a composite); false when the control was
    // destroyed meanwhile, and then the caller must not touch it.
    bool Raise(IControl::IComposite* composite, std::int32_t subtype, std::int32_t parameter);
    // The composite's RaiseObjectEvent, likewise.
    bool RaiseObject(IControl::IComposite* composite, IControl::IEvent* event);

private:
    template <typename Call>
    bool Survive(Call call);

    bool* m_pCut = nullptr; // the flag of the innermost raise in progress
};

} // namespace Framework::UI::Control
