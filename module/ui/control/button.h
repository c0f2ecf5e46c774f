#pragma once
// The button: shows a picture and a title per image state (normal, over, down, disabled, checked),
// turns mouse messages addressed to its composite into button events, plays its click sound at a
// left press and, of the repeat type, repeats the press while held.

#include <cstdint>

#include "module/ui/control.h"
#include "module/ui/control/basic.h"
#include "module/ui/records.h"

namespace Framework::UI::Control {

// The looks of a button by image state, shared by the button and the emotion button: the button
// block, the current title and the state shown.
struct ButtonLooks {
    ButtonProperty property;
    TitleInfo title;
    std::int32_t state = kImageNone;

    // Takes the block: the picture of state 0 goes to image (without one only the colour goes to
    // 0) and the title of state 0 becomes the current one.
    void Take(const ButtonProperty& block, ImageInfo& image);
    // Offers every picture of the block to the back end's ReleaseImage.
    void Release(IDraw* draw) const;
    // Shows the state when it differs from the current one: its picture into image, then push(),
    // when the block has one; the current title with the state's font and colour (and the block's
    // multiline flag) through setTitle when the block has a title of the state.
    template <typename Push, typename SetTitle>
    void Show(std::int32_t shown, ImageInfo& image, Push push, SetTitle setTitle)
    {
        if (shown == state)
            return;
        const auto picture = property.images.find(shown);
        if (picture != property.images.end()) {
            image = picture->second;
            push();
        }
        const auto text = property.titles.find(shown);
        if (text != property.titles.end()) {
            TitleInfo drawn = title;
            drawn.font = text->second.font;
            drawn.color = text->second.color;
            drawn.multiline = property.multiline;
            setTitle(drawn);
        }
        state = shown;
    }
};

class Button final : public PictureControl {
public:
    // The behaviours of the button block's type.
    static constexpr std::uint8_t kPlain = 0;
    static constexpr std::uint8_t kRepeat = 1; // the press repeats every 200 ms while held
    static constexpr std::uint8_t kInert = 2;  // no press, hover or sound; a release inside clicks
    // The milliseconds between two repeated presses.
    static constexpr std::uint32_t kRepeatInterval = 200;

    Button() = default;
    // Closes the button when it is created.
    ~Button() override;

    // Nothing without a composite or while disabled. Takes the mouse events addressed to its
    // composite of a left press, a right press and the cursor entering and leaving it; takes every
    // drop addressed to it (a left drop clicks when it lies inside); follows the tick for the
    // repeat and does not take it (unless the repeat's handler destroyed the button: then no walk
    // may go on).
    bool OnMessage(Framework::System::IMessage* message) override;
    // Keeps and draws the title, only when it has a text and a back end; the state is not pushed.
    void SetTitle(const TitleInfo& title) override;
    std::int32_t GetType() const override { return kButton; }
    // Offers every image of its map to the back end's ReleaseImage, then closes as every control.
    bool Close() override;
    // Takes the button block: both maps, tooltip, type, multiline and sound; the picture and title
    // of state 0 become the current ones (without a picture of state 0 only the colour goes to 0);
    // pushes the state.
    void ApplyProperty(const ControlProperty& property) override;
    // Sets the enabled flag and shows state 0 (enabled) or 3 (disabled).
    void SetEnable(bool enable) override;

    // Shows the picture and pushes the state.
    void SetImage(const ImageInfo& image);
    // The button block as the button keeps it.
    const ButtonProperty& GetProperty() const { return m_Looks.property; }
    // The current title.
    const TitleInfo& GetTitle() const { return m_Looks.title; }
    // The button's tooltip.
    void SetTooltip(const std::string& text) { m_strTooltip = text; }
    // Checks or unchecks the button: shows state 4 or 0. A checked button ignores presses and the
    // cursor but still clicks at a release inside it.
    void SetCheck(bool check);
    bool IsChecked() const { return m_bChecked; }
    // True from a press on the button until it is released or the cursor leaves it.
    bool IsPressed() const { return m_bPressed; }
    // Shows the state when it differs from the current one: its picture when the map has one, and
    // its title's font and colour (with the button's multiline flag) when the title map has one.
    void ShowImageState(std::int32_t state);
    // The state shown now.
    std::int32_t GetImageState() const { return m_Looks.state; }

private:
    void OnPress();
    void OnRightPress(std::int32_t position);
    void OnEnter(std::int32_t position);
    void OnLeave();
    void OnRelease(std::int32_t x, std::int32_t y);
    // False when the repeat's handler destroyed the button.
    bool OnTick(std::uint32_t now);
    // Press, enter and leave are ignored while checked and by the inert type.
    bool IgnoresPointer() const { return m_bChecked || m_Looks.property.type == kInert; }

    bool m_bPressed = false;
    bool m_bHovered = false;
    bool m_bChecked = false;
    ButtonLooks m_Looks;
    std::uint32_t m_dwLastRepeat = 0; // game milliseconds
};

} // namespace Framework::UI::Control
