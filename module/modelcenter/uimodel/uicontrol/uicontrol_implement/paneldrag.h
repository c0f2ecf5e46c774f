#pragma once
// The drag panel: a panel that moves inside a track while dragged, vertically or horizontally, and
// reports where it is. It is the scroll bar's thumb and the slide bar's knob.

#include <cstdint>
#include <string>

#include "module/modelcenter/uimodel/uicontrol/uicontrol.h"

struct CUIPageState;

class CUIPanelDrag final : public CUIControl {
public:
    // Move types.
    static constexpr std::int32_t kVertical = 5;
    static constexpr std::int32_t kHorizontal = 7;
    static constexpr std::int32_t kVerticalKeepX = 31;
    // Where a vertical track starts.
    static constexpr std::int32_t kTrackStart = 15;
    // Events raised.
    static constexpr std::int32_t kEnded = 1;
    static constexpr std::int32_t kDragged = 2;

    CUIPanelDrag(std::int32_t ownerWindowId, const std::string& name) : CUIControl(ownerWindowId, name, CK_PANEL_DRAG) {}
    // While enabled, a drag of a press that began on it: released or not the left button raises 1
    // (not taken); otherwise the panel follows the cursor's step along its move type inside the
    // track and raises 2 (with x for the horizontal type, else 0), taken. Other move types take
    // nothing.
    bool OnOwnMessage(Framework::System::IMessage* message) override;

    // Where a vertical thumb lies in its track, 0 to 1; 0 when the track has no span.
    float GetRatio() const { return m_fRatio; }
    void SetMoveType(std::int32_t type) { m_nMoveType = type; }
    std::int32_t GetMoveType() const { return m_nMoveType; }
    void SetAnchor(std::int32_t value) { m_nAnchor = value; }
    // Track end = value - anchor.
    void SetTrackEndFrom(std::int32_t value) { m_nTrackEnd = value - m_nAnchor; }
    std::int32_t GetTrackEnd() const { return m_nTrackEnd; }
    // The horizontal type's right limit.
    void SetHorizontalLimit(std::int32_t limit) { m_nHorizontalLimit = limit; }
    // Range = lines - page lines; track end = page lines x line height - thumb height - 10.
    void SetRange(const CUIPageState& page, std::int32_t thumbHeight);
    std::int32_t GetRange() const { return m_nRange; }
    // Ratio 0 at the track start (0, 15).
    void ResetPosition();
    // The thumb at the share index / range of the track; nothing moves with a range of 0.
    void SetScrollPosition(std::int32_t index);
    // Moves the thumb by dy inside the track; answers the new ratio (0 for a track without span).
    float MoveBy(std::int32_t dy);

private:
    // The vertical y of a wanted y: inside the track start and its end (an end of 14 or less
    // reads 15).
    std::int32_t ClampToTrack(std::int32_t y) const;
    float RatioAt(std::int32_t y) const;

    std::int32_t m_nThumbHeight = 0;
    std::int32_t m_nTrackEnd = 0;
    std::int32_t m_nRange = 0;
    std::int32_t m_nAnchor = 0;
    float m_fRatio = 0.0f;
    std::int32_t m_nMoveType = 0;
    std::int32_t m_nHorizontalLimit = 0;
};
