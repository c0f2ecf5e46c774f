/*
 * Shows a mark's background and icon and passes them to the guild handler once the user agrees.
 * SetMark stores the pair and draws it, so it must run before the click for the change to carry
 * the shown mark. Hiding goes through the guild handler, not through the window itself.
 */
#include "module/uihandler/handler/guild/markconfirmwnd.h"

#include "module/gamehandler/guild.h"
#include "module/ui/control.h"
#include "module/ui/control/panel.h"
#include "module/uihandler/handler/guild/guildtools.h"
#include "module/uihandler/handler/wndtools.h"

namespace Framework::UIHandler::Handler::Guild {

namespace {

// Gives the panel the new picture index, keeping its colour and picture.
void ShowIndex(const Framework::UI::IUIHandler& handler, const char* name, std::uint32_t index)
{
    auto* panel = FindControl<Framework::UI::Control::Panel>(handler, name);
    if (panel == nullptr)
        return;
    // Starts from the panel's present image, so that only the index changes.
    Framework::UI::ImageInfo image = panel->GetImage();
    image.index = static_cast<std::int32_t>(index);
    panel->SetImage(image);
}

} // namespace

void MarkConfirmWnd::SetMark(std::uint32_t background, std::uint32_t icon)
{
    m_dwBackground = background;
    m_dwIcon = icon;
    ShowIndex(*this, "pan_markBg", background);
    ShowIndex(*this, "pan_markIcon", icon);
}

bool MarkConfirmWnd::OnClose()
{
    if (auto* guild = GuildUI())
        guild->HideMarkConfirm();
    return true;
}

bool MarkConfirmWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    if (type != Framework::UI::IControl::kButton || subtype != 1)
        return false;
    if (name != "btn_yes" && name != "btn_no" && name != "btn_exit")
        return false;
    if (auto* guild = GuildUI()) {
        // The handler takes the icon first and the background second, the reverse of SetMark, both
        // cut to 16 bits.
        if (name == "btn_yes")
            guild->ChangeMark(static_cast<std::uint16_t>(m_dwIcon), static_cast<std::uint16_t>(m_dwBackground));
        guild->HideMarkConfirm();
    }
    return true;
}

} // namespace Framework::UIHandler::Handler::Guild
