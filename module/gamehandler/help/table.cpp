/*
 * Turns comma-separated table files into checked lines of cells and runs the window logic both
 * help handlers share. ReadTable loads a script and passes its lines to SplitLines, which drops
 * short ones, so callers may index the cells they asked for; Number then converts single cells.
 * Window matches console words and posts show or hide messages while tracking the shown flag.
 */
#include <cctype>
#include <string>
#include <vector>

#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/logmanager.h"
#include "module/driverkernel/table/stringrep.h"
#include "module/gamehandler/help/provider.h"
#include "module/resmanager/resource/units/script.h"
#include "module/script/scriptresource.h"
#include "module/system/console/commandmsg.h"
#include "module/system/util/util.h"

namespace Framework::GameHandler::Help {

namespace {

std::vector<std::string> SplitCells(const std::string& line)
{
    // Starting with one cell means an empty line gives one empty cell, and "a,,b" gives three.
    // Quotes have no special meaning.
    std::vector<std::string> cells(1);
    for (const char c : line) {
        if (c == ',')
            cells.emplace_back();
        else
            cells.back() += c;
    }
    return cells;
}

void LogInvalid(std::uint32_t number, const std::string& text)
{
    // The text is appended after Format has run, so a '%' in the line is not taken as a format
    // directive there.
    if (IDriverKernel::ms_pInstance != nullptr && IDriverKernel::ms_pInstance->GetLogManager() != nullptr)
        IDriverKernel::ms_pInstance->GetLogManager()->Log(2, Util::Format("Invalid Line : (%d) ", static_cast<int>(number)) + text);
}

} // namespace

std::vector<Line> SplitLines(const std::vector<std::string>& lines, std::size_t first, std::size_t cells)
{
    std::vector<Line> read;
    for (std::size_t index = first; index < lines.size(); ++index) {
        // Counts from 0 at the first data line: with first = 1, index 3 is numbered 2.
        const auto number = static_cast<std::uint32_t>(index - first);
        std::vector<std::string> split = SplitCells(lines[index]);
        if (split.size() < cells) {
            LogInvalid(number, lines[index]);
            continue;
        }
        read.push_back({number, std::move(split)});
    }
    return read;
}

std::vector<Line> ReadTable(const std::string& file, std::size_t first, std::size_t cells)
{
    Framework::ResManager::Resource::Units::Script* script = ScriptResource::Load(file);
    if (script == nullptr) {
        // The feature works on with an empty table.
        Util::FormatDebug("Table file %s cannot be loaded: no entries", file.c_str());
        return {};
    }
    std::vector<Line> read = SplitLines(script->GetLines(), first, cells);
    // Released only after splitting, which reads the script's lines; the cells are separate
    // strings and outlive it.
    Framework::ResManager::IResource::IRepository::ms_pInstance->Release(script);
    return read;
}

std::uint32_t Number(const std::string& cell)
{
    std::size_t at = 0;
    while (at < cell.size() && (cell[at] == ' ' || cell[at] == '\t'))
        ++at;
    std::uint32_t value = 0;
    // " 42abc" gives 42, while an empty cell or "-5" gives 0; values past 32 bits wrap. The
    // unsigned char cast is needed because isdigit is undefined for negative chars.
    for (; at < cell.size() && std::isdigit(static_cast<unsigned char>(cell[at])) != 0; ++at)
        value = value * 10 + static_cast<std::uint32_t>(cell[at] - '0');
    return value;
}

// The show and hide words are kept as pointers, not copies, so they must outlive the window; both
// handlers pass string literals.
Window::Window(const char* show, const char* hide, const char* refresh, Post showMessage, Post hideMessage)
    : m_Words({{show, 0, ""}, {hide, 0, ""}, {refresh, 0, ""}}), m_szShow(show), m_szHide(hide), m_pShow(showMessage), m_pHide(hideMessage)
{
}

bool Window::OnMessage(Framework::System::IMessage* message)
{
    const CConsoleCommandMsg* command = m_Words.Match(message);
    if (command == nullptr)
        return false;
    // A matched word that is neither show nor hide counts as refresh, and is still reported as
    // taken when there is no text table.
    if (command->word == m_szShow)
        Show();
    else if (command->word == m_szHide)
        Hide();
    else if (auto* texts = Framework::DriverKernel::Table::IStringRep::ms_pInstance)
        texts->Reload();
    return true;
}

void Window::Show()
{
    if (m_bShown)
        return;
    m_pShow();
    m_bShown = true;
}

void Window::Hide()
{
    // Unlike Show, this posts even when the window is not marked shown.
    m_pHide();
    m_bShown = false;
}

} // namespace Framework::GameHandler::Help
