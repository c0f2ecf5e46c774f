#pragma once
// What the guild windows share: the guild UI handler, the labels, the mark pictures, the grade
// names and the '_'-separated fields of a control name.

#include <cstdint>
#include <string>
#include <vector>

#include "module/gamehandler/guild.h"
#include "module/uihandler/handler/wndtools.h"

namespace Framework::UI {
class IUIHandler;
}

namespace Framework::UIHandler::Handler::Guild {

// The guild UI handler; null while there is none.
Framework::GameHandler::IGuild::IUIHandler* GuildUI();

// The label's text (escaped for markup when `escape`) or text colour; nothing without the label.
void SetLabel(const Framework::UI::IUIHandler& handler, const std::string& name, const std::string& text, bool escape = false);
void SetLabelColor(const Framework::UI::IUIHandler& handler, const std::string& name, std::uint32_t color);

// The name of the record's grade entry at the index; empty for an index outside 0..9.
std::string GradeName(const Framework::GameHandler::IGuild::GuildRecord& record, std::uint32_t index);
// The rights of the grade entry at the index; 0 for an index outside 0..9.
std::uint32_t GradeRights(const Framework::GameHandler::IGuild::GuildRecord& record, std::uint32_t index);

// The name's fields between '_'; "a__b" gives "a", "", "b".
std::vector<std::string> NameFields(const std::string& name);
// The decimal number of the text; -1 when it is not one (or above 9999).
std::int32_t SmallNumber(const std::string& text);

// The notice as the text boxes show it: '\\' stays its line break, '<' and '>' are escaped; and
// back, the escapes of '<' and '>' undone, as the notice is sent.
std::string NoticeMarkup(const std::string& notice);
std::string NoticeText(const std::string& markup);

// Posts the guild window's request to close its open child.
void RequestCloseChild();

} // namespace Framework::UIHandler::Handler::Guild
