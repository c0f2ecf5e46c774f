/*
 * Moves a thumb along its track, from drag messages or direct calls. A drag step adds the cursor's
 * movement to the draw point, clamps it and, for the vertical types, stores the ratio before
 * raising the event, so a handler can read it. SetRange has to precede SetScrollPosition, which
 * does nothing while the range is 0.
 */
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/paneldrag.h"

#include <algorithm>

#include "module/dollstage/message/mousemsg.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/controlkit.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/scrollbar.h"
#include "module/system/message/message.h"

bool CUIPanelDrag::OnOwnMessage(Framework::System::IMessage* message)
{
    if (!IsEnabled())
        return false;
    const CDragNDropMsg* drag = UIControl::DragAt(message, GetId());
    if (drag == nullptr)
        return false;
    if (drag->m_dwDropped != 0 || drag->m_Press.button != PressRecord::kLeft) {
        RaiseEvent(kEnded, 0);
        return false;
    }
    // The step from the previous cursor to the current one.
    const std::int32_t dx = drag->m_Mouse.x - drag->m_Mouse.previousX;
    const std::int32_t dy = drag->m_Mouse.y - drag->m_Mouse.previousY;
    const Point point = GetDrawPoint();
    switch (m_nMoveType) {
    case kVertical:
    case kVerticalKeepX: {
        // With a track end of 115, a thumb at 110 dragged by 20 stops at 115 and has ratio 1.
        const std::int32_t y = ClampToTrack(point.second + dy);
        SetDrawPoint({m_nMoveType == kVertical ? 0 : point.first, y});
        m_fRatio = RatioAt(y);
        RaiseEvent(kDragged, 0);
        break;
    }
    case kHorizontal: {
        // The maximum is applied last, so a negative limit gives x 0.
        const std::int32_t x = std::max(0, std::min(point.first + dx, m_nHorizontalLimit));
        SetDrawPoint({x, point.second});
        RaiseEvent(kDragged, x);
        break;
    }
    default:
        return false;
    }
    return true;
}

std::int32_t CUIPanelDrag::ClampToTrack(std::int32_t y) const
{
    // std::clamp needs its upper bound to be no lower than its lower one, hence the raised track
    // end.
    return std::clamp(y, kTrackStart, std::max(m_nTrackEnd, kTrackStart));
}

float CUIPanelDrag::RatioAt(std::int32_t y) const
{
    if (m_nTrackEnd <= kTrackStart)
        return 0.0f;
    return static_cast<float>(y - kTrackStart) / static_cast<float>(m_nTrackEnd - kTrackStart);
}

void CUIPanelDrag::SetRange(const CUIPageState& page, std::int32_t thumbHeight)
{
    // 30 lines with 10 to a page, each 20 high, and a thumb of 40 give range 20 and track end 150.
    m_nRange = page.lineCount - page.pageLines;
    m_nThumbHeight = thumbHeight;
    m_nTrackEnd = page.pageLines * page.lineHeight - thumbHeight - 10;
}

void CUIPanelDrag::ResetPosition()
{
    m_fRatio = 0.0f;
    SetDrawPoint({0, kTrackStart});
}

void CUIPanelDrag::SetScrollPosition(std::int32_t index)
{
    if (m_nRange == 0)
        return;
    // Index 5 of range 20 with track end 150 gives 0.25 x 135 + 15, cut to y 48.
    const double share = static_cast<double>(index) / m_nRange;
    SetDrawPoint({0, static_cast<std::int32_t>(share * (m_nTrackEnd - kTrackStart) + kTrackStart)});
}

float CUIPanelDrag::MoveBy(std::int32_t dy)
{
    const Point point = GetDrawPoint();
    const std::int32_t y = ClampToTrack(point.second + dy);
    SetDrawPoint({point.first, y});
    // The ratio is returned but not stored, so GetRatio still answers the last dragged or reset
    // value.
    return RatioAt(y);
}
