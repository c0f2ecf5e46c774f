#pragma once
// The progress bar: a picture whose width is a percentage of its maximum width.

#include <cstdint>

#include "module/ui/control.h"
#include "module/ui/control/basic.h"
#include "module/ui/records.h"

namespace Framework::UI::Control {

class ProcessBar final : public PictureControl {
public:
    ProcessBar() = default;

    // Offered to the back end; taken only when the back end takes it.
    bool OnMessage(Framework::System::IMessage* message) override;
    // Draws the text straight through the back end (nothing is kept).
    void SetTitle(const TitleInfo& title) override;
    std::int32_t GetType() const override { return kProcessBar; }
    // Creates as every control and pushes the state at once.
    bool Create(const std::string& name, const DrawOptions& options) override;
    // Takes the maximum width and the property's own picture; pushes the state.
    void ApplyProperty(const ControlProperty& property) override;

    // Sets the composite's width to the percentage of the maximum width, no more than the maximum,
    // truncated toward zero; a negative or not-a-number percentage gives width 0.
    void SetPercent(float percent);
    // The maximum width.
    std::int32_t GetMaxSize() const { return m_nMaxWidth; }

private:

    std::int32_t m_nMaxWidth = 100;
};

} // namespace Framework::UI::Control
