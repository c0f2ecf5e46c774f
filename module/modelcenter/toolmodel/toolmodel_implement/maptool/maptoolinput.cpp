// The map editor's input: what each mouse action does in each tool mode, the keys, the menu
// commands and the edit-control values.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/effectmsg.h"
#include "module/dollstage/message/mapmsg.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "module/modelcenter/environment/environment.h"
#include "module/modelcenter/message/statemsg.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptool.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolmsg.h"
#include "module/system/util/util.h"
#include "platform/input.h"
#include "share/collision/object.h"

namespace {

constexpr std::uint32_t kNoDoll = 0xFFFFFFFFu;

// Tool modes.
constexpr MaptoolMode kZoomMode = 6;
// A mode has the same number as the menu command that selects it, because OnMenuCommand stores the
// command itself in m_dwMode. Changing a value here means changing the command too.
constexpr MaptoolMode kTurnMode = 7;
constexpr MaptoolMode kPanMode = 8;
constexpr MaptoolMode kVertexMode = 9;
constexpr MaptoolMode kSelectMode = 15;
constexpr MaptoolMode kStampMode = 16;
constexpr MaptoolMode kTileMode = 19;
constexpr MaptoolMode kColorMode = 20;
constexpr MaptoolMode kWaterMode = 21;
constexpr MaptoolMode kKeepOutMode = 22;
constexpr MaptoolMode kPlaceMode = 23;
constexpr MaptoolMode kMoveMode = 24;
constexpr MaptoolMode kLiftMode = 25;
constexpr MaptoolMode kScaleMode = 29;
constexpr MaptoolMode kDeleteMode = 30;
constexpr MaptoolMode kHighlightMode = 31;
constexpr MaptoolMode kWalkMode = 38;

// The edit-control values' kinds.
enum EditKind : std::int32_t {
    // OnEditControl matches these against the kind it is given and ignores a kind that has no case
    // there.
    kColorBrush = 1,
    kColorBlend = 2,
    kStrength = 7,
    kFalloff = 8,
    kInnerRadius = 9,
    kHighlightBrush = 13,
    kWaterBrush = 14,
    kWaterHeight = 15,
    kKeepOutBrush = 16,
};

// May be null, so each caller tests the result before using it.
C3DCamera* Camera() { return EnvironmentCamera(); }

// The time manager's game time in milliseconds.
std::uint32_t Now() { return Clock::GameTime(); }

// The integer of the text when it lies in [low, high]; false leaves the target.
bool ReadInt(const std::string& text, std::int32_t low, std::int32_t high, std::int32_t& target)
{
    const std::int32_t value = Util::ToInt(text);
    // Both ends of the range are allowed. With the range 0 to 10, "10" is stored and "11" leaves
    // the old value in place.
    if (value < low || value > high)
        return false;
    target = value;
    return true;
}

} // namespace

// Judges the doll stored by the last OnMouseButton. OnDrag does not refresh it, so during a drag
// this tells where the press began, not what lies under the pointer now.
bool CMaptool::OnTerrain() const
{
    const std::int32_t terrain = m_ResMessenger.GetTerrainDoll();
    // The missing terrain is ruled out before the cast, so its marker is not compared with a
    // picked doll id.
    return terrain != CMaptoolResMessenger::kNoDoll && m_dwPickedDoll == static_cast<std::uint32_t>(terrain);
}

bool CMaptool::HeldByToolObject() const
{
    return m_ToolObjects.Contains(m_dwPickedDoll);
}

// Plays the effect last picked in place mode again, taking effect id, scene and lifetime from its
// first three parameters. If the container no longer holds that effect, nothing is posted.
void CMaptool::ReplaySelectedEffect()
{
    const CToolObjectContainer* effects = m_ToolObjects.FindContainer(CToolObjectContainer::kEffects);
    const ToolObjectEntry* effect = effects != nullptr ? effects->Find(m_dwSelectedEffect) : nullptr;
    if (effect == nullptr)
        return;
    auto* play = new Framework::DollStage::Message::Effect::RegisterPlay();
    play->m_dwEffectId = static_cast<std::uint32_t>(effect->parameters[0]);
    play->m_dwDoll = 40;
    play->m_dwId = 40;
    play->m_dwScene = static_cast<std::uint32_t>(effect->parameters[1]);
    play->m_dwLifetime = static_cast<std::uint32_t>(effect->parameters[2]);
    play->m_dwLoop = 0;
    PostMessageToKernel(play);
}

// The camera may move when the press hit the ground or an object of the editor. A press that hit
// nothing also counts, but only with a map loaded and the geometry display off.
bool CMaptool::CanMoveCamera() const
{
    if (OnTerrain() || HeldByToolObject())
        return true;
    return m_ResMessenger.GetMap() != nullptr && m_dwPickedDoll == kNoDoll && !m_bGeometryVisible;
}

// Execute receives only the operation, so both mouse points must be copied into the container
// first. The editor's own last point is not advanced here; the mouse handlers do that after
// ApplyTool returns.
void CMaptool::ObjectDrag(std::int32_t operation, std::int32_t x, std::int32_t y)
{
    m_ToolObjects.m_nLastX = m_nLastX;
    m_ToolObjects.m_nLastY = m_nLastY;
    m_ToolObjects.m_nCurrentX = x;
    m_ToolObjects.m_nCurrentY = y;
    m_ToolObjects.Execute(operation);
}

// Runs one step of the current mode, from the stored last point to (x, y), for presses, drags and
// StrokeTile alike. True means the mode has dealt with the step, even if the pick was off the
// ground and nothing changed. False lets OnMouseButton go on to the modes that act on a press
// only, such as placing and deleting.
bool CMaptool::ApplyTool(std::int32_t x, std::int32_t y, const float (&world)[3], std::uint32_t)
{
    const float a[2] = {static_cast<float>(m_nLastX), static_cast<float>(m_nLastY)};
    const float b[2] = {static_cast<float>(x), static_cast<float>(y)};
    switch (m_dwMode) {
    case kZoomMode:
    case kTurnMode:
    case kPanMode:
        if (C3DCamera* camera = Camera(); camera != nullptr && CanMoveCamera()) {
            if (m_dwMode == kZoomMode) {
                const float distance = std::hypot(b[0] - a[0], b[1] - a[1]);
                // The length comes from the whole movement, the sign from y alone. Going from
                // (100, 100) to (103, 104) is 5 pixels downwards and gives Zoom(0.05); a level or
                // upward movement gives a negative value.
                camera->Zoom((y > m_nLastY ? distance : -distance) * 0.01f);
            } else if (m_dwMode == kTurnMode) {
                // Turning uses BeginSlide and panning uses Slide, the same pairing as the middle
                // button with and without Ctrl in OnDrag.
                camera->BeginSlide(a, b);
            } else {
                camera->Slide(a[0], a[1], b[0], b[1]);
            }
        }
        return true;
    case kVertexMode:
        if (OnTerrain()) {
            m_Undo.SetKind(9);
            m_EditHeight.VertexDrag(m_nLastX, m_nLastY, x, y, world[0], world[2]);
        }
        return true;
    case 10:
    case 11:
    case 12:
    case 13:
    case 14: {
        if (m_bCtrl) {
            const std::uint32_t now = Now();
            // With Ctrl held the brush runs at most once per kThrottle. The unsigned difference
            // stays right when the clock wraps round, and returning true still lets the caller
            // advance the last point.
            if (now - m_dwLastThrottled < kThrottle)
                return true;
            m_dwLastThrottled = now;
        }
        if (OnTerrain()) {
            // Modes 10 and 11 raise with the cosine falloff, 12 with the sine, 13 lowers, 14 cuts
            // a plateau; the undo kinds follow the modes, 10 sharing 11's.
            const std::int32_t mode = static_cast<std::int32_t>(m_dwMode);
            // Kind 10 is set by the pack stamp in OnMouseButton, so storing mode 10 under its own
            // number would mix the two.
            m_Undo.SetKind(mode == 10 ? 11 : mode);
            m_EditHeight.m_nCenterX = CMaptoolEditHeight::VertexOf(world[0]);
            m_EditHeight.m_nCenterY = CMaptoolEditHeight::VertexOf(world[2]);
            // Modes 12, 13 and 14 become brush shapes 1, 2 and 3, so the shape constants have to
            // keep those values.
            m_EditHeight.Brush(mode <= 11 ? CMaptoolEditHeight::kRaiseCosine : mode - 11);
        }
        return true;
    }
    case kSelectMode:
        if (OnTerrain()) {
            m_Undo.SetKind(15);
            const std::int32_t cell = m_ResMessenger.CellIndex(world[0], world[2]);
            // A drag of the selected heights starts on a highlighted cell and then continues even
            // outside the selection, because m_bDragging is tested first. While m_bAnchored is
            // set, crossing highlighted cells goes on with the rectangle instead. The left release
            // in OnDrag resets both flags.
            if (m_EditHeight.m_bDragging || (!m_Highlight.m_bAnchored && m_Highlight.Contains(cell)))
                m_EditHeight.SelectionDrag(m_nLastX, m_nLastY, x, y);
            else if (m_bLeftHeld || m_Highlight.Contains(cell))
                m_Highlight.RectSelect(cell);
            else
                m_Highlight.Clear();
        }
        return true;
    case kTileMode:
        if (OnTerrain()) {
            m_Undo.SetKind(19);
            // After a large-brush step the stored cell, which the user did not touch, stays as it is.
            if (!m_EditTile.SetCell(world[0], world[2]))
                m_EditTile.PaintCell();
        }
        return true;
    case kColorMode:
        if (OnTerrain()) {
            m_Undo.SetKind(20);
            m_EditColor.m_nCenterX = CMaptoolEditHeight::VertexOf(world[0]);
            m_EditColor.m_nCenterY = CMaptoolEditHeight::VertexOf(world[2]);
            m_EditColor.Paint();
        }
        return true;
    case kWaterMode:
        if (OnTerrain()) {
            m_EditWater.m_nCellX = MaptoolGrid::Whole(world[0]);
            m_EditWater.m_nCellY = MaptoolGrid::Whole(world[2]);
            m_Undo.SetKind(21);
            m_EditWater.Paint(true);
        }
        return true;
    case kKeepOutMode:
        if (OnTerrain()) {
            m_Undo.SetKind(22);
            if (m_pAttribute != nullptr)
                m_pAttribute->AddCells(MaptoolGrid::Whole(world[0]), MaptoolGrid::Whole(world[2]));
        }
        // False even when cells were added. Both mouse handlers then run to their end, where they
        // still store the last point but report the message as not taken.
        return false;
    case kMoveMode:
        if (m_bObjectsVisible) {
            // Ctrl wins over Alt when both are held: Ctrl lifts, Alt scales, and neither moves.
            ObjectDrag(m_bCtrl ? CToolObjectContainer::kLift
                               : (m_bAlt ? CToolObjectContainer::kScale : CToolObjectContainer::kMove),
                       x, y);
        }
        return true;
    case kLiftMode:
    case kScaleMode:
        if (m_bObjectsVisible)
            ObjectDrag(m_dwMode == kLiftMode ? CToolObjectContainer::kLift : CToolObjectContainer::kScale, x, y);
        return true;
    case kHighlightMode:
        if (!OnTerrain())
            return false;
        m_Undo.SetKind(16);
        if (m_bCtrl) {
            m_EditHeight.PackHeightDrag(m_nLastX, m_nLastY, x, y, world[0], world[2]);
        } else {
            // A brush of 0 marks the single cell under the pointer; other values go to AddSquare
            // as its size.
            if (m_nHighlightBrush != 0)
                m_Highlight.AddSquare(world[0], world[2], m_nHighlightBrush);
            else
                m_Highlight.AddCell(world[0], world[2]);
            m_Highlight.Post();
        }
        return true;
    case 26:
    case 27:
    case 28:
        if (m_bObjectsVisible) {
            // Modes 26, 27 and 28 turn about axis 2, 1 and 3, so the axis numbers do not follow
            // the order of the modes.
            m_ToolObjects.m_nAxis = m_dwMode == 26 ? 2 : (m_dwMode == 27 ? 1 : 3);
            ObjectDrag(CToolObjectContainer::kRotate, x, y);
        }
        return true;
    default:
        return false;
    }
}

// Paints tiles along the straight line from the last ground point to the current one, so a fast
// mouse leaves no gaps between two messages. The pick of this very message is tested besides
// OnTerrain, which knows only the press.
void CMaptool::StrokeTile(const MouseRecord& mouse, const float (&world)[3])
{
    m_nLastX = mouse.x;
    m_nLastY = mouse.y;
    // A step off the ground (over the sky or an object) paints nothing; the stroke goes on from
    // its last point on the ground.
    if (mouse.pickId != static_cast<std::uint32_t>(m_ResMessenger.GetTerrainDoll()) || !OnTerrain())
        return;
    constexpr float kStep = 0.5f;  // cells
    const float dx = world[0] - m_fStrokeLast[0], dz = world[2] - m_fStrokeLast[1];
    // A movement of 1.2 cells gives 1.2 / 0.5 = 2.4, rounded up to 3 steps of 0.4 cells. The lower
    // bound of 1 keeps the division below valid when the pointer has not moved, and the cell is
    // then painted once.
    const auto steps = std::max(static_cast<std::int32_t>(std::ceil(std::sqrt(dx * dx + dz * dz) / kStep)), 1);
    // Starts at 1 because the press or the previous step has already handled the starting point;
    // the last step lands exactly on the current one.
    for (std::int32_t step = 1; step <= steps; ++step) {
        const float share = static_cast<float>(step) / static_cast<float>(steps);
        const float at[3] = {m_fStrokeLast[0] + dx * share, world[1], m_fStrokeLast[1] + dz * share};
        ApplyTool(mouse.x, mouse.y, at, mouse.modifiers);
    }
    m_fStrokeLast[0] = world[0];
    m_fStrokeLast[1] = world[2];
}

// Kind 1 is the left press and kind 3 the right press. A left press first goes through ApplyTool,
// and only modes that return false there reach the checks for selecting, walking, placing,
// deleting and stamping.
bool CMaptool::OnMouseButton(const CMouseEventMsg& message)
{
    m_dwPickedDoll = message.GetTarget();
    const MouseRecord& mouse = message.m_Mouse;
    const float (&world)[3] = mouse.pickPoint;
    if (message.m_dwKind == 1) {
        m_bLeftHeld = true;
        // The container needs the picked doll before any Execute below, as that call carries only
        // the operation.
        m_ToolObjects.m_dwPickedDoll = m_dwPickedDoll;
        // Cleared before ApplyTool sets the kind, so the undo data starts anew with each left
        // press.
        m_Undo.Clear();
        // The starting point from which StrokeTile draws its first line.
        m_fStrokeLast[0] = world[0];
        m_fStrokeLast[1] = world[2];
        if (ApplyTool(mouse.x, mouse.y, world, mouse.modifiers)) {
            m_nLastX = mouse.x;
            m_nLastY = mouse.y;
            return true;
        }
        if (m_dwMode == kPlaceMode) {
            const CToolObjectContainer* effects = m_ToolObjects.FindContainer(CToolObjectContainer::kEffects);
            if (const ToolObjectEntry* effect = effects != nullptr ? effects->Find(m_dwPickedDoll) : nullptr) {
                // Remembered for the 'I' key, which replays this effect. The message's false flag
                // marks the parameters as coming from the editor, not from the tool bar.
                m_dwSelectedEffect = effect->dollId;
                std::array<std::int32_t, 7> parameters{};
                // The entry may hold at most seven parameters, since the copy runs to the end of
                // the entry and the target has seven places; places not filled stay 0.
                std::copy(effect->parameters.begin(), effect->parameters.end(), parameters.begin());
                PostMessageToKernel(new CEffectInfoMsg(effect->dollId, parameters, false));
            }
        }
        if (m_dwMode == kWalkMode && (OnTerrain() || HeldByToolObject())) {
            // The player is spawned before WalkTo gives it a target, here the same point.
            m_ToolPlayer.Spawn(world[0], world[1], world[2]);
            m_ToolPlayer.WalkTo(world[0], world[1], world[2]);
            return true;
        }
        if (m_dwMode == kPlaceMode && OnTerrain() && m_bObjectsVisible) {
            // While m_bPackAttribute is set, a press places no object; OnDrag likewise swallows
            // left drags.
            if (m_bPackAttribute)
                return false;
            m_ToolObjects.m_fPosition[0] = world[0];
            // The height handed over is 0, not the height of the ground that was hit.
            m_ToolObjects.m_fPosition[1] = 0.0f;
            m_ToolObjects.m_fPosition[2] = world[2];
            m_ToolObjects.Execute(CToolObjectContainer::kCreate);
            return true;
        }
        if (m_dwMode == kDeleteMode) {
            m_ToolObjects.Execute(CToolObjectContainer::kDelete);
            return true;
        }
        if (m_dwMode == kStampMode && OnTerrain()) {
            m_Undo.SetKind(10);
            m_EditHeight.StampPackHeight(world[0], world[2]);
            return true;
        }
    } else if (message.m_dwKind == 3 && m_dwMode == kTileMode) {
        m_EditTile.Rotate(world[0], world[2]);
        return true;
    } else if (message.m_dwKind == 3 && m_dwMode == kKeepOutMode && OnTerrain() && m_pAttribute != nullptr) {
        // A right press clears the kept-out cells under it, as a right drag clears those it passes.
        m_pAttribute->RemoveCells(MaptoolGrid::Whole(world[0]), MaptoolGrid::Whole(world[2]));
        return true;
    }
    m_nLastX = mouse.x;
    m_nLastY = mouse.y;
    return false;
}

// Handles both the movement (m_dwDropped is 0) and the release that ends it. The button is read
// from the stored press, so it names the button that began the drag.
bool CMaptool::OnDrag(const CDragNDropMsg& message)
{
    const MouseRecord& mouse = message.m_Mouse;
    const float (&world)[3] = mouse.pickPoint;
    const std::int32_t button = message.m_Press.button;
    if (message.m_dwDropped == 0) {
        if (button == PressRecord::kLeft) {
            if (m_bPackAttribute)
                return true;
            if (m_dwMode == kTileMode) {
                // Returns without the ApplyTool call below, because StrokeTile makes that call
                // itself for each point on the line and stores the last point.
                StrokeTile(mouse, world);
                return true;
            }
            if (ApplyTool(mouse.x, mouse.y, world, mouse.modifiers)) {
                m_nLastX = mouse.x;
                m_nLastY = mouse.y;
                return true;
            }
        } else if (button == PressRecord::kMiddle && CanMoveCamera()) {
            if (C3DCamera* camera = Camera()) {
                const float a[2] = {static_cast<float>(m_nLastX), static_cast<float>(m_nLastY)};
                const float b[2] = {static_cast<float>(mouse.x), static_cast<float>(mouse.y)};
                // Ctrl is taken from the message's own modifiers here, not from m_bCtrl, which
                // follows the key messages.
                if ((mouse.modifiers & MouseRecord::kCtrl) != 0)
                    camera->BeginSlide(a, b);
                else
                    camera->Slide(a[0], a[1], b[0], b[1]);
            }
            m_nLastX = mouse.x;
            m_nLastY = mouse.y;
            return true;
        }
        if (button == PressRecord::kRight && m_dwMode == kWaterMode) {
            m_EditWater.m_nCellX = MaptoolGrid::Whole(world[0]);
            m_EditWater.m_nCellY = MaptoolGrid::Whole(world[2]);
            m_EditWater.Paint(false);
        } else if (button == PressRecord::kRight && m_dwMode == kKeepOutMode && m_pAttribute != nullptr) {
            m_pAttribute->RemoveCells(MaptoolGrid::Whole(world[0]), MaptoolGrid::Whole(world[2]));
        }
    } else {
        m_bLeftHeld = false;
        // Paints the remaining piece between the last movement and the point of release.
        if (button == PressRecord::kLeft && m_dwMode == kTileMode && !m_bPackAttribute)
            StrokeTile(mouse, world);
        if (button == PressRecord::kLeft) {
            // Modes 9 to 16 are the height tools, from single vertex to pack stamp. Collision is
            // refreshed once on release instead of on every step of the drag.
            if (m_dwMode >= kVertexMode && m_dwMode <= kStampMode) {
                if (auto* collision = Framework::Collision::Object::IReference::ms_pInstance)
                    collision->RefreshAll();
            }
            if (m_dwMode == kSelectMode) {
                m_Highlight.m_bAnchored = false;
                m_EditHeight.m_bDragging = false;
            } else if (m_dwMode == kVertexMode) {
                m_EditHeight.m_bDragging = false;
            } else if (m_dwMode >= 26 && m_dwMode <= 28) {
                // Applies the rotation once more, for the movement since the last drag message.
                ApplyTool(mouse.x, mouse.y, world, mouse.modifiers);
            }
        } else if (button == PressRecord::kRight) {
            if (m_dwMode == kTileMode) {
                if (m_bCtrl)
                    m_EditTile.RemoveCustomTile(world[0], world[2]);
                return true;
            }
            if (m_dwMode == kHighlightMode) {
                // Needs the Post that follows, as ApplyTool also posts after each change to the
                // highlight.
                m_Highlight.RemoveCell(world[0], world[2]);
                m_Highlight.Post();
                return true;
            }
        }
    }
    m_nLastX = mouse.x;
    m_nLastY = mouse.y;
    return false;
}

// True means the key is used up. Many keys that do have an effect here still return false, so the
// return value does not tell whether something was done.
bool CMaptool::OnKeyDown(std::uint32_t key)
{
    DisplayFlags* flags = nullptr;
    if (IDriverKernel* kernel = IDriverKernel::ms_pInstance; kernel != nullptr && kernel->GetPropertyManager() != nullptr)
        flags = &kernel->GetPropertyManager()->GetDisplayFlags();
    switch (key) {
    case Platform::VK_SHIFT:
        if (m_dwMode == kVertexMode || m_dwMode == kSelectMode)
            m_EditHeight.m_bNoSmoothing = true;
        return true;
    case Platform::VK_CONTROL:
        m_bCtrl = true;
        // Undo is enabled only while Ctrl is held. Ctrl also switches additive heights and object
        // snapping; OnKeyUp takes back each of these, so a setting added here needs its
        // counterpart there.
        m_Undo.SetEnabled(true);
        m_EditHeight.m_bAdditive = true;
        m_ToolObjects.SetSnap(true);
        return false;
    case Platform::VK_MENU:
        m_bAlt = true;
        return false;
    case 'C':
        ReadCameraProperties();
        m_dwMode = kZoomMode;
        return false;
    case 'E':
        // 'E' and 'S' share one field: 'E' switches between 1 and 0, 'S' between 2 and 0. Pressing
        // one while the other's value is set replaces it, so the two cannot be on together.
        if (flags != nullptr)
            flags->effectName = flags->effectName == 1 ? 0 : 1;
        return false;
    case 'F':
        m_dwMode = kZoomMode;
        return false;
    case 'O':
        // The letter keys set the mode directly. Unlike the menu command of the same number, this
        // neither clears the highlight nor removes the player.
        m_dwMode = kHighlightMode;
        return false;
    case 'P':
        m_dwMode = kPanMode;
        return false;
    case 'R':
        m_dwMode = kTurnMode;
        return false;
    case 'S':
        if (flags != nullptr)
            flags->effectName = flags->effectName == 2 ? 0 : 2;
        return false;
    case Platform::VK_ADD:
    case Platform::VK_SUBTRACT:
        // A fixed step of 4, as much as a 400-pixel drag in zoom mode.
        if (C3DCamera* camera = Camera())
            camera->Zoom(key == Platform::VK_ADD ? -4.0f : 4.0f);
        return true;
    case 'I':
        ReplaySelectedEffect();
        return false;
    default:
        return false;
    }
}

bool CMaptool::OnKeyUp(std::uint32_t key)
{
    switch (key) {
    case Platform::VK_SHIFT:
        if (m_dwMode == kVertexMode || m_dwMode == kSelectMode)
            m_EditHeight.m_bNoSmoothing = false;
        return true;
    case Platform::VK_CONTROL:
        m_bCtrl = false;
        m_Undo.SetEnabled(false);
        m_EditHeight.m_bAdditive = false;
        m_ToolObjects.SetSnap(false);
        return false;
    case Platform::VK_MENU:
        m_bAlt = false;
        return false;
    default:
        return false;
    }
}

// Sets the camera from the text properties. Latitude becomes the vertical angle and longitude the
// horizontal one; without kernel, property manager or camera nothing changes.
void CMaptool::ReadCameraProperties()
{
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    C3DCamera* camera = Camera();
    if (kernel == nullptr || kernel->GetPropertyManager() == nullptr || camera == nullptr)
        return;
    IPropertyManager& properties = *kernel->GetPropertyManager();
    camera->SetDistance(Util::ToFloat(properties.GetValue("camera_distance")));
    camera->SetVerticalAngle(Util::ToFloat(properties.GetValue("camera_latitude")));
    camera->SetHorizontalAngle(Util::ToFloat(properties.GetValue("camera_longitude")));
}

// Decides whether the highlighted cells survive a menu command. It acts only in the select, stamp
// and highlight modes, each with its own list of commands that keep the cells. In select mode, for
// instance, command 18 keeps the cells it is about to flatten, while 19 clears them.
void CMaptool::KeepHighlight(std::int32_t command)
{
    const auto any = [command](std::initializer_list<std::int32_t> commands) {
        for (const std::int32_t kept : commands) {
            if (kept == command)
                return true;
        }
        return false;
    };
    bool keep = false;
    switch (m_dwMode) {
    case kSelectMode:
        keep = any({17, 18, 33, 34, 35, 37, 41, 43, 44, 45});
        break;
    case kStampMode:
        keep = command == 31;
        break;
    case kHighlightMode:
        keep = any({15, 16, 33, 34, 35, 37, 41, 43, 44, 45});
        break;
    default:
        return;
    }
    if (!keep)
        m_Highlight.Clear();
}

void CMaptool::OnMenuCommand(std::int32_t command)
{
    // Must come before the mode changes below, because it judges the command by the mode being
    // left.
    KeepHighlight(command);
    constexpr float kRight = std::numbers::pi_v<float> / 2.0f;
    C3DCamera* camera = Camera();
    switch (command) {
    case 1:
        LoadScript();
        break;
    case 5:
        SaveAll();
        break;
    case 8:
        m_ToolPlayer.Remove();
        break;
    case 17:
        m_Undo.SetKind(17);
        m_EditHeight.Noise();
        break;
    case 18:
        m_Undo.SetKind(18);
        m_EditHeight.FlattenSelection();
        break;
    case 32:
    case 40:
        PostMessageToKernel(new CMapWaterVisibilityMsg(command == 32 ? 1 : 0));
        break;
    case 33:
    case 41:
        // The view commands come in pairs, one number to show and one to hide, so comparing with
        // the showing number gives the new state.
        m_ToolObjects.m_bVisible = command == 33;
        m_ToolObjects.Execute(CToolObjectContainer::kShow);
        break;
    case 34:
    case 44:
        m_bObjectsVisible = command == 34;
        PostMessageToKernel(new CDollGroupVisibleMsg(m_bObjectsVisible ? 1 : 0));
        break;
    case 35:
    case 45:
        m_bGeometryVisible = command == 35;
        PostMessageToKernel(new CMapGeometryVisibilityMsg(m_bGeometryVisible ? 1 : 0));
        break;
    case 36:
    case 46:
        if (m_pAttribute != nullptr)
            m_pAttribute->SetVisible(command == 36);
        break;
    case 37:
    case 43:
        m_bGridVisible = command == 37;
        PostGrid();
        break;
    case 42:
        m_Highlight.Clear();
        break;
    case 47:
        if (MayExit())
            PostMessageToKernel(new Model::Message::State::ExitProgram());
        break;
    case 48:
        if (camera != nullptr) {
            // The limits take radians and SetVerticalAngle takes degrees: kRight and 90 are the
            // same angle. The range is only 0.001 wide, which holds the camera looking straight
            // down.
            camera->SetNearLimit(1.0f, kRight - 0.001f, kRight);
            camera->SetFarLimit(1000.0f, kRight - 0.001f, kRight);
            camera->SetVerticalAngle(90.0f);
            camera->SetHorizontalAngle(0.0f);
        }
        break;
    case 49:
        if (camera != nullptr) {
            // Back to a free view: a tenth to nine tenths of a right angle is 9 to 81 degrees.
            camera->SetNearLimit(1.0f, kRight * 0.1f, kRight * 0.9f);
            camera->SetFarLimit(100.0f, kRight * 0.1f, kRight * 0.9f);
        }
        break;
    default:
        break;
    }
    // 17 and 18 are left out because they edit the selection at once and keep the current mode.
    // Command 8 is in the range, so it removes the player above and also selects the pan mode.
    if ((command >= 6 && command <= 16) || (command >= 19 && command <= 31) || command == 38)
        m_dwMode = static_cast<std::uint32_t>(command);
    // The editing commands remove the walking player. Zoom (6), turn (7) and walk (38) lie outside
    // this range and leave it in place.
    if (command >= 9 && command <= 31)
        m_ToolPlayer.Remove();
}

// Takes over a value typed into the tool windows. Where a range is checked, a value outside it is
// dropped without a message and the old one stays.
void CMaptool::OnEditControl(std::int32_t kind, const std::string& text)
{
    switch (kind) {
    case kColorBrush:
        ReadInt(text, 0, 10, m_EditColor.m_nBrushSize);
        break;
    case kColorBlend:
        ReadInt(text, 0, 100, m_EditColor.m_nBlend);
        break;
    case kStrength:
        m_EditHeight.m_fStrength = Util::ToFloat(text);
        break;
    case kFalloff:
        m_EditHeight.m_nFalloff = Util::ToInt(text);
        break;
    case kInnerRadius:
        m_EditHeight.m_nInnerRadius = Util::ToInt(text);
        // One control sets both the inner radius of the height brush and the size of the tile
        // brush, so the two change together.
        m_EditTile.m_nBrushSize = m_EditHeight.m_nInnerRadius;
        break;
    case kHighlightBrush:
        m_nHighlightBrush = Util::ToInt(text);
        break;
    case kWaterBrush:
        ReadInt(text, 0, 10, m_EditWater.m_nBrushSize);
        break;
    case kWaterHeight: {
        const float height = Util::ToFloat(text);
        // Both bounds are allowed, and NaN fails the comparison, so the old water height then
        // stays.
        if (height >= -100.0f && height <= 100.0f)
            m_EditWater.m_fHeight = height;
        break;
    }
    case kKeepOutBrush:
        if (m_pAttribute != nullptr)
            m_pAttribute->SetBrushSize(Util::ToInt(text));
        break;
    default:
        break;
    }
}
