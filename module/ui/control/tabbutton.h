#pragma once
// The tab button: a pair of child buttons, named with its own name followed by "_tab1" and
// "_tab2", of which one is checked; a click of either is reported as the tab's own click with the
// tab's index.

#include <cstdint>
#include <string>

#include "module/ui/control.h"
#include "module/ui/control/basic.h"
#include "module/ui/records.h"

namespace Framework::UI::Control {

class TabButton final : public PictureControl {
public:
    // The suffixes of the two child buttons' names.
    static constexpr const char* kFirstSuffix = "_tab1";
    static constexpr const char* kSecondSuffix = "_tab2";

    TabButton() = default;

    // Takes no message.
    bool OnMessage(Framework::System::IMessage* message) override;
    // With a back end: keeps the title and draws it.
    void SetTitle(const TitleInfo& title) override;
    // A click (subtype 1) of a button named own name + "_tab1" raises (1, 0), of "_tab2" (1, 1);
    // true for those two, false for anything else.
    bool OnChildEvent(std::int32_t type, const std::string& name, std::int32_t subtype,
                      std::int32_t parameter) override;
    std::int32_t GetType() const override { return kTabButton; }
    // Takes the tab block's type and picture map; the picture of state 8 becomes the current one
    // (without one only the colour goes to 0); pushes the state.
    void ApplyProperty(const ControlProperty& property) override;

    // 0 shows tab state 8 (the first tab), 1 tab state 9 (the second); anything else nothing.
    void SelectTab(std::uint8_t index);
    // Shows the map's picture of the state, when it has one, and checks the first child button
    // for state 8 and the second for state 9, unchecking the other.
    void ShowTab(std::int32_t state);

private:

    bool m_bType = true; // kept, not read
    ImageStateMap m_Images;
    TitleInfo m_Title;
};

} // namespace Framework::UI::Control
