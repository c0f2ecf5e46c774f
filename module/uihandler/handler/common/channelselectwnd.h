#pragma once
// The channel selection window (id 19): one button and one bar per channel of the player's server
// group, 20 at most; a click posts the channel for the character selection scene.

#include <cstdint>
#include <string>

#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::Common {

class ChannelSelectWnd final : public Base {
public:
    static constexpr std::int32_t kId = 19;
    static constexpr std::int32_t kChannels = 20;

    // Builds "UI/Game2/ui_channelselectwnd.txt" and fills the channel buttons: for each index
    // with a button "btn_channel_N", the channel {the login record's group number, N} of the
    // channel list shows its name (escaped for markup, centred) on the button and its bar
    // "process_channel_N"; a channel whose name is a property key of the value "1" gets text
    // (30, 26) after its name and is disabled; without a channel the button and the bar are hidden.
    ChannelSelectWnd();
    // A click on "btn_channel_N" (N 0 to 19) posts CSelectChannelMsg (0, N) and checks button N
    // alone; taken. Nothing else is.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;

private:
    void FillChannels();
};

} // namespace Framework::UIHandler::Handler::Common
