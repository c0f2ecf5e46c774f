/*
 * Turns button steps, drags and direct calls into a value and a bar position for two scroll
 * controls. VScroll needs InitChildren first, which measures the track, then ApplyProperty; Layout
 * derives the pixels per value and the bar height, and PlaceBar uses both to move the bar. Steps
 * and drags raise an event only when PlaceBar reports a move, while SetMax and SetPos stay silent.
 * SlideBar keeps a pixel position instead of a value and scales between the two on each read or
 * write.
 */
#include "module/ui/control/scroll.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "module/ui/control/basic.h"

namespace Framework::UI::Control {

namespace {

std::int32_t HeightOf(const Rect& rect) { return WrapSubtract(rect.bottom, rect.top); }

// Truncated toward zero; 0 for a value that is not a number, the nearest end for one out of range.
std::int32_t TruncateToInt(float value)
{
    if (std::isnan(value))
        return 0;
    // As a float this constant is 2147483648, so the test takes exactly the values too large for
    // the cast, whose result would be undefined.
    if (value >= 2147483647.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

} // namespace

// ---- VScroll ----

bool VScroll::OnMessage(Framework::System::IMessage* message)
{
    return m_pDraw != nullptr && m_pDraw->OnMessage(message);
}

void VScroll::SetTitle(const TitleInfo& title)
{
    if (m_pDraw != nullptr)
        m_pDraw->SetText(title);
}

IControl::IComposite* VScroll::Child(const char* suffix) const
{
    return m_pComposite != nullptr ? m_pComposite->FindByName(m_strName + suffix) : nullptr;
}

// An own height of 200 with two buttons of 15 gives a track that starts at 15 and is 170 long. A
// missing button counts as height 0, and a missing bar leaves m_nBarHeight as it was.
void VScroll::InitChildren()
{
    m_pUp = Child("_upbtn");
    m_pDown = Child("_downbtn");
    m_pBar = Child("_bar");
    const std::int32_t upHeight = m_pUp != nullptr ? HeightOf(m_pUp->GetDesc().rect) : 0;
    const std::int32_t downHeight = m_pDown != nullptr ? HeightOf(m_pDown->GetDesc().rect) : 0;
    m_nTrackTop = upHeight;
    if (m_pBar != nullptr)
        m_nBarHeight = HeightOf(m_pBar->GetDesc().rect);
    const std::int32_t ownHeight =
        m_pComposite != nullptr ? HeightOf(m_pComposite->GetState().rect) : HeightOf(m_State.rect);
    m_nTrackLength = WrapSubtract(WrapSubtract(ownHeight, downHeight), upHeight);
    if (m_pBar != nullptr) {
        ControlDesc desc = m_pBar->GetDesc();
        desc.visible = false;
        m_pBar->SetDesc(desc);
    }
}

void VScroll::ApplyProperty(const ControlProperty& property)
{
    // Marks no value as placed, so PlaceBar moves the bar even if it last stood at 0. Layout goes
    // first because PlaceBar uses its results.
    m_nPlaced = -1;
    m_nMax = property.vscroll.maxValue;
    m_nStep = property.vscroll.buttonTick;
    m_Image = property.image;
    m_nValue = 0;
    Layout();
    PlaceBar();
    Push();
}

void VScroll::Layout()
{
    const bool scrollable = m_nMax > 0;
    // Integer division: track 200, bar 20 and maximum 50 give 180 / 50 = 3 pixels per value. A
    // maximum above the free length gives 0.
    m_nPixelsPerValue = scrollable ? WrapSubtract(m_nTrackLength, m_nBarHeight) / m_nMax : 0;
    for (IComposite* button : {m_pUp, m_pDown}) {
        if (button == nullptr)
            continue;
        if (IControl* control = button->GetControl())
            control->SetEnable(scrollable);
        button->SetDesc(button->GetDesc());
    }
    m_nPlacedBarHeight = m_nBarHeight;
    if (m_pComposite == nullptr)
        return;
    if (!scrollable && m_bEnabled) {
        m_pComposite->SetEnable(false);
        m_bEnabled = false;
    } else if (scrollable && !m_bEnabled) {
        m_pComposite->SetEnable(true);
        m_bEnabled = true;
    }
}

bool VScroll::PlaceBar()
{
    if (m_nValue == m_nPlaced)
        return false;
    std::int64_t y = m_nTrackTop;
    // The maximum goes straight to the track's end, since the division's remainder would leave the
    // bar short: in the case of 3 pixels per value, value 50 would land at 150 instead of 180.
    if (m_nValue == m_nMax && m_nValue != 0)
        y = std::int64_t{m_nTrackTop} + m_nTrackLength - m_nPlacedBarHeight;
    else if (m_nValue != 0)
        y = std::int64_t{m_nTrackTop} + std::int64_t{m_nValue} * m_nPixelsPerValue;
    if (m_pBar != nullptr) {
        ControlDesc desc = m_pBar->GetDesc();
        desc.rect.top = static_cast<std::int32_t>(y);
        desc.rect.bottom = WrapAdd(desc.rect.top, m_nPlacedBarHeight);
        desc.visible = m_nMax != 0;
        m_pBar->SetDesc(desc);
    }
    m_nPlaced = m_nValue;
    return true;
}

void VScroll::StepUp()
{
    if (m_nValue <= 0)
        return;
    m_nValue = m_nValue < m_nStep ? 0 : m_nValue - m_nStep;
    if (PlaceBar())
        Raise(6, m_nValue);
}

void VScroll::StepDown()
{
    if (m_nValue >= m_nMax)
        return;
    // Added in 64 bits, so a large step cannot overflow before the maximum caps it.
    m_nValue = static_cast<std::int32_t>(std::min<std::int64_t>(m_nMax, std::int64_t{m_nValue} + m_nStep));
    if (PlaceBar())
        Raise(6, m_nValue);
}

void VScroll::SetMax(std::int32_t maximum)
{
    if (maximum == m_nMax)
        return;
    // The pixels per value change with the maximum, so even an unchanged value must be placed
    // again.
    m_nPlaced = -1;
    m_nMax = maximum;
    Layout();
    if (maximum == 0 || maximum < m_nValue)
        m_nValue = maximum;
    PlaceBar();
}

void VScroll::SetPos(std::int32_t value)
{
    m_nValue = value;
    PlaceBar();
}

bool VScroll::OnChildEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter)
{
    const bool stepping = type == kButton && (subtype == 0 || subtype == 1);
    if (stepping && name == m_strName + "_upbtn") {
        StepUp();
        return true;
    }
    if (stepping && name == m_strName + "_downbtn") {
        StepDown();
        return true;
    }
    if (type != kPanel || subtype != 7 || name != m_strName + "_bar")
        return false;
    const std::int32_t ownTop = m_pComposite != nullptr ? m_pComposite->GetState().rect.top : m_State.rect.top;
    const std::int32_t y = PositionY(parameter) - ownTop;
    // With 3 pixels per value, an offset of 5 below the track top gives 1.67 + 0.5, truncated to
    // 2. When m_nPixelsPerValue is 0, the first two cases cover every y, so the division by it is
    // not reached.
    if (y <= m_nTrackTop)
        m_nValue = 0;
    else if (std::int64_t{y} >= std::int64_t{m_nTrackTop} + std::int64_t{m_nMax} * m_nPixelsPerValue)
        m_nValue = m_nMax;
    else
        m_nValue = TruncateToInt(static_cast<float>(y - m_nTrackTop) / static_cast<float>(m_nPixelsPerValue) + 0.5f);
    if (PlaceBar())
        Raise(6, m_nValue);
    return true;
}

// ---- SlideBar ----

bool SlideBar::OnMessage(Framework::System::IMessage*) { return false; }

void SlideBar::SetTitle(const TitleInfo& title)
{
    if (m_pDraw != nullptr)
        m_pDraw->SetText(title);
}

void SlideBar::ApplyProperty(const ControlProperty& property)
{
    m_nMinimum = property.slideBar.minimum;
    m_nMaximum = property.slideBar.maximum;
    m_nMinimumPosition = property.slideBar.minimumPosition;
    m_nMaximumPosition = property.slideBar.maximumPosition;
    Push();
}

void SlideBar::MoveBar(std::int32_t position)
{
    if (position == m_nPosition)
        return;
    // While the bar is not found, each move searches again and leaves m_nPosition as it was.
    if (m_pBar == nullptr && m_pComposite != nullptr)
        m_pBar = m_pComposite->FindByName(m_strName + "_bar");
    if (m_pBar == nullptr)
        return;
    ControlDesc desc = m_pBar->GetDesc();
    const std::int32_t half = WrapSubtract(desc.rect.right, desc.rect.left) / 2;
    std::int32_t left = m_nMaximumPosition;
    // Below the maximum the bar is centred on the position: width 20 and position 50 give left 40.
    // At or past the maximum the left edge goes to the maximum itself.
    if (position < m_nMaximumPosition && desc.rect.left <= m_nMaximumPosition) {
        left = WrapSubtract(position, half);
        if (left <= 0)
            left = m_nMinimumPosition;
    }
    desc.rect.left = left;
    desc.rect.right = WrapAdd(left, WrapAdd(half, half));
    m_pBar->SetDesc(desc);
    m_nPosition = left;
}

bool SlideBar::OnChildEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter)
{
    if (type != kPanel || subtype != 7 || name != m_strName + "_bar")
        return false;
    const std::int32_t ownLeft = m_pComposite != nullptr ? m_pComposite->GetState().rect.left : m_State.rect.left;
    std::int32_t x = PositionX(parameter) - ownLeft;
    x = x <= m_nMinimumPosition ? m_nMinimumPosition : std::min(x, m_nMaximumPosition);
    MoveBar(x);
    // Raised for each drag, moved or not, and after MoveBar so that a handler reads the new
    // position.
    Raise(7, 0);
    return true;
}

// Position 50 in a span of 100 with a value range of 200 reads as 50 / 100 * 200 = 100. The
// differences are taken in 64 bits so that extreme limits cannot overflow.
float SlideBar::GetValueF() const
{
    const std::int64_t span = std::int64_t{m_nMaximumPosition} - m_nMinimumPosition;
    if (span == 0)
        return 0.0f;
    return static_cast<float>(m_nPosition) / static_cast<float>(span) *
           static_cast<float>(std::int64_t{m_nMaximum} - m_nMinimum);
}

std::int32_t SlideBar::GetValue() const { return TruncateToInt(GetValueF()); }

void SlideBar::SetValueF(float value)
{
    const std::int64_t range = std::int64_t{m_nMaximum} - m_nMinimum;
    // An empty range would make the scaling below divide by zero.
    if (range == 0) {
        MoveBar(0);
        return;
    }
    MoveBar(TruncateToInt(value / static_cast<float>(range) *
                          static_cast<float>(std::int64_t{m_nMaximumPosition} - m_nMinimumPosition)));
}

void SlideBar::SetValue(std::int32_t value) { SetValueF(static_cast<float>(value)); }

} // namespace Framework::UI::Control
