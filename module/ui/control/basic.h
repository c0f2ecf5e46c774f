#pragma once
// What every control shares: handing its state and picture to the drawing back end, telling
// whether a delivered message is its own, the mouse position as an event parameter, measuring
// text, and raising events that a window's handler may answer by destroying the window.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "module/dollstage/message/inputmsg.h"
#include "module/dollstage/message/mousemsg.h"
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

// True for a message addressed to the composite that a control takes without effect: a mouse event
// of the left or middle button (kinds 1, 2, 5, 6) or of the cursor entering or leaving, and the drop
// of a left-button drag.
bool TakesPassiveMouse(const Framework::System::IMessage* message, const IControl::IComposite* composite);

// The position parameter of a control event: x << 16 | y; and its two halves back.
std::int32_t PositionParameter(std::int32_t x, std::int32_t y);
std::int32_t PositionX(std::int32_t parameter);
std::int32_t PositionY(std::int32_t parameter);

// True when left <= x < right and top <= y < bottom.
bool Contains(const Rect& rect, std::int32_t x, std::int32_t y);

// The size of the text in the font through the kernel's measurer; 0 0 without a kernel.
void Measure(std::int32_t font, const std::string& text, std::int32_t& width, std::int32_t& height);
// The width alone.
std::int32_t WidthOf(std::int32_t font, const std::string& text);

// A left-button drag that begins inside a control, followed through the drag messages addressed to
// the control: a member of the moveable controls.
class DragTracker {
public:
    // One drag message of the button and cursor, the control's rectangle in screen pixels and
    // whether a sideways move counts. Another button than the left: false. A drag step (dropped
    // 0): while dragging, moved(position) is called once for a cursor that moved up or down and,
    // when sideways counts, once more for one that moved sideways (x << 16 | y); when moved answers
    // false the control is gone and the answer is true at once, the tracker untouched. Then a
    // cursor inside the rectangle starts the drag; true. The drop (dropped 1): false when no drag
    // goes on, else the drag ends; true.
    template <typename Moved>
    bool Step(std::uint32_t dropped, std::int32_t button, const MouseRecord& mouse, const Rect& rect, bool sideways,
              Moved moved)
    {
        if (button != PressRecord::kLeft)
            return false;
        if (dropped != 0) {
            const bool dragging = m_bDragging;
            m_bDragging = false;
            return dragging;
        }
        if (m_bDragging) {
            const std::int32_t position = PositionParameter(mouse.x, mouse.y);
            if (std::llabs(static_cast<long long>(mouse.y) - mouse.previousY) >= 1 && !moved(position))
                return true;
            if (sideways && std::llabs(static_cast<long long>(mouse.x) - mouse.previousX) >= 1 && !moved(position))
                return true;
        }
        if (Contains(rect, mouse.x, mouse.y))
            m_bDragging = true;
        return true;
    }
    bool IsDragging() const { return m_bDragging; }

private:
    bool m_bDragging = false;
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
    // destroyed meanwhile, and then the caller must not touch it. Whether a handler took the event
    // goes to taken when given.
    bool Raise(IControl::IComposite* composite, std::int32_t subtype, std::int32_t parameter, bool* taken = nullptr);
    // The composite's RaiseObjectEvent, likewise.
    bool RaiseObject(IControl::IComposite* composite, IControl::IEvent* event);

private:
    template <typename Call>
    bool Survive(Call call);

    bool* m_pCut = nullptr; // the flag of the innermost raise in progress
};

// The base of the controls, each of which shows one current picture: it keeps the composite's
// state, pushes it with the picture, gives the picture back to the back end when it closes, and
// raises the control's events through its event line. A control whose raise destroyed it returns
// at once and answers a message as taken, so that no walk goes on through the destroyed window.
class PictureControl : public IControl {
public:
    // Closes the control when it is created.
    ~PictureControl() override;

    // Keeps the state and pushes it.
    void Update(const ControlState& state) override;
    // Refused when not created; offers the current picture to the back end's ReleaseImage, then
    // closes as every control.
    bool Close() override;
    // The picture shown now.
    const ImageInfo& GetImage() const { return m_Image; }

protected:
    PictureControl() = default;
    // Pushes the state with the current picture.
    void Push() { PushState(m_pDraw, m_pComposite, m_State, m_Image); }
    // The composite's RaiseEvent and RaiseObjectEvent through the event line: false when the
    // control was destroyed meanwhile (then touch nothing of it).
    bool Raise(std::int32_t subtype, std::int32_t parameter, bool* taken = nullptr)
    {
        return m_Events.Raise(m_pComposite, subtype, parameter, taken);
    }
    bool RaiseObject(IEvent* event) { return m_Events.RaiseObject(m_pComposite, event); }

    ImageInfo m_Image; // the picture shown now

private:
    EventLine m_Events;
};

} // namespace Framework::UI::Control
