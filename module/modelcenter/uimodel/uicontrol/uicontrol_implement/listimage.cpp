/*
 * Scrolls the control's children through a band with two buttons and a drag bar. Script lines make
 * these three parts. A button's event only sets the direction, and the steps come from the time
 * message while the button is held, whereas a drag of the bar moves the children at once. Both
 * ways end in ApplyPosition, which places each child from its script point and has Cut trim what
 * lies outside the band.
 */
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/listimage.h"

#include <algorithm>
#include <cmath>

#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/papermsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/controlparts.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/paneldrag.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"

namespace {

// The up and down words serve both as the part's word in the script and as the suffix of the
// child's name; the drag bar is "panel" in the script but has this other suffix in its name.
constexpr const char* kListImageUp = "up";
constexpr const char* kListImageDown = "down";
constexpr const char* kListImageDrag = "paneldrag";
// "lstige_image" part flags file x y w h px py.
constexpr std::size_t kListImagePartTokens = 10;
constexpr std::int32_t kListImageHeld = 2;
// The drag bar's anchor lies this far below the bar's height.
constexpr std::int32_t kListImageAnchorGap = 16;

} // namespace

CUIControl* CUIListImage::Part(const char* suffix) const { return FindChildByName(GetName() + suffix); }

bool CUIListImage::IsPart(const CUIControl* child) const
{
    // ApplyPosition uses this to keep the buttons and the bar in place while the other children
    // scroll.
    const std::string& name = child->GetName();
    return name == GetName() + kListImageUp || name == GetName() + kListImageDown || name == GetName() + kListImageDrag;
}

void CUIListImage::MakePart(const std::vector<std::string>& tokens)
{
    if (tokens.size() < kListImagePartTokens) {
        Util::FormatDebug("Tool list image line short of its part: %s", GetName().c_str());
        return;
    }
    const std::string& part = tokens[1];
    const bool drag = part == "panel";
    // An unknown part word is passed over without a message.
    if (!drag && part != kListImageUp && part != kListImageDown)
        return;
    const std::int32_t kind = drag ? CK_PANEL_DRAG : CK_BUTTON;
    CUIControl* made = CreateChildControl(kind, GetName() + (drag ? kListImageDrag : part.c_str()));
    // The kind check comes before the cast to CUIPanelDrag below; a control of the wrong kind has
    // no parent yet and is deleted here.
    if (made == nullptr || made->GetKind() != kind) {
        delete made;
        Util::FormatDebug("Tool list image part not made: %s %s", GetName().c_str(), part.c_str());
        return;
    }
    CUICtrlImageInfo image = ToolLayout::ImageArguments(tokens, 3);
    // An 'o' sets the flag of its state, and any other or absent character clears it: "oxo" gives
    // 1, 0, 1 and then zeros.
    for (std::size_t k = 0; k < image.stateFlags.size(); ++k)
        image.stateFlags[k] = k < tokens[2].size() && tokens[2][k] == 'o' ? 1 : 0;
    if (drag) {
        auto* bar = static_cast<CUIPanelDrag*>(made);
        // A bar image 20 high gets its anchor at 36. The track's end comes from the list's height,
        // so the list must have its size before this line is read.
        bar->SetAnchor(Saturate32(std::int64_t{image.height} + kListImageAnchorGap));
        bar->SetTrackEndFrom(GetDrawSize().second);
        bar->SetMoveType(CUIPanelDrag::kVerticalKeepX);
    }
    made->SetImage(image);
    made->SetDrawPoint({ScriptNumber(tokens, 8), ScriptNumber(tokens, 9)});
    made->SetDrawSize({image.width, image.height});
    made->SetLayerDelta(GetLayerDelta());
    made->SetEnabled(true);
    made->SetVisible(true);
    made->Apply();
    AddChild(made);
}

void CUIListImage::ParseScriptLine(const std::vector<std::string>& tokens)
{
    if (!tokens.empty() && tokens[0] == "lstige_image") {
        // Unlike other keys, this one does not go on to the base.
        MakePart(tokens);
        return;
    }
    CUIControl::ParseScriptLine(tokens);
}

bool CUIListImage::OnChildEvent(const ControlEvent& event)
{
    if (event.kind == CK_BUTTON && event.argument1 == 0) {
        if (event.name == GetName() + kListImageUp) {
            // Only the direction is kept here; OnOwnMessage does the moving, so a button whose
            // state is never seen as held on a tick moves nothing.
            m_nStep = -kStep;
            return true;
        }
        if (event.name == GetName() + kListImageDown) {
            m_nStep = kStep;
            return true;
        }
    }
    if (event.kind == CK_PANEL_DRAG && event.argument1 == CUIPanelDrag::kDragged && event.name == GetName() + kListImageDrag) {
        if (CUIControl* bar = Part(kListImageDrag); bar != nullptr && bar->GetKind() == CK_PANEL_DRAG) {
            // The ratio is read from the bar itself, since the event only says that it was
            // dragged.
            m_fPosition = static_cast<CUIPanelDrag*>(bar)->GetRatio();
            ApplyPosition(m_fPosition);
            m_bDragging = true;
            return true;
        }
    }
    return CUIControl::OnChildEvent(event);
}

bool CUIListImage::OnOwnMessage(Framework::System::IMessage* message)
{
    // Each path returns false, so the time message is never taken here.
    if (message->GetType() != CTimeMsg::kType || !IsShown() || !IsFocused() || !IsEnabled())
        return false;
    CUIControl* up = Part(kListImageUp);
    CUIControl* down = Part(kListImageDown);
    CUIControl* bar = Part(kListImageDrag);
    // Without all three parts the held buttons do nothing.
    if (up == nullptr || down == nullptr || bar == nullptr || bar->GetKind() != CK_PANEL_DRAG)
        return false;
    const bool upHeld = up->GetImageInfo().state == kListImageHeld;
    const bool downHeld = down->GetImageInfo().state == kListImageHeld;
    if (upHeld || downHeld) {
        // Wrap-safe: the sum is kept in 64 bits.
        const std::uint64_t sum = std::uint64_t{m_dwStepTimer} + static_cast<const CTimeMsg*>(message)->m_dwElapsed;
        // At most one step is made per message, and the time beyond the step time is dropped. A
        // shorter sum is kept for the next message, also across a release of the button.
        if (sum > kStepTime) {
            m_dwStepTimer = 0;
            // The bar moves first and returns the new position, so the children follow it.
            m_fPosition = static_cast<CUIPanelDrag*>(bar)->MoveBy(m_nStep);
            ApplyPosition(m_fPosition);
        } else {
            m_dwStepTimer = static_cast<std::uint32_t>(sum);
        }
    }
    if (!upHeld)
        m_bDragging = false;
    if (!downHeld)
        m_bDragging = false;
    return false;
}

void CUIListImage::ApplyPosition(float position)
{
    const CUICtrlDrawInfo& own = GetDrawInfo();
    // The band is the control's own paper less a margin at the top and one at the bottom.
    const std::int32_t bandTop = Saturate32(std::int64_t{own.y} + kBandTop);
    const std::int32_t bandBottom = Saturate32(std::int64_t{own.y} + own.height - kBandBottom);
    // A position that is not finite counts as 0, which puts the children back at their script
    // points.
    const double shift = std::isfinite(position) ? static_cast<double>(position) * m_nScrollRange : 0.0;
    for (CUIControl* child : GetChildren()) {
        if (IsPart(child))
            continue;
        // Starting from the script point keeps repeated calls from adding up: script y 100,
        // position 0.5 and range 300 give 100 - 150 = -50.
        const double y = static_cast<double>(child->GetScriptPoint().second) - shift;
        // The clamp comes before the cast, because converting a double outside the integer's range
        // is undefined.
        child->SetDrawPoint({child->GetDrawPoint().first, Saturate32(static_cast<std::int64_t>(std::clamp(y, -2.0e9, 2.0e9)))});
        // Cut reads the child's paper position, so the move must come first.
        Cut(child, bandTop, bandBottom);
    }
}

void CUIListImage::Cut(CUIControl* child, std::int32_t bandTop, std::int32_t bandBottom)
{
    const CUICtrlDrawInfo& paper = child->GetDrawInfo();
    const std::int32_t height = std::max(child->GetDrawSize().second, 0);
    const std::int64_t top = paper.y;
    const std::int64_t bottom = top + height;
    std::int32_t cut = 0;
    bool atTop = false;
    if (top < bandTop) {
        // With the band's top at 100, a child at 90 and 30 high loses 10: it is drawn at 100, 20
        // high, from 10 further down its image. A child wholly above loses no more than its
        // height.
        cut = static_cast<std::int32_t>(std::min<std::int64_t>(bandTop - top, height));
        atTop = true;
    } else if (bottom > bandBottom) {
        // At the bottom only the height shrinks: with the band's end at 400, a child at 390 and 30
        // high loses 20 and keeps its top.
        cut = static_cast<std::int32_t>(std::min<std::int64_t>(bottom - bandBottom, height));
    }
    const CUICtrlImageInfo& image = child->GetImageInfo();
    // A button shows its current state's frame.
    const CUIControl::Point source = child->GetKind() == CK_BUTTON ? child->GetImageSource() : CUIControl::Point{image.left, image.top};
    auto* reset = new CPaperResetMsg(static_cast<std::uint32_t>(child->GetId()));
    reset->m_nX = paper.x;
    reset->m_nY = atTop ? Saturate32(top + cut) : paper.y;
    reset->m_nWidth = paper.width;
    reset->m_nHeight = height - cut;
    reset->m_strImage = image.texture;
    reset->m_nImageX = source.first;
    reset->m_nImageY = atTop ? Saturate32(std::int64_t{source.second} + cut) : source.second;
    reset->m_nImageWidth = image.width;
    reset->m_nImageHeight = Saturate32(std::int64_t{image.height} - cut);
    // The flag is 0 when nothing of the height is left, also for a child of height 0.
    reset->m_byFlag = cut != height ? 1 : 0;
    PostMessageToKernel(reset);
    // The child keeps the size of the cut and whether it moved its top edge.
    child->SetInset({0, cut});
    child->SetInsetMoves(atTop);
    // Grandchildren are measured by their own paper positions against the same band, so each gets
    // its own cut.
    for (CUIControl* grandchild : child->GetChildren())
        Cut(grandchild, bandTop, bandBottom);
}
