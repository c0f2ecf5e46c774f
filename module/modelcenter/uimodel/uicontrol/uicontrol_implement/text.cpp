/*
 * Turns text into positioned lines and posts them to the kernel as one panel message addressed to
 * the control's id. Two separate paths lead there: a single text measured and broken character by
 * character, and a stored log whose visible part is rebuilt on each refresh. The log's texts and
 * colours sit in two lists that grow, shrink and empty together, so position alone links a text to
 * its colour.
 */
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/text.h"

#include <algorithm>

#include "module/dollstage/framedescription.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/system/util/util.h"

void CUIText::Apply() { SetIntersectable(false); }

void CUIText::ParseScriptLine(const std::vector<std::string>& tokens)
{
    // A value other than 1 turns wrapping off; a line without a value leaves the setting as it
    // was.
    if (!tokens.empty() && tokens[0] == "ctext_info" && tokens.size() >= 2)
        m_byWrap = Util::ToInt(tokens[1]) == 1 ? 1 : 0;
    CUIControl::ParseScriptLine(tokens);
}

void CUIText::AddWrappedText(std::int32_t font, std::uint32_t color, std::int32_t x, std::int32_t y, const std::string& text)
{
    auto* message = new Framework::DollStage::Message::Panel::Text(static_cast<std::uint32_t>(GetId()));
    m_LineLengths.clear();
    std::int32_t lineNumber = 0;
    std::int32_t offset = 0;
    std::string line;
    int height = 0;
    const auto emit = [&](const std::string& done) {
        PanelTextLine entry;
        entry.text = done;
        entry.x = x;
        entry.y = y + offset;
        entry.font = font;
        entry.color = color;
        message->Add(std::move(entry));
        m_LineLengths[lineNumber++] = static_cast<std::int32_t>(done.size());
        offset += height + kLineGap;
    };
    // Also sets the height that emit adds to the offset, so the line to emit must be the last one
    // measured. Without a driver kernel both sizes are 0 and the text never wraps.
    const auto measure = [&](const std::string& part) {
        int width = 0;
        height = 0;
        if (IDriverKernel::ms_pInstance != nullptr)
            IDriverKernel::ms_pInstance->MeasureText(font, part.c_str(), width, height);
        return width;
    };
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t bytes = std::max<std::size_t>(Util::CharacterLengthAt(text, at), 1);
        const std::string character = text.substr(at, bytes);
        at += bytes;
        line += character;
        const int width = measure(line);
        // On a paper 200 wide the limit is 190: a line of 190 goes on, one of 191 ends here.
        if (m_byWrap == 0 || width <= GetDrawInfo().width - kWrapMargin)
            continue;
        // The shortened line is measured again because dropping the character can change its
        // height.
        if (bytes > 1) {
            line.resize(line.size() - bytes);
            measure(line);
            emit(line);
            line = character;
        } else {
            emit(line);
            line.clear();
        }
    }
    if (!line.empty()) {
        measure(line);
        emit(line);
    }
    PostMessageToKernel(message);
}

void CUIText::ClearText()
{
    m_LogLines.clear();
    m_LogColors.clear();
    auto* message = new Framework::DollStage::Message::Panel::Text(static_cast<std::uint32_t>(GetId()));
    message->Add(PanelTextLine{});
    PostMessageToKernel(message);
}

std::int32_t CUIText::LineLength(std::int32_t line) const
{
    const auto found = m_LineLengths.find(line);
    return found != m_LineLengths.end() ? found->second : 0;
}

void CUIText::AddLogLine(std::uint32_t color, const std::string& text)
{
    m_LogLines.push_back(text);
    m_LogColors.push_back(color);
    m_nScrollStep = 0;
    m_nScrollOffset = 0;
    RefreshLog();
}

void CUIText::RefreshLog()
{
    // One removal is enough, since AddLogLine refreshes after each entry and the log is at most
    // one over.
    if (m_LogLines.size() > kMaxLogLines)
        RemoveFirstLine();
    const auto count = static_cast<std::int32_t>(m_LogLines.size());
    auto* message = new Framework::DollStage::Message::Panel::Text(static_cast<std::uint32_t>(GetId()));
    std::int32_t y = GetDrawInfo().height - std::min(count, kShownLines) * kLogLineHeight;
    std::int32_t shown = 0;
    std::int32_t index = 0;
    auto color = m_LogColors.begin();
    for (const std::string& text : m_LogLines) {
        // With 25 entries, offset 0 first passes at index 15 and shows 15 to 24; offset 5 shows 10
        // to 19. A larger offset than 15 still shows 0 to 9.
        if (m_nScrollOffset + kShownLines >= count - index && shown < kShownLines) {
            PanelTextLine entry;
            entry.text = text;
            entry.x = 0;
            entry.y = y;
            entry.font = GetTextInfo().font;
            entry.color = color != m_LogColors.end() ? *color : 0xffffffffu;
            message->Add(std::move(entry));
            y += kLogLineHeight;
            ++shown;
        }
        ++index;
        if (color != m_LogColors.end())
            ++color;
    }
    PostMessageToKernel(message);
}

void CUIText::RemoveFirstLine()
{
    if (!m_LogLines.empty())
        m_LogLines.pop_front();
    if (!m_LogColors.empty())
        m_LogColors.pop_front();
}
