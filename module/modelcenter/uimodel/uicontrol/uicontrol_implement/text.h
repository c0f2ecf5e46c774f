#pragma once
// The tool text control: one text broken into lines at the control's width, or a log of coloured
// lines of which the last ten are shown. It never catches the mouse and takes no messages.

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "module/modelcenter/uimodel/uicontrol/uicontrol.h"

class CUIText final : public CUIControl {
public:
    // Lines kept in the log, lines shown, their spacing, and the margin a wrapped line keeps.
    static constexpr std::size_t kMaxLogLines = 200;
    static constexpr std::int32_t kShownLines = 10;
    static constexpr std::int32_t kLogLineHeight = 20;
    static constexpr std::int32_t kWrapMargin = 10;
    static constexpr std::int32_t kLineGap = 3;

    CUIText(std::int32_t ownerWindowId, const std::string& name) : CUIControl(ownerWindowId, name, CK_TEXT) {}
    // Not intersectable.
    void Apply() override;
    // "ctext_info n": wrap when n is 1; every line also goes to the base keys.
    void ParseScriptLine(const std::vector<std::string>& tokens) override;

    void SetWrap(bool flag) { m_byWrap = flag ? 1 : 0; }
    // The text as lines at (x, y), each 3 pixels below the last one's height; with wrap on a line
    // ends once it is wider than the paper less 10 (a multi-byte character moves whole to the
    // next line, a single byte stays). The lines replace the paper's text.
    void AddWrappedText(std::int32_t font, std::uint32_t color, std::int32_t x, std::int32_t y, const std::string& text);
    // Empties the log and clears the paper's text.
    void ClearText();
    // The byte length of a line of the last wrapped text; 0 when none.
    std::int32_t LineLength(std::int32_t line) const;
    // Appends a log line (at most 200 are kept) and shows the log from its end.
    void AddLogLine(std::uint32_t color, const std::string& text);
    // Shows up to 10 log lines ending scroll offset lines before the last, the top one at paper
    // height - min(n, 10) x 20, 20 apart.
    void RefreshLog();
    void ScrollBy(std::int32_t n) { m_nScrollStep = n == 0 ? 0 : m_nScrollStep + n; }
    std::int32_t GetScrollStep() const { return m_nScrollStep; }
    void SetScrollOffset(std::int32_t offset) { m_nScrollOffset = offset; }
    std::int32_t GetScrollOffset() const { return m_nScrollOffset; }
    void RemoveFirstLine();
    std::vector<std::string> CopyLines() const { return {m_LogLines.begin(), m_LogLines.end()}; }

private:
    std::list<std::string> m_LogLines;
    std::int32_t m_nScrollStep = 0;
    std::map<std::int32_t, std::int32_t> m_LineLengths;
    std::uint8_t m_byWrap = 0;
    std::int32_t m_nScrollOffset = 0;
    std::list<std::uint32_t> m_LogColors;
};
