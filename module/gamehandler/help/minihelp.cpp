#include <string>
#include <vector>

#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/table/stringrep.h"
#include "module/gamehandler/help/provider.h"
#include "module/gamehandler/message.h"
#include "module/system/console/commandmsg.h"

namespace Framework::GameHandler::MiniHelp {

namespace {

constexpr const char* kShowTipWord = "show_minihelpwnd";
constexpr const char* kHideTipWord = "hide_minihelpwnd";
constexpr const char* kRefreshTipWord = "refresh_ministring";
constexpr std::int32_t kTipTextType = 6;
// The tip's cells: number, then the six values.
constexpr std::size_t kTipCells = 7;

} // namespace

UIHandler::UIHandler() : UIHandler(std::vector<std::string>{})
{
    Fill(Help::ReadTable(Help::kMiniHelpFile, 1, kTipCells));
}

UIHandler::UIHandler(const std::vector<std::string>& lines)
    : m_Words({{kShowTipWord, 0, ""}, {kHideTipWord, 0, ""}, {kRefreshTipWord, 0, ""}})
{
    Fill(Help::SplitLines(lines, 1, kTipCells));
    IMiniHelp::IUIHandler::Register(this);
}

UIHandler::~UIHandler() { IMiniHelp::IUIHandler::Unregister(); }

void UIHandler::Fill(const std::vector<Help::Line>& lines)
{
    for (const Help::Line& line : lines) {
        IMiniHelp::Tip tip{};
        for (std::size_t value = 0; value < tip.size(); ++value)
            tip[value] = static_cast<std::uint16_t>(Help::Number(line.cells[value + 1]));
        m_Tips.try_emplace(static_cast<std::uint16_t>(Help::Number(line.cells[0])), tip);
    }
    m_Cursor = m_Tips.begin();
}

bool UIHandler::OnMessage(Framework::System::IMessage* message)
{
    const CConsoleCommandMsg* command = m_Words.Match(message);
    if (command == nullptr)
        return false;
    if (command->word == kShowTipWord)
        Show();
    else if (command->word == kHideTipWord)
        Hide();
    else if (auto* texts = Framework::DriverKernel::Table::IStringRep::ms_pInstance)
        texts->Reload();
    return true;
}

void UIHandler::Show()
{
    if (m_bShown)
        return;
    PostMessageToKernel(new Message::MiniHelp::ShowUI());
    m_bShown = true;
}

void UIHandler::Hide()
{
    PostMessageToKernel(new Message::MiniHelp::HideUI());
    m_bShown = false;
}

IMiniHelp::Tip UIHandler::GetCurrent() { return m_Cursor != m_Tips.end() ? m_Cursor->second : GetFirst(); }

IMiniHelp::Tip UIHandler::GetFirst()
{
    m_Cursor = m_Tips.begin();
    return m_Cursor != m_Tips.end() ? m_Cursor->second : IMiniHelp::Tip{};
}

IMiniHelp::Tip UIHandler::GetNext()
{
    if (m_Cursor != m_Tips.end())
        ++m_Cursor;
    return m_Cursor != m_Tips.end() ? m_Cursor->second : GetFirst();
}

std::string UIHandler::GetText(std::uint16_t category, std::uint16_t code) const
{
    return Framework::DriverKernel::Table::FindText(kTipTextType, category, code);
}

} // namespace Framework::GameHandler::MiniHelp
