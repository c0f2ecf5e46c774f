/*
 * Gives the guild windows stateless helpers: they find a control by name, read one grade entry of
 * a guild record, split control names, and convert a notice between its sent form and its markup.
 * A caller passes in all that a helper works on, so the helpers need no order of calls. A label
 * that is not found is skipped, and a grade index outside the table yields an empty value.
 */
#include "module/uihandler/handler/guild/guildtools.h"

#include <cstring>
#include <string_view>

#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/message.h"
#include "module/modelcenter/model2/actor/info/dress.h"
#include "module/ui/control/child.h"
#include "module/ui/control/label.h"
#include "module/ui/control/panel.h"
#include "module/ui/uihandler.h"
#include "module/uihandler/draw/provider.h"
#include "module/uihandler/handler/wndtools.h"

namespace Framework::UIHandler::Handler::Guild {

Framework::GameHandler::IGuild::IUIHandler* GuildUI() { return Framework::GameHandler::IGuild::IUIHandler::ms_pInstance; }

void SetLabel(const Framework::UI::IUIHandler& handler, const std::string& name, const std::string& text, bool escape)
{
    if (auto* label = FindControl<Framework::UI::Control::Label>(handler, name))
        label->SetText(escape ? Framework::ModelCenter::Model2::Actor::Info::EscapeName(text) : text);
}

void SetLabelColor(const Framework::UI::IUIHandler& handler, const std::string& name, std::uint32_t color)
{
    if (auto* label = FindControl<Framework::UI::Control::Label>(handler, name))
        label->SetTextColor(color);
}

std::string GradeName(const Framework::GameHandler::IGuild::GuildRecord& record, std::uint32_t index)
{
    if (index >= Framework::GameHandler::IGuild::kGradeCount)
        return {};
    const char* name = record.stGrades[index].szName;
    // The length is capped at the array size, so a name that fills the array without a terminating
    // zero is not read past its end.
    return std::string(name, strnlen(name, sizeof(record.stGrades[index].szName)));
}

std::uint32_t GradeRights(const Framework::GameHandler::IGuild::GuildRecord& record, std::uint32_t index)
{
    return index < Framework::GameHandler::IGuild::kGradeCount ? record.stGrades[index].dwRights : 0;
}

std::vector<std::string> NameFields(const std::string& name)
{
    std::vector<std::string> fields;
    std::size_t from = 0;
    // At least one field comes back, even for an empty name, so callers may read the first field
    // without a test.
    for (;;) {
        const std::size_t at = name.find('_', from);
        fields.push_back(name.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return fields;
        from = at + 1;
    }
}

std::int32_t SmallNumber(const std::string& text)
{
    // Four digits at most keep the result within 9999 and rule out overflow. Leading zeros pass,
    // so "007" gives 7; a sign does not.
    if (text.empty() || text.size() > 4)
        return -1;
    std::int32_t number = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        number = number * 10 + (c - '0');
    }
    return number;
}

std::string NoticeMarkup(const std::string& notice)
{
    std::string markup;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = notice.find('\\', from);
        // Each piece between backslashes is escaped on its own, so the escaping never meets the
        // line break mark. "a\<b" is handled as "a" and "<b" and joined again with the backslash.
        markup += Framework::ModelCenter::Model2::Actor::Info::EscapeName(
            std::string_view(notice).substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return markup;
        markup += '\\';
        from = at + 1;
    }
}

std::string NoticeText(const std::string& markup) { return Framework::UIHandler::Draw::UnescapeBrackets(markup); }

void RequestCloseChild() { PostMessageToKernel(new Framework::GameHandler::Message::Guild::RequestCloseChild()); }

} // namespace Framework::UIHandler::Handler::Guild
