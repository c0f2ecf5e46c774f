/*
 * Fills a fixed row of channel buttons once, while the window is built, and later turns a click on
 * one of them into a message. Button names tie the two halves together: the same name builder
 * finds the controls during the fill and recognises the clicked one afterwards. The class keeps no
 * state of its own; the choice is shown by the buttons' check marks and handed on in the message.
 */
#include "module/uihandler/handler/common/channelselectwnd.h"

#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/connect/iconnect.h"
#include "module/modelcenter/model2/actor/info/dress.h"
#include "module/modelcenter/scene/scenemsg.h"
#include "module/modelcenter/server/iserverlist.h"
#include "module/system/util/util.h"
#include "module/ui/control/button.h"
#include "module/uihandler/draw/provider.h"
#include "module/uihandler/handler/wndtools.h"
#include "platform/debug.h"

namespace Framework::UIHandler::Handler::Common {

namespace {

std::string ChannelButton(std::int32_t index) { return Util::Format("btn_channel_%d", index); }

// The channel index of a button name "btn_channel_N"; -1 for any other name.
std::int32_t ChannelOfButton(const std::string& name)
{
    // Compares whole names instead of parsing the number, so "btn_channel_07" and "btn_channel_20"
    // both give -1.
    for (std::int32_t index = 0; index < ChannelSelectWnd::kChannels; ++index) {
        if (name == ChannelButton(index))
            return index;
    }
    return -1;
}

} // namespace

// The base has to build the layout first, because FillChannels looks its controls up. This is the
// only fill, so the buttons keep what the channel list held at this moment.
ChannelSelectWnd::ChannelSelectWnd() : Base(kId, "UI/Game2/ui_channelselectwnd.txt") { FillChannels(); }

void ChannelSelectWnd::FillChannels()
{
    using Framework::Model::Server::IChannel;
    const std::uint8_t group =
        ::Model::IConnect::ms_pInstance != nullptr ? ::Model::IConnect::ms_pInstance->GetServerSelection().byListGroup : 255;
    for (std::int32_t index = 0; index < kChannels; ++index) {
        Framework::UI::IControl::IComposite* composite = FindComposite(*this, ChannelButton(index));
        auto* button =
            composite != nullptr ? dynamic_cast<Framework::UI::Control::Button*>(composite->GetControl()) : nullptr;
        // An index without a button is skipped whole, which leaves its bar as the layout made it.
        if (button == nullptr)
            continue;
        const std::string bar = Util::Format("process_channel_%d", index);
        const IChannel::Record* channel =
            IChannel::ms_pInstance != nullptr
                ? IChannel::ms_pInstance->Find({group, static_cast<std::uint8_t>(index)})
                : nullptr;
        if (channel == nullptr) {
            composite->SetVisible(false);
            ShowComposite(*this, bar, false);
            continue;
        }
        composite->SetVisible(true);
        const std::string name = channel->strName.c_str();
        Framework::UI::TitleInfo title = button->GetTitle();
        // Only the name is escaped; the centring tag in front must still work as markup.
        title.text = "<center>" + Framework::ModelCenter::Model2::Actor::Info::EscapeName(name);
        title.multiline = true;
        // The property is looked up by the raw name, not by the escaped title.
        if (PropertyValue(name) == "1") {
            title.text += GameText(0, 30, 26);
            composite->SetEnable(false);
        }
        button->SetTitle(title);
        ShowComposite(*this, bar, true);
    }
}

bool ChannelSelectWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    if (type != Framework::UI::IControl::kButton || subtype != 1)
        return false;
    const std::int32_t chosen = ChannelOfButton(name);
    if (chosen < 0 || GetWindow() == nullptr)
        return false;
    PostMessageToKernel(new CSelectChannelMsg(0, static_cast<std::uint32_t>(chosen)));
    for (std::int32_t index = 0; index < kChannels; ++index) {
        auto* button = FindControl<Framework::UI::Control::Button>(*this, ChannelButton(index));
        if (button == nullptr) {
            // A missing button does not end the loop, so an old check mark on a later button is
            // still cleared.
            Platform::DebugTrap("pControl != NULL");
            continue;
        }
        button->SetCheck(index == chosen);
    }
    return true;
}

} // namespace Framework::UIHandler::Handler::Common
