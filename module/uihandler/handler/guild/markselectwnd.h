#pragma once
// The guild mark selection window (id 50): pages of 60 icons and 60 backgrounds to pick the new
// guild mark from, a preview of the pick, and the way on to the mark confirmation.

#include <cstdint>
#include <string>

#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::Guild {

class MarkSelectWnd final : public Base {
public:
    static constexpr std::int32_t kId = 50;
    static constexpr std::int32_t kCells = 60;
    static constexpr std::uint32_t kLastIcon = 344;
    static constexpr std::uint32_t kLastBackground = 155;

    // Builds "UI/Game2/Guild/ui_markselectwnd.txt", makes the 60 cells of each kind, takes the
    // guild's mark as the pick and shows the pages holding it.
    MarkSelectWnd();
    // The guild handler's mark-select hide; taken.
    bool OnClose() override;
    // Clicks: "btn_exit" hides; "btn_regist" hides and asks the guild handler to confirm the pick;
    // "btn_iconLeft"/"btn_iconRight" and "btn_bgLeft"/"btn_bgRight" turn a page (never before the
    // first nor past the last index); a cell "pan_icon_N" or "pan_bg_N" picks its index. Taken for
    // those.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;

    std::uint32_t GetIcon() const { return m_dwIcon; }
    std::uint32_t GetBackground() const { return m_dwBackground; }
    std::uint32_t GetFirstIcon() const { return m_dwFirstIcon; }
    std::uint32_t GetFirstBackground() const { return m_dwFirstBackground; }

private:
    // One of the two kinds of cells.
    struct Kind {
        const char* cell;    // the cells' name before the number
        const char* cursor;  // the cursor panel
        std::uint32_t last;  // the last index
    };
    static const Kind kIcons;
    static const Kind kBackgrounds;

    void BuildCells(const char* parent, const char* cell, const char* image);
    void FillPage(const Kind& kind, std::uint32_t first);
    void ShowCursor(const Kind& kind, std::uint32_t first, std::uint32_t index);
    void ShowPreview();
    static std::uint32_t TurnPage(std::uint32_t first, bool forward, std::uint32_t last);

    std::uint32_t m_dwIcon = 1;
    std::uint32_t m_dwBackground = 1;
    std::uint32_t m_dwFirstIcon = 1;
    std::uint32_t m_dwFirstBackground = 1;
};

} // namespace Framework::UIHandler::Handler::Guild
