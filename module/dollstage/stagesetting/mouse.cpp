/*
 * Turns raw input into mouse messages through a small state machine around m_Press. OnMessage
 * stores the cursor, then sends a button or move event to HeldStep while a known button is held
 * and to IdleStep otherwise. Both steps pick under the cursor, post their message through the
 * kernel, publish the cursor text and finish in Hover, which compares the pick with m_dwHovered to
 * produce the leave and enter notices. The press that IdleStep records is what later events are
 * judged against until a release, a drop or a cancel clears it.
 */
#include "module/dollstage/stagesetting/mouse.h"

#include <algorithm>
#include <memory>

#include "module/controller/message/inputmsg.h"
#include "module/dollstage/doll.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/sketch/unit/mouse.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/idfactory.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/system/util/util.h"
#include "share/collision/facade.h"
#include "share/collision/map.h"
#include "share/packet/truncate.h"

namespace Framework::DollStage::StageSetting {

namespace {

using Shape = Sketch::Unit::CMouse::Shape;

// The object-id kind of the stage's own objects.
constexpr std::uint32_t kMouseIdKind = 2;
// The ray's query flags: a picking test.
constexpr std::uint32_t kPickingTest = 1;
// A right press drags once the cursor is farther than this from the press point (pixels).
constexpr std::int64_t kDragThreshold = 15;
// Zones are 16 world units wide.
constexpr float kZonesPerUnit = 0.0625f;

// The range test needs the button kinds to stay consecutive in the enum, with nothing but button
// events between the first and the last.
bool IsButtonEvent(std::uint32_t kind) { return kind >= CMouseEventMsgInDS::kLeftDown && kind <= CMouseEventMsgInDS::kMiddleUp; }

// The event that releases the button; 0 for no button.
std::uint32_t ReleaseOf(std::int32_t button)
{
    switch (button) {
    case PressRecord::kLeft: return CMouseEventMsgInDS::kLeftUp;
    case PressRecord::kRight: return CMouseEventMsgInDS::kRightUp;
    case PressRecord::kMiddle: return CMouseEventMsgInDS::kMiddleUp;
    default: return 0;
    }
}

// The system information "cursor state" of the press.
const char* CursorState(const PressRecord& press)
{
    if (press.state == PressRecord::kIdle)
        return "Blank";
    switch (press.button) {
    case PressRecord::kLeft: return "L-Button Down";
    case PressRecord::kRight: return "R-Button Down";
    case PressRecord::kMiddle: return "M-Button Down";
    default: return "error";
    }
}

// The value cut to an integer, a negative one taken as 0.
std::int32_t CutNonNegative(float value) { return std::max(0, Packet::TruncateToInt32(value)); }

// Takes over the message: without a kernel it is deleted here, so a caller must not touch it after
// this call.
void Post(Framework::System::IMessage* message)
{
    if (IDriverKernel* kernel = IDriverKernel::ms_pInstance)
        kernel->PostMsg(message);
    else
        delete message;
}

void SetSystemInfo(const char* key, const std::string& value)
{
    if (IDriverKernel* kernel = IDriverKernel::ms_pInstance)
        kernel->SetSystemInfo(key, value);
}

// Tells the doll that the cursor entered (1) or left (0) it.
void PostOnMouse(std::uint32_t doll, std::uint8_t state)
{
    auto* command = new CDollCommandMsg(doll);
    command->Add(std::make_unique<TDoll::COnMouseCmd>(state));
    Post(command);
}

// The shape of a ground pick: walkable or blocked (the servant's shapes while the local player
// commands his servant). Without a map every cell is walkable.
std::uint32_t GroundShape(const MouseRecord& mouse)
{
    // The cell is the hit's x and z cut to integers, so a hit at x 37.9 and z 12.2 asks for cell
    // (37, 12); the height plays no part.
    Framework::Collision::IMap* map = Framework::Collision::IMap::ms_pInstance;
    const bool walkable = map == nullptr || map->IsMovableCell({Packet::TruncateToInt32(mouse.pickPoint[0]), Packet::TruncateToInt32(mouse.pickPoint[2])});
    const auto* player = Framework::ModelCenter::Model2::IGameUser::ms_pInstance;
    if (player != nullptr && player->IsServantTargeting())
        return walkable ? Shape::kServantNormal : Shape::kServantRestrict;
    return walkable ? Shape::kNormal : Shape::kRestrict;
}

} // namespace

Mouse::Mouse() { Register(this); }

Mouse::~Mouse()
{
    // The instance is cleared before anything is torn down, and the unit goes before its id is
    // given back, so the id cannot be handed out again while a unit still carries it. An id of
    // kNone means Init got none, and nothing is released.
    Unregister();
    m_pUnit.reset();
    if (IDriverKernel* kernel = IDriverKernel::ms_pInstance; kernel != nullptr && m_dwObjectId != MouseRecord::kNone)
        kernel->GetIDFactory()->Release(__FILE__, __LINE__, kMouseIdKind, m_dwObjectId);
}

void Mouse::Init()
{
    if (IDriverKernel* kernel = IDriverKernel::ms_pInstance)
        m_dwObjectId = kernel->GetIDFactory()->Generate(kMouseIdKind, __FILE__, __LINE__);
    m_pUnit = std::make_unique<Sketch::Unit::CMouse>(m_dwObjectId);
}

const std::string& Mouse::GetShape() const
{
    // Static because the method returns a reference, which has to outlive the call.
    static const std::string normal = "normal";
    return m_pUnit != nullptr ? m_pUnit->GetShape() : normal;
}

void Mouse::GetCursor(std::int32_t& x, std::int32_t& y) const
{
    x = m_nCursorX;
    y = m_nCursorY;
}

bool Mouse::OnMessage(Framework::System::IMessage* message)
{
    switch (message->GetType()) {
    case CMouseEventMsgInDS::kType: {
        const auto* event = static_cast<const CMouseEventMsgInDS*>(message);
        m_nCursorX = event->m_State.x;
        m_nCursorY = event->m_State.y;
        if (m_pUnit != nullptr)
            m_pUnit->SetCursor(m_nCursorX, m_nCursorY);
        // SetPress can store any record, so the button is checked as well as the state: a held
        // record with an unknown button has no release event that could end it.
        if (m_Press.state == PressRecord::kHeld && ReleaseOf(m_Press.button) != 0) {
            HeldStep(event->m_dwKind, event->m_State);
        } else {
            m_Press = PressRecord{}; // a record that holds no known button holds nothing
            IdleStep(event->m_dwKind, event->m_State);
        }
        // Published after the step, so it shows the press the event left behind: "L-Button Down"
        // after a left press on a doll, "Blank" after its release.
        SetSystemInfo("cursor state", CursorState(m_Press));
        return true;
    }
    case CMouseWheelMsgInDS::kType: {
        const auto* wheel = static_cast<const CMouseWheelMsgInDS*>(message);
        // The message is const, so the pick goes into a copy, and that copy is what the posted
        // wheel message carries. The press is left alone, so turning the wheel does not end a
        // drag.
        MouseRecord mouse = wheel->m_State;
        m_nCursorX = mouse.x;
        m_nCursorY = mouse.y;
        const bool hit = Pick(mouse);
        Post(new CMouseWheelMsg(wheel->GetDelta(), mouse));
        Hover(hit ? mouse.pickId : MouseRecord::kNone, mouse);
        return true;
    }
    case CCharEscapeMsgInDS::kType:
        if (!CancelDrag())
            Post(new CCharEscapeMsg());
        return true;
    case CForceDragCancelMsgInDS::kType:
        CancelDrag();
        return true;
    default:
        return false;
    }
}

bool Mouse::Pick(MouseRecord& mouse) const
{
    Framework::Collision::IFacade* facade = Framework::Collision::IFacade::ms_pInstance;
    if (facade == nullptr)
        return false;
    // Without a camera the ray keeps its default origin and direction, but the facade is still
    // asked with the screen position. Callers must go by the result and not by pickId, because on
    // a miss the record keeps the pick fields it came with.
    Framework::Collision::Ray ray;
    ray.kind = kPickingTest;
    ray.screenX = mouse.x;
    ray.screenY = mouse.y;
    if (const IStageSetting::ICamera* camera = IStageSetting::ICamera::ms_pInstance) {
        const Math::Ray through = camera->ScreenToRay(mouse.x, mouse.y);
        ray.origin = through.origin;
        ray.direction = through.direction;
    }
    Framework::Collision::Hit hit;
    if (!facade->Pick(ray, hit))
        return false;
    mouse.SetPick(static_cast<std::int32_t>(hit.kind), hit.id, hit.point.x, hit.point.y, hit.point.z);
    return true;
}

void Mouse::PublishCursor(const MouseRecord& mouse)
{
    std::string text = Util::Format("%x %f %f %f %x", mouse.pickId, mouse.pickPoint[0], mouse.pickPoint[1],
                                    mouse.pickPoint[2], mouse.modifiers);
    // A zone is the coordinate divided by 16 and cut: a hit at x 100 and z 40 gives 6.25 and 2.5,
    // shown as zone(6 2).
    if (mouse.pickKind == MouseRecord::kCreature || mouse.pickKind == MouseRecord::kGround)
        text += Util::Format(" zone(%d %d)", CutNonNegative(mouse.pickPoint[0] * kZonesPerUnit),
                             CutNonNegative(mouse.pickPoint[2] * kZonesPerUnit));
    SetSystemInfo("cursor", text);
}

void Mouse::IdleStep(std::uint32_t kind, MouseRecord mouse)
{
    const bool hit = Pick(mouse);
    const std::uint32_t picked = hit ? mouse.pickId : MouseRecord::kNone;
    // Posted before Hover runs, so the event precedes the leave and enter messages it causes. On a
    // miss it is addressed to kNone.
    Post(new CMouseEventMsg(picked, kind, mouse));
    PublishCursor(mouse);
    Hover(picked, mouse);

    // A left or middle press drags at once, a right one only once the cursor moved.
    PressRecord press;
    // Moves and releases return without touching m_Press. HeldStep depends on this when it passes
    // small moves of a waiting right press through here.
    switch (kind) {
    case CMouseEventMsgInDS::kLeftDown:
        press.button = PressRecord::kLeft;
        press.dragging = 1;
        break;
    case CMouseEventMsgInDS::kMiddleDown:
        press.button = PressRecord::kMiddle;
        press.dragging = 1;
        break;
    case CMouseEventMsgInDS::kRightDown: press.button = PressRecord::kRight; break;
    default: return;
    }
    // Over nothing only a right press is held, without a source.
    if (!hit && press.button != PressRecord::kRight)
        return;
    press.state = PressRecord::kHeld;
    press.pickKind = mouse.pickKind;
    press.source = hit ? mouse.pickId : 0;
    press.pressX = mouse.x;
    press.pressY = mouse.y;
    m_Press = press;
}

void Mouse::HeldStep(std::uint32_t kind, MouseRecord mouse)
{
    const std::uint32_t release = ReleaseOf(m_Press.button);
    // Any button event except the matching release, even a second press of the same button, first
    // ends the current press. The inner call gets the release itself, so it goes only one level
    // deep and leaves m_Press empty for IdleStep to fill again.
    if (IsButtonEvent(kind) && kind != release) {
        HeldStep(release, mouse);
        IdleStep(kind, mouse);
        return;
    }
    if (m_Press.dragging == 0) {
        // Widened before subtracting so that the difference cannot overflow 32 bits. Squares are
        // compared to avoid a root: a move of 9 and 12 gives 225, which equals the limit and is
        // still no drag, while 10 and 12 gives 244 and starts one.
        const std::int64_t dx = static_cast<std::int64_t>(mouse.x) - m_Press.pressX;
        const std::int64_t dy = static_cast<std::int64_t>(mouse.y) - m_Press.pressY;
        if (dx * dx + dy * dy <= kDragThreshold * kDragThreshold) {
            IdleStep(kind, mouse);
            if (kind == release)
                m_Press = PressRecord{};
            return;
        }
        // Stays set for the rest of the press, so moving back near the press point does not turn
        // the drag into a click again.
        m_Press.dragging = 1;
    }
    const bool hit = Pick(mouse);
    // Kind 0 continues the drag and any other kind drops it. A release that is also the first
    // event past the threshold starts and drops the drag in one message. The message is built from
    // m_Press, so the reset has to come after it.
    Post(new CDragNDropMsg(m_Press.source, kind != 0 ? 1 : 0, m_Press, mouse));
    PublishCursor(mouse);
    Hover(hit ? mouse.pickId : MouseRecord::kNone, mouse);
    if (kind != 0)
        m_Press = PressRecord{};
}

bool Mouse::CancelDrag()
{
    // A right press that has not started to drag is cancelled too. The later release of the button
    // then arrives as an ordinary idle event.
    if (m_Press.state != PressRecord::kHeld)
        return false;
    Post(new CDragCancelMsg(m_Press));
    m_Press = PressRecord{};
    return true;
}

void Mouse::Hover(std::uint32_t picked, const MouseRecord& mouse)
{
    // Done before the early return, because the ground can change between walkable and blocked
    // while the picked id stays the same.
    if (mouse.pickKind == MouseRecord::kGround && m_pUnit != nullptr)
        m_pUnit->SetShape(GroundShape(mouse));
    if (picked == m_dwHovered)
        return;
    // The old doll is told before the new one: going from 7 to 9 posts leave and 0 to 7, then
    // enter and 1 to 9. m_dwHovered is replaced last because the leave messages need the old id.
    if (m_dwHovered != MouseRecord::kNone) {
        Post(new CMouseEventMsg(m_dwHovered, CMouseEventMsg::kLeave, mouse));
        PostOnMouse(m_dwHovered, 0);
    }
    if (picked != MouseRecord::kNone) {
        Post(new CMouseEventMsg(picked, CMouseEventMsg::kEnter, mouse));
        PostOnMouse(picked, 1);
        const IDoll::IReference* dolls = IDoll::IReference::ms_pInstance;
        // The doll's shape is read only on entry, so a later change of its user value shows once
        // the cursor enters again. An id with no doll keeps the previous shape.
        if (const IDoll* doll = dolls != nullptr ? dolls->Find(picked) : nullptr; doll != nullptr && m_pUnit != nullptr)
            m_pUnit->SetShape(doll->GetUserValue());
    }
    m_dwHovered = picked;
}

} // namespace Framework::DollStage::StageSetting
