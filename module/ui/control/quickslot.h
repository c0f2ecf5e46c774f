#pragma once
// The game's small buttons over layout children: one slot of the skill quick bar, with its icon on
// the child "_skill", its frame on "_grd" and its cool-down effects on "_cool"; and the emotion
// window's button, which shares its tooltip with its child "_emoti".

#include <cstdint>
#include <string>

#include "module/ui/control.h"
#include "module/ui/control/basic.h"
#include "module/ui/control/button.h"
#include "module/ui/records.h"

namespace Framework::UI::Control {

class Panel;

// One slot of the skill quick bar. Its children are named with its own name followed by "_skill",
// "_cool" and "_grd" (Panels); a child that is missing or of another kind is skipped.
class QuickSlotCtrl final : public PictureControl {
public:
    // The frame states: the picture of state s is index 100 + s of the image "skill_line".
    enum FrameState : std::int32_t {
        kNormal = 0,
        kOver = 1,
        kPressed = 2,
        kToggled = 3,
        kToggledOver = 4,
        kToggledPressed = 5,
    };
    // The cool states: idle, ready effect shown, cool-down running.
    enum CoolState : std::uint8_t { kIdle = 0, kReady = 1, kCooling = 2 };

    QuickSlotCtrl() = default;
    ~QuickSlotCtrl() override;

    // Without a composite false. Mouse events addressed to it: left press and right press show the
    // pressed frame, a left release clicks (raises 1), enter raises 4 with 0 and leave 5. Drag
    // steps of a drag begun on it: a move raises 11; the drop of a left drag clicks, then raises 10
    // with 1 when released over another panel, else 0.
    bool OnMessage(Framework::System::IMessage* message) override;
    // Nothing.
    void SetTitle(const TitleInfo& title) override;
    // The slot's Panel children act as the slot: 1 pressed look, 2 right press, 3 click, 4 enter
    // with the child's parameter, 5 leave, 10 raises 10 with 0; true for every subtype of a Panel.
    bool OnChildEvent(std::int32_t type, const std::string& name, std::int32_t subtype,
                      std::int32_t parameter) override;
    std::int32_t GetType() const override { return kQuickSlotCtrl; }
    // Creates as every control; then the picture's colour becomes 0, the icon image the slot's own
    // image and the frame pictures are set.
    bool Create(const std::string& name, const DrawOptions& options) override;
    // Ignores the record and pushes the state.
    void ApplyProperty(const ControlProperty& property) override;

    // Shows the icon on "_skill" and makes it visible.
    void SetSkillIcon(const ImageInfo& icon);
    // Hides the icon, updates the frame and stops the cool-down effects.
    void ClearSkill();
    // The slot's tooltip and those of "_cool", "_grd" and "_skill".
    void SetTooltip(const std::string& text);
    // Switched on: frame state 3 and the ready effect; off: frame state 0 and the effects stop.
    // The frame follows at the next UpdateFrame.
    void SetToggle(bool toggled);
    // With an icon and not cooling: plays the cool-down on "_cool" from elapsed of total
    // milliseconds; cool state 2.
    void StartCoolTime(std::int32_t elapsed, std::int32_t total);
    // Only while cooling: flashes the icon, plays the ready effect when toggled; cool state 1.
    void EndCoolTime();
    // Unless ready already or without an icon: the ready effect on "_cool"; cool state 1.
    void PlayReadyEffect();
    // Unless idle: stops the effects of "_cool" and "_skill"; cool state 0.
    void StopCoolTime();
    // "_grd" is visible exactly while an icon is set and then shows the frame of the frame state.
    void UpdateFrame();

    bool HasIcon() const { return m_bIconSet; }
    bool IsToggled() const { return m_bToggled; }
    std::int32_t GetFrameState() const { return m_nFrameState; }
    std::uint8_t GetCoolState() const { return m_byCoolState; }
    const ImageInfo& GetIconImage() const { return m_IconImage; }

private:
    // The child of the suffix when it is a Panel; null otherwise.
    IComposite* Child(const char* suffix) const;
    Panel* ChildPanel(const char* suffix) const;
    void ShowFrame(std::int32_t plain, std::int32_t toggled);
    // The steps: false when a raise destroyed the slot.
    bool OnPressLook();
    bool OnRightPress();
    bool OnClick();
    bool OnEnter(std::int32_t parameter);
    bool OnLeave();

    bool m_bIconSet = false;
    bool m_bToggled = false;
    std::int32_t m_nFrameState = kNormal;
    ImageStateMap m_Frames;
    ImageInfo m_IconImage;
    std::uint8_t m_byCoolState = kIdle;
};

// A button of the emotion window: the button's looks without sound, repeat or tick; a left press
// raises 1 and a left release inside raises 1 again.
class EmotiButton final : public PictureControl {
public:
    // The type that ignores presses and hover.
    static constexpr std::uint8_t kInert = 2;

    EmotiButton() = default;
    ~EmotiButton() override;

    // Needs a composite and the enabled flag. Mouse events addressed to it: left press raises 1
    // and shows state 2, right press raises 2 and shows 2, enter raises 4 and shows 1, leave shows
    // 0; presses and hover do nothing of type 2. The drop of a left drag begun on it: inside its
    // rectangle raises 1 and shows 1, outside shows 0.
    bool OnMessage(Framework::System::IMessage* message) override;
    // Draws a title with a text without keeping it.
    void SetTitle(const TitleInfo& title) override;
    // Panel children act as the button: 1 press, 2 right press, 4 enter, 5 leave; other subtypes
    // are taken without effect; other types false.
    bool OnChildEvent(std::int32_t type, const std::string& name, std::int32_t subtype,
                      std::int32_t parameter) override;
    std::int32_t GetType() const override { return kEmotiButton; }
    // Offers every image of its map to the back end's ReleaseImage, then closes as every control.
    bool Close() override;
    // Takes the button block (not its tooltip); the picture and title of state 0 become current.
    void ApplyProperty(const ControlProperty& property) override;
    // Sets the enabled flag and shows state 0 (enabled) or 3 (disabled).
    void SetEnable(bool enable) override;

    // The button's tooltip, copied to its "_emoti" Panel (found once and remembered).
    void SetTooltip(const std::string& text);
    std::int32_t GetImageState() const { return m_Looks.state; }

private:
    void ShowImageState(std::int32_t state);
    bool IgnoresPointer() const { return m_Looks.property.type == kInert; }

    bool m_bPressed = false;
    bool m_bHovered = false;
    ButtonLooks m_Looks;
    IComposite* m_pEmoti = nullptr; // the "_emoti" child, found at the first SetTooltip
};

} // namespace Framework::UI::Control
