#pragma once
// The scroll controls: the vertical scroll bar of text boxes and lists, steered by its two arrow
// buttons and its dragged bar, and the horizontal slide bar of the option windows. Both are
// composites of child controls that the layout declares inside them; they react to the children's
// control events and report through their own composite.

#include <cstdint>
#include <string>

#include "module/ui/control.h"
#include "module/ui/control/basic.h"

namespace Framework::UI::Control {

// The vertical scroll bar: values run from 0 to the maximum. Its children are named with its own
// name followed by "_upbtn" and "_downbtn" (buttons) and "_bar" (a moveable panel). It raises
// subtype 6 with the new value when a button or a drag moved the bar.
class VScroll final : public PictureControl {
public:
    // Offered only to the back end.
    bool OnMessage(Framework::System::IMessage* message) override;
    // Passed to the back end.
    void SetTitle(const TitleInfo& title) override;
    // The arrow buttons' press (0) and click (1) step up or down; the bar's drag (7, the cursor's
    // screen y in the low 16 bits) sets the value from the cursor. True for those.
    bool OnChildEvent(std::int32_t type, const std::string& name, std::int32_t subtype,
                      std::int32_t parameter) override;
    std::int32_t GetType() const override { return kVScroll; }
    // The scroll block's maximum and step and the picture; the value starts at 0 with the bar laid
    // out and placed.
    void ApplyProperty(const ControlProperty& property) override;

    // Finds the three children, takes the track from their heights and hides the bar. Run after
    // the children were read and before ApplyProperty.
    void InitChildren();
    // A new maximum: the buttons and the scroll bar are enabled only above 0; a value above it
    // comes down to it. No event.
    void SetMax(std::int32_t maximum);
    // Sets the value and places the bar. No event.
    void SetPos(std::int32_t value);
    // One step toward 0 or the maximum; raises (6, value) when the bar moved. The event's handler
    // may destroy the window: the caller touches nothing of it after the step.
    void StepUp();
    void StepDown();
    std::int32_t GetPos() const { return m_nValue; }
    std::int32_t GetMax() const { return m_nMax; }

private:
    void Layout();
    // Places the bar for the value; false when the value was already placed.
    bool PlaceBar();
    IComposite* Child(const char* suffix) const;

    IComposite* m_pUp = nullptr;
    IComposite* m_pDown = nullptr;
    IComposite* m_pBar = nullptr;
    std::int32_t m_nMax = 0;
    std::int32_t m_nStep = 1;
    std::int32_t m_nTrackTop = 0;
    std::int32_t m_nValue = 0;
    std::int32_t m_nPlaced = -1; // the value the bar was last placed for; -1 none
    std::int32_t m_nBarHeight = 15;
    std::int32_t m_nTrackLength = 0;
    std::int32_t m_nPixelsPerValue = 0;
    std::int32_t m_nPlacedBarHeight = 15;
};

// The horizontal slide bar: its child named with its own name followed by "_bar" is dragged
// between two pixel positions, which map onto a value range. A drag raises subtype 7.
class SlideBar final : public PictureControl {
public:
    // Takes no message.
    bool OnMessage(Framework::System::IMessage* message) override;
    // Passed to the back end.
    void SetTitle(const TitleInfo& title) override;
    // The bar's drag (7, the cursor's screen x in the high 16 bits) moves the bar within the
    // pixel span and raises (7, 0); true for that.
    bool OnChildEvent(std::int32_t type, const std::string& name, std::int32_t subtype,
                      std::int32_t parameter) override;
    std::int32_t GetType() const override { return kSlideBar; }
    // The value range and the pixel span of the bar's left edge.
    void ApplyProperty(const ControlProperty& property) override;

    // The bar's position read as a value (the minimum not added); 0 for an empty pixel span.
    std::int32_t GetValue() const;
    float GetValueF() const;
    // Moves the bar to the value's position; to 0 for an empty value range.
    void SetValue(std::int32_t value);
    void SetValueF(float value);

private:
    void MoveBar(std::int32_t position);

    std::int32_t m_nMinimum = 0;
    std::int32_t m_nMaximum = 0;
    std::int32_t m_nMinimumPosition = 0;
    std::int32_t m_nMaximumPosition = 0;
    std::int32_t m_nPosition = 0; // the bar's left edge as last placed
    IComposite* m_pBar = nullptr; // found at the first move
};

} // namespace Framework::UI::Control
