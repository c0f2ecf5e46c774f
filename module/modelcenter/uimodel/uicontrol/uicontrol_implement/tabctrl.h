#pragma once
// The tab control: a row of tab buttons above a stack of tab panels, one panel shown at a time.
// It also offers a two-sided toggle ("left_check" and "right_check" with six frame panels) that
// shares its current value.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "module/modelcenter/uimodel/uicontrol/uicontrol.h"

class CUITabCtrl final : public CUIControl {
public:
    // The tab control's event: the tab selected, or the toggle side (0 left, 1 right).
    static constexpr std::int32_t kSelected = 0;

    // One tab's button; a left press raises 0 with its tab.
    class CTabButton final : public CUIControl {
    public:
        CTabButton(std::int32_t ownerWindowId, const std::string& name) : CUIControl(ownerWindowId, name, CK_TAB_BUTTON) {}
        // While enabled, a left press at its paper raises 0 with its tab and is taken.
        bool OnOwnMessage(Framework::System::IMessage* message) override;
        // The tab the button selects; -1 until set.
        void SetTab(std::int32_t tab) { m_nTab = tab; }
        std::int32_t GetTab() const { return m_nTab; }

    private:
        std::int32_t m_nTab = -1;
    };

    // A tab: its button's name and id and its panel's id.
    struct Tab {
        std::string buttonName;
        std::int32_t buttonId = -1;
        std::int32_t panelId = -1;
    };

    CUITabCtrl(std::int32_t ownerWindowId, const std::string& name) : CUIControl(ownerWindowId, name, CK_TABCTRL) {}
    // A tab button's press whose name matches its tab shows that tab's panel and raises 0 with
    // the tab; the toggle's panels switch its frames (a click raises 0 with the side); other
    // events go on.
    bool OnChildEvent(const ControlEvent& event) override;
    // Takes nothing.
    bool OnOwnMessage(Framework::System::IMessage*) override { return false; }
    // The "ctab_" keys and "create_tabcontrol", then the base keys.
    void ParseScriptLine(const std::vector<std::string>& tokens) override;

    // Adds a tab of the width drawn with the stored button image, the caption at (4, 4).
    void AddTab(std::int32_t width, const std::string& caption);
    // The image state of the named child, which must exist.
    void SetChildImageState(const std::string& name, std::int32_t state);

    const std::vector<Tab>& GetTabs() const { return m_Tabs; }
    std::int32_t GetCurrent() const { return m_nCurrent; }

private:
    // A child of the kind under the name, added; none when it cannot be made.
    CUIControl* AddPart(std::int32_t kind, const std::string& name);
    // The next generated child name: the control's name, the suffix and the counter in hex.
    std::string NextName(const char* suffix);
    // Adds a tab: its button with the image at the next x (caption drawn by the base's text or at
    // (4, 4)), its panel as large as the control; the next x grows by the width.
    void AddTabWith(std::int32_t width, const std::string& caption, const CUICtrlImageInfo& image, bool stored);
    void MakeFrames(const std::vector<std::string>& tokens);
    void MakeCheck(const char* name, const std::vector<std::string>& tokens);
    void CreateOnTab(const std::string& name, std::int32_t index);
    bool OnToggle(const ControlEvent& event);
    // Hides the six frames and shows the named one.
    void ShowFrame(const char* name);

    std::pair<std::int32_t, std::int32_t> m_ButtonSize{0, 0};
    CUICtrlImageInfo m_ButtonImage;
    std::int32_t m_nNextX = 0;
    std::int32_t m_nCurrent = 0;
    std::int32_t m_nNameCounter = 0;
    std::vector<Tab> m_Tabs;
};
