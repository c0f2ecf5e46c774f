#pragma once
// The tool progress bar: its own paper is the bar, as wide as the full width times the value's
// share of the range between the minimum and the maximum.

#include <cstdint>
#include <string>
#include <vector>

#include "module/modelcenter/uimodel/uicontrol/uicontrol.h"

class CUIProgressBar final : public CUIControl {
public:
    CUIProgressBar(std::int32_t ownerWindowId, const std::string& name) : CUIControl(ownerWindowId, name, CK_PROGRESSBAR) {}
    // Refresh.
    void Apply() override { Refresh(); }
    // "cprogress_draw x y width height", "cprogress_image texture left top width height" and
    // "cprogress_imagediv name count", each followed by Refresh; every line also goes to the base
    // keys.
    void ParseScriptLine(const std::vector<std::string>& tokens) override;
    // A console command of one of the three keys applies its arguments as the key does; nothing
    // is taken.
    bool OnOwnMessage(Framework::System::IMessage* message) override;

    // The bar at its draw point, full width x (value - minimum) / (maximum - minimum) wide (the
    // full width when the maximum is not above the minimum), with its image.
    void Refresh();
    // Stores the range, brings the value into it and refreshes.
    void SetRange(std::int32_t minimum, std::int32_t maximum);
    // The value brought into the range; no refresh.
    void SetValue(std::int32_t value);
    std::int32_t GetValue() const { return m_nValue; }

private:
    // Applies one of the bar's own keys; false for other lines.
    bool ApplyBarKey(const std::vector<std::string>& tokens);
    std::int32_t Clamped(std::int32_t value) const;

    std::int32_t m_nMinimum = 0;
    std::int32_t m_nMaximum = 100;
    std::int32_t m_nValue = 50;
    std::int32_t m_nBarX = 0;
    std::int32_t m_nBarY = 0;
    std::int32_t m_nFullWidth = 0;
    std::int32_t m_nHeight = 0;
    CUICtrlImageInfo m_BarImage;
};
