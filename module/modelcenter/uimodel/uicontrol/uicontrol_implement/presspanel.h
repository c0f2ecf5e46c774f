#pragma once
// The latching press panels and the cooling panel of the tool controls. A first press latches a
// press panel down; while latched its overlays "<name>PANELOVER" (the fifth frame of its image
// strip) and "<name>PANELCHECK" (the sixth) show hover and check; a second press releases it. The
// skill press releases at the end of any left drag that began on it, the button press only over
// itself. The cooling panel shows a cool-down's progress as one frame of a grid.

#include <cstdint>
#include <string>
#include <vector>

#include "module/modelcenter/uimodel/uicontrol/uicontrol.h"

namespace Framework::Article {
class ISkill;
}

class CDragNDropMsg;

class CUIPressPanel : public CUIControl {
public:
    // Press states (kept in the checked field, so a radio reset returns them to idle).
    static constexpr std::int32_t kIdle = 0;
    static constexpr std::int32_t kLatched = 1;
    static constexpr std::int32_t kReleasing = 4;
    // Frames of the overlays in the image strip.
    static constexpr std::int32_t kOverFrame = 4;
    static constexpr std::int32_t kCheckFrame = 5;

    // The events a kind raises (second argument 0).
    struct Events {
        std::int32_t press;
        std::int32_t enter;
        std::int32_t leave;
        std::int32_t release;
    };

    // Idle, image state 0, overlays hidden.
    void OnCreate() override;
    // Makes the two overlays from the panel's image; idle.
    void Apply() override;
    // While enabled: the mouse events at its paper are taken (left press, enter, leave); the drag
    // messages as the kind decides.
    bool OnOwnMessage(Framework::System::IMessage* message) override;
    // "control_buttonpress n", then the base keys.
    void ParseScriptLine(const std::vector<std::string>& tokens) override;

    std::int32_t GetPressState() const { return GetChecked(); }
    std::int32_t GetReleaseNumber() const { return m_nReleaseNumber; }
    const Events& GetEvents() const { return m_Events; }

protected:
    CUIPressPanel(std::int32_t ownerWindowId, const std::string& name, std::int32_t kind, const Events& events)
        : CUIControl(ownerWindowId, name, kind), m_Events(events)
    {
    }
    // Raises the release event; latched shows state 3, releasing shows 0 with the overlays hidden.
    void Release();
    // A drag step or its end, begun on this panel; true when taken.
    virtual bool OnOwnDrag(const CDragNDropMsg& drag) = 0;

private:
    void ShowOverlay(const std::string& suffix, bool visible);

    Events m_Events;
    std::int32_t m_nReleaseNumber = 0;
};

// Kind 34: press 1, enter 2, leave 6, release 3; releases at the end of any left drag begun on it.
class CUISkillPress final : public CUIPressPanel {
public:
    CUISkillPress(std::int32_t ownerWindowId, const std::string& name)
        : CUIPressPanel(ownerWindowId, name, CK_SKILLPRESS, Events{1, 2, 6, 3})
    {
    }

private:
    bool OnOwnDrag(const CDragNDropMsg& drag) override;
};

// Kind 30: press 3, enter 2, leave 6, release 1; a drag over another paper falls back to idle
// unless it shows state 3; a left drag dropped over itself releases (taken).
class CUIButtonPress final : public CUIPressPanel {
public:
    CUIButtonPress(std::int32_t ownerWindowId, const std::string& name)
        : CUIPressPanel(ownerWindowId, name, CK_BUTTONPRESS, Events{3, 2, 6, 1})
    {
    }

private:
    bool OnOwnDrag(const CDragNDropMsg& drag) override;
};

// Kind 33: frames of a cool-down laid out in rows; the panel shows the frame of the share of its
// skill's cool-down that has passed, as the skill use facade reports it.
class CUICoolingPanel final : public CUIControl {
public:
    CUICoolingPanel(std::int32_t ownerWindowId, const std::string& name) : CUIControl(ownerWindowId, name, CK_COOLINGPANEL) {}
    // "cs_coolinginfo frames perRow" (both numbers needed), then the base keys.
    void ParseScriptLine(const std::vector<std::string>& tokens) override;

    // Nothing without a key, a skill use facade, frames or rows; else reads the share f of the
    // key's cool-down from the facade and shows frame truncate(f x (frames - 1)) of the grid (f
    // kept within 0..1) through the paper's image.
    void ShowProgress();
    // The key is the skill whose cool-down the panel shows (not owned; null for none).
    void SetKey(const Framework::Article::ISkill* key) { m_pKey = key; }
    const Framework::Article::ISkill* GetKey() const { return m_pKey; }
    void ResetFrame()
    {
        m_dwRow = 0;
        m_dwColumn = 0;
    }
    std::uint32_t GetRow() const { return m_dwRow; }
    std::uint32_t GetColumn() const { return m_dwColumn; }
    std::uint32_t GetFrameCount() const { return m_dwFrames; }
    std::uint32_t GetFramesPerRow() const { return m_dwPerRow; }

private:
    std::uint32_t m_dwFrames = 0;
    std::uint32_t m_dwPerRow = 0;
    std::uint32_t m_dwRow = 0;
    std::uint32_t m_dwColumn = 0;
    const Framework::Article::ISkill* m_pKey = nullptr;
};
