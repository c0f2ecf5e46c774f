/*
 * Lets the user pick a guild mark from two paged grids, one of icons and one of backgrounds. The
 * constructor creates the cells once; turning a page only gives the same cells new picture
 * indices. Each grid has its own first index and its own pick, and both grids share the same code
 * through a Kind, which holds the cell name prefix, the cursor and the last index. After a page
 * turn or a pick the cursor and the preview are updated, and registering passes both picks on to
 * the confirmation window.
 */
#include "module/uihandler/handler/guild/markselectwnd.h"

#include "module/gamehandler/guild.h"
#include "module/system/util/util.h"
#include "module/ui/control.h"
#include "module/ui/control/child.h"
#include "module/ui/control/panel.h"
#include "module/uihandler/handler/guild/guildtools.h"
#include "module/uihandler/handler/wndtools.h"
#include "platform/debug.h"

namespace Framework::UIHandler::Handler::Guild {

namespace {

using Framework::GameHandler::IGuild;

constexpr std::int32_t kCellSize = 24;
constexpr std::int32_t kCellsPerLine = 20;
constexpr std::int32_t kCellLayer = 100;

Framework::UI::Rect CellRect(std::int32_t cell)
{
    const std::int32_t x = (cell % kCellsPerLine) * kCellSize;
    const std::int32_t y = (cell / kCellsPerLine) * kCellSize;
    return {x, y, x + kCellSize, y + kCellSize};
}

// The first index of the page that holds the index; 1 for index 0.
std::uint32_t PageStart(std::uint32_t index)
{
    // Picture indices start at 1, hence the shift down before the division and up after it: 1 to
    // kCells give page start 1, and kCells + 1 starts the next page. Without the shift the last
    // index of a page would land on the following one.
    return index == 0 ? 1 : (index - 1) / MarkSelectWnd::kCells * MarkSelectWnd::kCells + 1;
}

} // namespace

const MarkSelectWnd::Kind MarkSelectWnd::kIcons = {"pan_icon_", "pan_iconCursor", kLastIcon};
const MarkSelectWnd::Kind MarkSelectWnd::kBackgrounds = {"pan_bg_", "pan_bgCursor", kLastBackground};

MarkSelectWnd::MarkSelectWnd() : Base(kId, "UI/Game2/Guild/ui_markselectwnd.txt")
{
    if (GetWindow() == nullptr)
        return;
    // The cells must exist before FillPage and ShowCursor run, as FillPage finds them by name.
    BuildCells("pan_markbg", kBackgrounds.cell, "guildbg_s");
    BuildCells("pan_mark", kIcons.cell, "guildicon_s");
    IGuild::IUIHandler* guild = GuildUI();
    const IGuild::GuildRecord record = guild != nullptr ? guild->GetRecord() : IGuild::GuildRecord();
    m_dwIcon = record.wMark;
    m_dwBackground = record.wMarkBackground;
    // Opens each grid on the page that holds the guild's present mark, so its cursor is visible at
    // once.
    m_dwFirstIcon = PageStart(m_dwIcon);
    m_dwFirstBackground = PageStart(m_dwBackground);
    FillPage(kIcons, m_dwFirstIcon);
    FillPage(kBackgrounds, m_dwFirstBackground);
    ShowCursor(kIcons, m_dwFirstIcon, m_dwIcon);
    ShowCursor(kBackgrounds, m_dwFirstBackground, m_dwBackground);
    ShowPreview();
}

void MarkSelectWnd::BuildCells(const char* parent, const char* cell, const char* image)
{
    Framework::UI::IControl::IComposite* owner = FindComposite(*this, parent);
    if (owner == nullptr) {
        Platform::DebugTrap(parent);
        return;
    }
    Framework::UI::ImageInfo picture;
    picture.color = 0xFFFFFFFF;
    picture.imageId = Framework::UI::Control::ImageIdOf(image);
    for (std::int32_t i = 0; i < kCells; ++i) {
        Framework::UI::ControlDesc desc;
        // The number at the end of the name is how OnEvent later tells which cell was clicked.
        desc.name = cell + std::to_string(i);
        desc.layer = kCellLayer;
        desc.rect = CellRect(i);
        const Framework::UI::Control::Child child =
            Framework::UI::Control::CreateChild(owner, Framework::UI::IControl::kPanel, desc);
        if (auto* panel = dynamic_cast<Framework::UI::Control::Panel*>(child.control))
            panel->SetImage(picture);
    }
}

void MarkSelectWnd::FillPage(const Kind& kind, std::uint32_t first)
{
    for (std::int32_t j = 0; j < kCells; ++j) {
        const std::uint32_t index = first + static_cast<std::uint32_t>(j);
        Framework::UI::IControl::IComposite* cell = FindComposite(*this, kind.cell + std::to_string(j));
        if (cell == nullptr)
            continue;
        // The last page may be only partly used; cells past the last index are hidden.
        if (index > kind.last) {
            cell->SetVisible(false);
            continue;
        }
        if (auto* panel = dynamic_cast<Framework::UI::Control::Panel*>(cell->GetControl())) {
            // Keeps the picture and colour given by BuildCells and changes the index alone.
            Framework::UI::ImageInfo picture = panel->GetImage();
            picture.index = static_cast<std::int32_t>(index);
            panel->SetImage(picture);
        }
        // Needed because the same cell may have been hidden on a shorter page before.
        cell->SetVisible(true);
    }
}

void MarkSelectWnd::ShowCursor(const Kind& kind, std::uint32_t first, std::uint32_t index)
{
    Framework::UI::IControl::IComposite* cursor = FindComposite(*this, kind.cursor);
    if (cursor == nullptr)
        return;
    // The cursor is hidden while the pick is on another page. Index 0, no picture in the grid,
    // lies below the first page and hides it too.
    if (index < first || index >= first + kCells) {
        cursor->SetVisible(false);
        return;
    }
    Framework::UI::ControlDesc desc = cursor->GetDesc();
    // With the page starting at 1, index 5 is cell 4 and the cursor moves to (96, 0).
    desc.rect = CellRect(static_cast<std::int32_t>(index - first));
    desc.visible = true;
    cursor->SetDesc(desc);
    cursor->SetVisible(true);
}

void MarkSelectWnd::ShowPreview()
{
    ShowPicture(*this, "pan_guildMarkBg", "guildbg", static_cast<std::int32_t>(m_dwBackground));
    ShowPicture(*this, "pan_guildMark", "guildicon", static_cast<std::int32_t>(m_dwIcon));
}

std::uint32_t MarkSelectWnd::TurnPage(std::uint32_t first, bool forward, std::uint32_t last)
{
    // The comparison also guards the unsigned subtraction: the first page starts at 1 and stays
    // there instead of wrapping.
    if (!forward)
        return first > static_cast<std::uint32_t>(kCells) ? first - kCells : first;
    // Stays on the page when the next one would start past the last index, so a page without
    // pictures is never reached.
    return first + kCells > last ? first : first + kCells;
}

bool MarkSelectWnd::OnClose()
{
    if (IGuild::IUIHandler* guild = GuildUI())
        guild->HideMarkSelect();
    return true;
}

bool MarkSelectWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    if (subtype != 1)
        return false;
    IGuild::IUIHandler* guild = GuildUI();
    if (type == Framework::UI::IControl::kButton) {
        if (name == "btn_exit" || name == "btn_regist") {
            if (guild != nullptr) {
                guild->HideMarkSelect();
                // The confirmation window follows only on registering; the background goes first
                // and the icon second.
                if (name == "btn_regist")
                    guild->ShowMarkConfirm(m_dwBackground, m_dwIcon);
            }
            return true;
        }
        const bool icon = name == "btn_iconLeft" || name == "btn_iconRight";
        const bool background = name == "btn_bgLeft" || name == "btn_bgRight";
        if (!icon && !background)
            return false;
        const bool forward = name == "btn_iconRight" || name == "btn_bgRight";
        const Kind& kind = icon ? kIcons : kBackgrounds;
        // A reference, so the turned page is stored in the member of the right grid. The pick
        // itself does not change with the page.
        std::uint32_t& first = icon ? m_dwFirstIcon : m_dwFirstBackground;
        first = TurnPage(first, forward, kind.last);
        FillPage(kind, first);
        ShowCursor(kind, first, icon ? m_dwIcon : m_dwBackground);
        ShowPreview();
        return true;
    }
    if (type != Framework::UI::IControl::kPanel)
        return false;
    const std::vector<std::string> fields = NameFields(name);
    // A cell name such as "pan_icon_12" has three fields; the grid's own panel "pan_mark" has two
    // and is not taken.
    if (fields.size() <= 2 || fields[0] != "pan")
        return false;
    const std::int32_t cell = SmallNumber(fields[2]);
    const bool icon = fields[1] == "icon";
    // Text that is no number gives -1 and is refused here along with numbers beyond the grid.
    if ((!icon && fields[1] != "bg") || cell < 0 || cell >= kCells)
        return false;
    const Kind& kind = icon ? kIcons : kBackgrounds;
    const std::uint32_t first = icon ? m_dwFirstIcon : m_dwFirstBackground;
    std::uint32_t& pick = icon ? m_dwIcon : m_dwBackground;
    // The pick is the page's first index plus the cell: cell 4 on a page starting at 1 picks index
    // 5.
    pick = first + static_cast<std::uint32_t>(cell);
    ShowCursor(kind, first, pick);
    ShowPreview();
    return true;
}

} // namespace Framework::UIHandler::Handler::Guild
