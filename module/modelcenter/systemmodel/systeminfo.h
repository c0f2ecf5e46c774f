#pragma once
// The system information panel: the kernel's system-information entries (frame rate, server time,
// the environment's time, the camera and every other named value a component publishes) as a text
// panel in the lower left corner of the screen, hidden until the console word
// "systeminformationvisible" shows it. While shown it is rebuilt on every tick.

#include <cstdint>
#include <string>

#include "module/modelcenter/systemmodel/isystemmodel.h"

class CSystemInfoModel final : public ISystemModel {
public:
    // The model's id, also the id of its paper.
    static constexpr std::int32_t kId = 4;
    static constexpr const char* kWord = "systeminformationvisible";
    static constexpr std::int32_t kLineHeight = 16;
    static constexpr std::int32_t kWidth = 640;
    static constexpr std::int32_t kLayer = 0x70000001;
    // Black at alpha 160.
    static constexpr std::uint32_t kBackColor = 0xA0000000;
    static constexpr std::int32_t kFont = 4;
    static constexpr std::uint32_t kTextColor = 0xFFFFFFFF;

    // Hidden.
    CSystemInfoModel() = default;
    // Unregisters the console word when Init registered it.
    ~CSystemInfoModel() override;
    CSystemInfoModel(const CSystemInfoModel&) = delete;
    CSystemInfoModel& operator=(const CSystemInfoModel&) = delete;

    std::int32_t GetId() const override { return kId; }
    // Run once after construction: makes the paper at the bottom edge of the screen (the property
    // "display_height"), colours it, refreshes and registers the console word (one argument).
    void Init();
    // The tick refreshes (not taken); the console word sets the visibility (taken).
    bool OnMessage(Framework::System::IMessage* message) override;
    // Shown unless the argument is exactly "0"; the paper is told.
    void SetVisible(const std::string& argument);
    // While shown: the panel's text ("SystemInfomation", a rule, then "key : value" per entry in
    // key order), placed 16 pixels a line and grown upward from the bottom edge, 640 wide.
    void Refresh();

    bool IsVisible() const { return m_bVisible; }

private:
    bool m_bVisible = false;
    bool m_bRegistered = false;
};
