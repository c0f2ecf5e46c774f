/*
 * Keeps tips in a map sorted by number and steps through them with one cursor shared by all
 * callers. Fill loads the map and puts the cursor on the lowest number, and the getters read or
 * move it from there. Window state and console words go through Help::Window, and texts come from
 * the shared string table.
 */
#include <string>
#include <vector>

#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/table/stringrep.h"
#include "module/gamehandler/help/provider.h"
#include "module/gamehandler/message.h"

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
    : m_Window(kShowTipWord, kHideTipWord, kRefreshTipWord, [] { PostMessageToKernel(new Message::MiniHelp::ShowUI()); },
               [] { PostMessageToKernel(new Message::MiniHelp::HideUI()); })
{
    Fill(Help::SplitLines(lines, 1, kTipCells));
    IMiniHelp::IUIHandler::Register(this);
}

UIHandler::~UIHandler() { IMiniHelp::IUIHandler::Unregister(); }

void UIHandler::Fill(const std::vector<Help::Line>& lines)
{
    for (const Help::Line& line : lines) {
        IMiniHelp::MiniHelpTip tip{};
        // Cell 0 holds the tip's number, so value n sits in cell n + 1; kTipCells must therefore
        // stay at least tip.size() + 1.
        for (std::size_t value = 0; value < tip.size(); ++value)
            tip[value] = static_cast<std::uint16_t>(Help::Number(line.cells[value + 1]));
        m_Tips.try_emplace(static_cast<std::uint16_t>(Help::Number(line.cells[0])), tip);
    }
    // The default constructor runs Fill twice, first without lines, so the cursor has to be set
    // again once tips exist.
    m_Cursor = m_Tips.begin();
}

IMiniHelp::MiniHelpTip UIHandler::GetCurrent() { return m_Cursor != m_Tips.end() ? m_Cursor->second : GetFirst(); }

IMiniHelp::MiniHelpTip UIHandler::GetFirst()
{
    m_Cursor = m_Tips.begin();
    return m_Cursor != m_Tips.end() ? m_Cursor->second : IMiniHelp::MiniHelpTip{};
}

IMiniHelp::MiniHelpTip UIHandler::GetNext()
{
    if (m_Cursor != m_Tips.end())
        ++m_Cursor;
    // With tips 1, 2 and 5, stepping past 5 reaches end() and wraps to 1; an empty map gives a
    // zeroed tip.
    return m_Cursor != m_Tips.end() ? m_Cursor->second : GetFirst();
}

std::string UIHandler::GetText(std::uint16_t category, std::uint16_t code) const
{
    return Framework::DriverKernel::Table::FindText(kTipTextType, category, code);
}

} // namespace Framework::GameHandler::MiniHelp
