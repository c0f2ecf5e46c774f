#pragma once
// The stage's mouse: turns the forwarded mouse input into the program's mouse messages. It picks
// what lies under the cursor through the camera ray and the collision facade, posts button, wheel,
// drag, drag-cancel and Escape messages, tells dolls when the cursor enters and leaves them,
// keeps the press and drag state of the buttons and publishes the system information "cursor" and
// "cursor state". Its render unit, always drawn, shows the cursor shape in every frame.

#include <cstdint>
#include <memory>
#include <string>

#include "module/dollstage/message/mousemsg.h"
#include "module/dollstage/stagesetting.h"

namespace Framework::DollStage::Sketch::Unit {
class CMouse;
}

namespace Framework::DollStage::StageSetting {

class Mouse final : public IStageSetting::IMouse {
public:
    // Becomes the mouse instance.
    Mouse();
    // Unregisters and deletes the render unit, gives the object id back and clears the instance.
    ~Mouse() override;
    Mouse(const Mouse&) = delete;
    Mouse& operator=(const Mouse&) = delete;

    void Init() override;
    // A mouse event runs the idle step while no button is held, else the held step; a wheel turn
    // picks, posts CMouseWheelMsg and hovers; Escape cancels the drag of a held button (or is
    // posted as CCharEscapeMsg); the forced cancel cancels a held button's drag. All four are
    // taken, nothing else is.
    bool OnMessage(Framework::System::IMessage* message) override;
    void Hover(std::uint32_t picked, const MouseRecord& mouse) override;
    void SetPress(const PressRecord& press) override { m_Press = press; }
    void GetCursor(std::int32_t& x, std::int32_t& y) const override;

    // What the mouse holds that the interface does not show.
    const PressRecord& GetPress() const { return m_Press; }
    // The doll under the cursor, MouseRecord::kNone for none.
    std::uint32_t GetHovered() const { return m_dwHovered; }
    // The cursor shape shown; "normal" before Init.
    const std::string& GetShape() const;

private:
    // Fills the record's pick fields with what lies under its cursor; false, the record
    // untouched, when nothing is hit.
    bool Pick(MouseRecord& mouse) const;
    // While no button is held: pick, post the event, publish "cursor", hover, record a press.
    void IdleStep(std::uint32_t kind, MouseRecord mouse);
    // While a button is held: another button ends the press first; a press that does not drag yet
    // starts to past 15 pixels; a dragging press posts a drag step, dropped on a button event.
    void HeldStep(std::uint32_t kind, MouseRecord mouse);
    // Posts CDragCancelMsg and ends the press when a button is held; false when none is.
    bool CancelDrag();
    // The system information "cursor": picked id, hit point and key flags, with the zone of a
    // creature or ground pick.
    static void PublishCursor(const MouseRecord& mouse);

    std::uint32_t m_dwHovered = MouseRecord::kNone;
    std::int32_t m_nCursorX = 0;
    std::int32_t m_nCursorY = 0;
    PressRecord m_Press;
    std::uint32_t m_dwObjectId = MouseRecord::kNone;
    std::unique_ptr<Sketch::Unit::CMouse> m_pUnit;
};

} // namespace Framework::DollStage::StageSetting
