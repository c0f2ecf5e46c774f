/*
 * Maps help page names to a category and code packed into one number, and fetches help texts from
 * the shared string table. Both constructors feed split lines through Fill into the name map that
 * Find reads. The shown state and console words are left to Help::Window, which gets this dialog's
 * words and messages.
 */
#include <map>
#include <string>
#include <vector>

#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/table/stringrep.h"
#include "module/gamehandler/help/provider.h"
#include "module/gamehandler/message.h"

namespace Framework::GameHandler::HelpDialog {

namespace {

constexpr const char* kShowHelpWord = "show_helpwnd";
constexpr const char* kHideHelpWord = "hide_helpwnd";
constexpr const char* kRefreshHelpWord = "refresh_string";
constexpr std::int32_t kHelpTextType = 4;
// The mapping's cells: name, category, code.
constexpr std::size_t kMappingCells = 3;

} // namespace

// The delegated constructor registers the handler with an empty mapping; only then is the file
// read and added.
UIHandler::UIHandler() : UIHandler(std::vector<std::string>{})
{
    Fill(Help::ReadTable(Help::kHelpFile, 0, kMappingCells));
}

UIHandler::UIHandler(const std::vector<std::string>& lines)
    : m_Window(kShowHelpWord, kHideHelpWord, kRefreshHelpWord, [] { PostMessageToKernel(new Message::HelpDialog::ShowUI()); },
               [] { PostMessageToKernel(new Message::HelpDialog::HideUI()); })
{
    Fill(Help::SplitLines(lines, 0, kMappingCells));
    IHelpDialog::IUIHandler::Register(this);
}

UIHandler::~UIHandler() { IHelpDialog::IUIHandler::Unregister(); }

void UIHandler::Fill(const std::vector<Help::Line>& lines)
{
    for (const Help::Line& line : lines) {
        // The mask keeps a category above 65535 out of the code's half: 65537 becomes 1.
        const std::uint32_t category = Help::Number(line.cells[1]) & 0xFFFF;
        const std::uint32_t code = Help::Number(line.cells[2]) & 0xFFFF;
        // Category 3 and code 5 pack to 0x00050003. A repeated name keeps its first line's value,
        // as try_emplace leaves existing entries alone.
        m_Mapping.try_emplace(line.cells[0], category | (code << 16));
    }
}

bool UIHandler::Find(const std::string& name, std::uint32_t& packed, std::uint16_t& code) const
{
    const auto found = m_Mapping.find(name);
    if (found == m_Mapping.end()) {
        // A miss leaves code unwritten, so callers must check the result before using it.
        packed = 0xFFFFFFFF;
        return false;
    }
    packed = found->second;
    code = static_cast<std::uint16_t>(found->second >> 16);
    return true;
}

const std::map<std::uint16_t, std::string>* UIHandler::GetCategory(std::uint16_t category) const
{
    auto* texts = Framework::DriverKernel::Table::IStringRep::ms_pInstance;
    return texts != nullptr ? texts->GetCategory(kHelpTextType, category) : nullptr;
}

std::string UIHandler::GetText(std::uint16_t category, std::uint16_t code) const
{
    return Framework::DriverKernel::Table::FindText(kHelpTextType, category, code);
}

} // namespace Framework::GameHandler::HelpDialog
