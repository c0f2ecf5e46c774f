/*
 * Holds what windows showing the player's bag and equipment have in common: drawing the cells,
 * turning clicks into inventory requests, and running the boxes that ask for an amount or a
 * confirmation. A refresh copies the inventory's list into m_Pages and m_pSuit and takes over the
 * shown page and weapon set, on which later clicks rely. An action that needs a box first stores
 * its bag place in m_Pending or carries its kind in the box's code; OnModalResult later reads both
 * to send the request. Typed numbers pass through strict readers, and a refused one is answered by
 * a chat line.
 */
#include "module/uihandler/handler/common/itemwnd.h"

#include <algorithm>
#include <cstdlib>

#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/operation.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/storage.h"
#include "module/gamehandler/trade.h"
#include "module/system/util/util.h"
#include "module/ui/control/item.h"
#include "module/ui/control/itemslot.h"
#include "module/ui/control/label.h"
#include "module/ui/control/tabbutton.h"
#include "module/uihandler/handler/wndtools.h"
#include "platform/debug.h"
#include "share/logicobject/article/item/iflyweight.h"
#include "share/logicobject/article/itemrecord.h"

namespace Framework::UIHandler::Handler::Common {

namespace {

using Framework::GameHandler::IInven;

constexpr const char* kBagGrid = "slotbag";
constexpr const char* kSuitCell = "suititem";
// Indexed by the box kind, so its order must follow the Box values; OpenMessageBox puts the family
// into the upper byte of the message code.
constexpr std::uint8_t kBoxFamily[] = {0, 5, 3, 3, 3, 4};

IInven::IUIHandler* Inventory() { return IInven::IUIHandler::ms_pInstance; }

// Whether the local player may use the item; not without the item operations.
bool IsUsable(const Framework::Article::IItem* item)
{
    using Framework::GameHandler::IOperation;
    return IOperation::IItemFunc::ms_pInstance != nullptr && IOperation::IItemFunc::ms_pInstance->IsUsable(item);
}

// The whole text as a decimal number without sign, at most the limit.
std::optional<std::uint32_t> ReadDecimal(const std::string& text, std::uint32_t limit)
{
    std::uint64_t value = 0;
    // Ten digits are enough for any 32-bit value and cannot overflow the 64-bit sum, so the limit
    // can be checked after the loop and before narrowing. Leading zeros count towards the ten.
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > limit)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

const Framework::Article::Item::STOCK* RowOf(const Framework::Article::IItem* item)
{
    return item != nullptr ? item->GetRow() : nullptr;
}

} // namespace

// A null item, or one without a row, empties the cell and sets it back to a size of 1 by 1, so no
// earlier item's size remains.
void ShowItem(Framework::UI::Control::Item& cell, const Framework::Article::IItem* item)
{
    const Framework::Article::Item::STOCK* row = RowOf(item);
    if (row != nullptr) {
        cell.SetItemIndex(item->GetIndex(), row->byWidth, row->byHeight);
        cell.SetItem(item, true);
    } else {
        cell.SetItemIndex(0, 1, 1);
        cell.SetItem(nullptr, true);
    }
}

std::optional<std::uint32_t> ReadAmount(const std::string& text) { return ReadDecimal(text, kMostAmount); }

// Meant for text a reader has already refused: it only picks the reason and does not compare with
// the limit itself. With a limit of 20, "300" gives the too-many text with 20 filled in, while "",
// "3a" and "0" give the not-a-whole-number text.
void RefuseTyped(const std::string& text, std::uint16_t tooMany, std::uint32_t limit)
{
    using Framework::GameHandler::IChat;
    const bool whole = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    const bool over = whole && text.find_first_not_of('0') != std::string::npos;
    const std::string line = over ? Util::FormatWithInteger(GameText(0, kTypedCategory, tooMany), static_cast<std::int32_t>(limit))
                                  : GameText(0, kTypedCategory, kNotAWholeNumber);
    if (IChat::IUIHandler::ms_pInstance != nullptr)
        IChat::IUIHandler::ms_pInstance->AddLine(IChat::kSystemLine, line);
}

// Accepts 1 up to the stack's size, so the result fits 8 bits; zero is refused although
// ReadDecimal accepts it.
std::optional<std::uint8_t> ReadStackCount(const std::string& text, std::uint8_t stack)
{
    const std::optional<std::uint32_t> count = ReadDecimal(text, stack);
    if (!count || *count == 0)
        return std::nullopt;
    return static_cast<std::uint8_t>(*count);
}

// "slotbag_3_12" gives "slotbag", "3" and "12". A name without an underscore gives itself as the
// one part, so the result is never empty.
std::vector<std::string> SplitName(const std::string& name)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at = name.find('_'); at != std::string::npos; at = name.find('_', from)) {
        parts.push_back(name.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(name.substr(from));
    return parts;
}

IInven::BagPlace CellUnderPointer(std::int32_t parameter, std::uint8_t page, std::int32_t w, std::int32_t h)
{
    const auto tenthsX = static_cast<std::uint16_t>(static_cast<std::uint32_t>(parameter) >> 16);
    const auto tenthsY = static_cast<std::uint16_t>(static_cast<std::uint32_t>(parameter) & 0xffff);
    float x = static_cast<float>(tenthsX) * 0.1f - static_cast<float>(w / 2);
    float y = static_cast<float>(tenthsY) * 0.1f - static_cast<float>(h / 2);
    // Even sizes have their middle on a cell border, so the half rounds to the nearest start cell.
    // Clamping to zero comes first, so a pointer near the left edge still gives cell 0.
    if (w == 2)
        x = std::max(x, 0.0f) + 0.5f;
    if (h == 2 || h == 4)
        y = std::max(y, 0.0f) + 0.5f;
    // Truncated toward zero and kept in 8 bits; a cell off the grid is refused by the bag.
    return {page, static_cast<std::uint8_t>(static_cast<std::int32_t>(x)), static_cast<std::uint8_t>(static_cast<std::int32_t>(y))};
}

ItemWnd::ItemWnd(std::uint32_t id, const std::string& layout) : Base(id, layout)
{
    m_pBag = FindControl<Framework::UI::Control::ItemSlot>(*this, kBagGrid);
    if (m_pBag != nullptr)
        m_pBag->EnableCoolTime(true);
}

bool ItemWnd::OnModalResult(std::int32_t owner, std::uint8_t subCode, std::int32_t result, const std::string& text)
{
    // Another window's box: not taken, so that its owner can have the result.
    if (owner != GetID())
        return false;
    // Any result other than 1 ends the matter without a request, yet counts as taken because the
    // box was this window's.
    if (result != 1)
        return true;
    IInven::IUIHandler* inventory = Inventory();
    switch (subCode) {
    case kDropMoney:
    case kOfferMoney:
    case kDepositMoney: {
        const std::optional<std::uint32_t> amount = ReadAmount(text);
        // A refused amount sends nothing and does not open the box again.
        if (!amount) {
            RefuseTyped(text, kMoreThanAnAmount, kMostAmount);
            break;
        }
        if (subCode == kDropMoney && inventory != nullptr)
            inventory->CQDrop_Money(*amount);
        else if (subCode == kOfferMoney && Framework::GameHandler::ITrade::IUIHandler::ms_pInstance != nullptr)
            Framework::GameHandler::ITrade::IUIHandler::ms_pInstance->OfferMoney(*amount);
        else if (subCode == kDepositMoney && Framework::GameHandler::IStorage::IUIHandler::ms_pInstance != nullptr)
            Framework::GameHandler::IStorage::IUIHandler::ms_pInstance->CQ_SaveMoney(*amount);
        break;
    }
    case kSocket:
        if (inventory != nullptr)
            inventory->CQPick_Inven(m_Pending);
        break;
    case kStackSplit: {
        // The stack the window shows at the pending place.
        const Framework::Article::IItem* item = nullptr;
        // Looks in the window's own copy from the last RefreshBag. If that refresh no longer found
        // an item at the place, nothing is sent.
        for (const BagCell& cell : m_Pages[m_Pending.byPage & 1]) {
            if (cell.x == m_Pending.byX && cell.y == m_Pending.byY)
                item = cell.item;
        }
        if (item == nullptr)
            break;
        // A piece that does not stack counts as a stack of one.
        const std::uint8_t stack = item->GetRecord()->bStackable != 0 ? item->GetRecord()->byStackCount : 1;
        const std::optional<std::uint8_t> count = ReadStackCount(text, stack);
        if (!count)
            RefuseTyped(text, kMoreThanTheStack, stack);
        else if (inventory != nullptr)
            inventory->CQPick_Stack(m_Pending, *count);
        break;
    }
    default: break;
    }
    return true;
}

// The code joins both numbers: family 3 with sub code 2 gives 0x0302. The owner travels along so
// that OnModalResult can tell its own boxes from those of other windows.
void OpenMessageBox(const char* layout, std::uint8_t family, std::uint8_t subCode, std::int32_t owner, std::uint32_t time)
{
    auto* show = new Framework::GameHandler::Message::MsgBox::ShowUI();
    show->m_strLayout = layout;
    show->m_wCode = static_cast<std::uint16_t>(family << 8 | subCode);
    show->m_nOwner = owner;
    show->m_dwTime = time;
    PostMessageToKernel(show);
}

void ItemWnd::OpenBox(const char* layout, Box box) const { OpenMessageBox(layout, kBoxFamily[box], box, GetID(), m_dwBoxTime); }

// Supplies the chosen mark RefreshBag stores with each cell and the tint RefreshSuit applies.
bool ItemWnd::IsChosen(const Framework::Article::IItem* item) const { return item != nullptr && item->IsTraded(); }

Framework::UI::Control::Item* ItemWnd::ShowInCell(const std::string& name, const Framework::Article::IItem* item)
{
    auto* cell = FindControl<Framework::UI::Control::Item>(*this, name);
    if (cell != nullptr)
        ShowItem(*cell, item);
    return cell;
}

// Tab handling for windows that show the weapon tabs but do not let the set change: these clicks
// are taken and answered with the refusal text as a system line. The bag tab does switch the page.
bool ItemWnd::OnTab(const std::string& name, std::int32_t subtype, std::int32_t parameter, std::uint16_t refusal)
{
    if (subtype != 1)
        return false;
    if (name == "tab_chang_bag") {
        SetShownPage(static_cast<std::uint8_t>(parameter));
        if (Inventory() != nullptr)
            Inventory()->SetBagPage(static_cast<std::uint8_t>(parameter));
        // Runs after the new page is stored, so the hook can draw from it.
        OnPageShown();
        return true;
    }
    if (name == "tab_chang_weapon" || name == "tab_chang_shield") {
        using Framework::GameHandler::IChat;
        if (IChat::IUIHandler::ms_pInstance != nullptr)
            IChat::IUIHandler::ms_pInstance->AddLine(IChat::kSystemLine, GameText(0, 40, refusal));
        return true;
    }
    return false;
}

// Each of the three modes has its own box, whose kind decides the request sent later; in any other
// mode, such as the shop, no box opens.
void ItemWnd::OpenMoneyBox(std::uint32_t mode) const
{
    switch (mode) {
    case IInven::kNormal: OpenBox("ui_dropmoney.txt", kDropMoney); break;
    case IInven::kTrade: OpenBox("ui_sendmoney.txt", kOfferMoney); break;
    case IInven::kStorage: OpenBox("ui_savemoney.txt", kDepositMoney); break;
    default: break;
    }
}

void ItemWnd::PickBagCell(std::uint8_t x, std::uint8_t y)
{
    // Stored before the socket question, since the box's answer brings no bag place with it;
    // OnModalResult picks from here once the player agrees.
    m_Pending = {m_byPage, x, y};
    IInven::IUIHandler* inventory = Inventory();
    if (inventory == nullptr)
        return;
    if (inventory->IsSocketInsertion(m_Pending))
        OpenBox("ui_socket.txt", kSocket);
    else
        inventory->CQPick_Inven(m_Pending);
}

void ItemWnd::SplitBagCell(std::uint8_t x, std::uint8_t y)
{
    OpenBox("ui_stackcount.txt", kStackSplit);
    m_Pending = {m_byPage, x, y};
}

// Handles a click on the grid itself, which only matters while the cursor holds an item. The
// item's size is needed to work out its top left cell.
void ItemWnd::PickFromBag(std::int32_t parameter)
{
    IInven::IUIHandler* inventory = Inventory();
    const Framework::Article::Item::STOCK* row = RowOf(inventory != nullptr ? inventory->GetCursorItem() : nullptr);
    // A null inventory also gives a null row, so this one check covers the inventory pointer used
    // below.
    if (row == nullptr)
        return;
    inventory->CQPick_Inven(CellUnderPointer(parameter, m_byPage, row->byWidth, row->byHeight));
    Platform::DebugOutput("Call ~~~~~~~ IINVEN::IUIHANDLER()->CQPick_Inven( bagplace )\n");
}

bool ItemWnd::OnItemCell(const std::string& name, std::int32_t subtype)
{
    IInven::IUIHandler* inventory = Inventory();
    if (inventory == nullptr)
        return false;
    const std::vector<std::string> parts = SplitName(name);
    // Only a name of exactly three parts starting with the grid's name is a bag cell:
    // "slotbag_3_1" is x 3, y 1 on the shown page. For other cells x and y stay 0 and must not be
    // used.
    const bool bagCell = parts.size() == 3 && parts[0] == kBagGrid;
    const auto x = static_cast<std::uint8_t>(bagCell ? std::atoi(parts[1].c_str()) : 0);
    const auto y = static_cast<std::uint8_t>(bagCell ? std::atoi(parts[2].c_str()) : 0);
    switch (subtype) {
    case 1:
        if (parts.size() == 2 && parts[0] == kSuitCell) {
            inventory->CQPick_Suit(static_cast<std::uint32_t>(std::atoi(parts[1].c_str())));
            return true;
        }
        if (bagCell) {
            PickBagCell(x, y);
            return true;
        }
        // Neither equipment nor bag: the cell belongs to the particular window, which decides.
        return OnOtherPick(parts);
    case 2:
        // Cells outside the bag are taken without any use request; the split below treats them the
        // same way.
        if (bagCell)
            inventory->CQUse_InvenItem({m_byPage, x, y});
        return true;
    case 4:
    case 5: return OnHover(name, subtype);
    case 13:
        if (bagCell)
            SplitBagCell(x, y);
        return true;
    default: return false;
    }
}

// Subtype 4 colours the cell by whether the player may use the item on the cursor or, with an
// empty cursor, the item in the cell. Subtype 5 changes no colour and answers true only when the
// cell is missing.
bool ItemWnd::OnHover(const std::string& name, std::int32_t subtype) const
{
    auto* cell = FindControl<Framework::UI::Control::Item>(*this, name);
    if (subtype == 5)
        return cell == nullptr;
    if (cell == nullptr)
        return true;
    const Framework::Article::IItem* held = Inventory() != nullptr ? Inventory()->GetCursorItem() : nullptr;
    const Framework::Article::IItem* shown = held != nullptr ? held : cell->GetItem();
    if (shown != nullptr)
        cell->SetColor(IsUsable(shown) ? kUsableColor : kUnusableColor);
    return true;
}

void ItemWnd::RefreshBag(bool tint)
{
    IInven::IUIHandler* inventory = Inventory();
    m_Pages[0].clear();
    m_Pages[1].clear();
    if (inventory == nullptr)
        return;
    // An entry without an item ends the walk. Both pages are collected, not just the shown one;
    // the mask keeps the index within the two lists.
    for (IInven::BagEntry entry = inventory->FirstBagItem(); entry.pItem != nullptr; entry = inventory->NextBagItem())
        m_Pages[entry.stPlace.byPage & 1].push_back({entry.pItem, entry.stPlace.byX, entry.stPlace.byY, IsChosen(entry.pItem)});
    // Stored even when the layout has no grid, because clicks and the tabs take their page from
    // it.
    m_byPage = inventory->GetBagPage();
    if (m_pBag == nullptr)
        return;
    std::vector<Framework::UI::Control::ItemSlotEntry> shown;
    // The mark is 1 only for a chosen item while tinting is asked for; otherwise it is 0.
    for (const BagCell& cell : m_Pages[m_byPage & 1])
        shown.push_back({cell.item, cell.x, cell.y, static_cast<std::uint8_t>(tint && cell.chosen ? 1 : 0)});
    m_pBag->SetItems(shown, tint);
}

void ItemWnd::RefreshSuit(bool tint)
{
    IInven::IUIHandler* inventory = Inventory();
    // Each place is drawn even without an inventory, which empties all the cells. Place 4 belongs
    // to the control "suititem_4".
    for (std::uint32_t place = 0; place < IInven::E_SUITPLACE::__ACTIVE_MAX__; ++place) {
        Framework::Article::IItem* item = inventory != nullptr ? inventory->GetSuitItem(place) : nullptr;
        m_pSuit[place] = item;
        auto* cell = ShowInCell(Util::Format("%s_%u", kSuitCell, place), item);
        // An empty place gets no tint, because there is no item picture to colour.
        if (cell != nullptr && tint && RowOf(item) != nullptr)
            cell->SetItemColor(IsChosen(item) ? kOfferedTint : kPlainTint);
    }
    if (inventory != nullptr)
        m_byWeaponSet = inventory->GetWeaponSet();
}

void ItemWnd::RefreshTabs()
{
    // Both weapon tabs show the same set and must move together.
    for (const char* tab : {"tab_chang_shield", "tab_chang_weapon"}) {
        if (auto* button = FindControl<Framework::UI::Control::TabButton>(*this, tab))
            button->SelectTab(m_byWeaponSet);
    }
    if (auto* bag = FindControl<Framework::UI::Control::TabButton>(*this, "tab_chang_bag"))
        bag->SelectTab(m_byPage);
}

void ItemWnd::ShowMoney(const char* label, std::uint32_t money)
{
    if (auto* text = FindControl<Framework::UI::Control::Label>(*this, label))
        text->SetText(Util::FormatThousands(money));
}

void ItemWnd::RunCoolTime()
{
    // m_pBag was looked up once in the constructor and is null when the layout has no grid.
    if (m_pBag != nullptr)
        m_pBag->UpdateCoolTime();
}

} // namespace Framework::UIHandler::Handler::Common
