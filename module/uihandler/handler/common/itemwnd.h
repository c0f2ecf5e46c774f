#pragma once
// What the item windows share that show the player's bag and equipment (the inventory window and
// the trade window): the bag grid "slotbag" with its two page lists, the thirteen equipment cells
// "suititem_0" to "suititem_12", the weapon-set and bag-page tabs, the money and stack boxes they
// open and act on, the cell under the pointer for the cursor's item, the hover colours, and the
// one reader of a box's text.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "module/gamehandler/inven.h"
#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UI::Control {
class Item;
class ItemSlot;
}

namespace Framework::UIHandler::Handler::Common {

// The box text as an amount of money: a whole decimal number without sign, at most
// 1,000,000,000; anything else (empty, a sign, other characters, more) is none.
std::optional<std::uint32_t> ReadAmount(const std::string& text);
// The box text as a piece count of a stack of `stack` pieces: a whole decimal number from 1 to the
// stack; anything else is none.
std::optional<std::uint8_t> ReadStackCount(const std::string& text, std::uint8_t stack);
// The texts (type 0, category kTypedCategory) that tell why a box's count or amount was refused:
// not a whole number from 1 up, more than the stack holds (its "%d" the stack), more money than
// is moved at once (its "%d" the most).
inline constexpr std::uint16_t kTypedCategory = 110;
inline constexpr std::uint16_t kNotAWholeNumber = 120;
inline constexpr std::uint16_t kMoreThanTheStack = 121;
inline constexpr std::uint16_t kMoreThanAnAmount = 122;
// Tells in the chat, as a system line, why the box text that ReadAmount (tooMany
// kMoreThanAnAmount) or ReadStackCount (tooMany kMoreThanTheStack) refused is refused: a whole
// number above the limit is too many, anything else no whole number from 1 up.
void RefuseTyped(const std::string& text, std::uint16_t tooMany, std::uint32_t limit);
// The most money a box moves at once.
inline constexpr std::uint32_t kMostAmount = 1000000000;

// Opens the message box of the layout (under "UI/Game2/MsgBox/") with the code (family << 8) |
// sub-code, owned by the window id, its progress bar running the milliseconds.
void OpenMessageBox(const char* layout, std::uint8_t family, std::uint8_t subCode, std::int32_t owner, std::uint32_t time = 10000);

// Shows the item's model at the cell size of its row in the cell and binds it with its count
// shown; without an item (or its row) the model 0 at 1 x 1 and no item.
void ShowItem(Framework::UI::Control::Item& cell, const Framework::Article::IItem* item);

// The parts of a control name split at "_" ("slotbag_2_1" gives "slotbag", "2", "1").
std::vector<std::string> SplitName(const std::string& name);
// The cell under the pointer at which the cursor's item of w x h cells lies with its centre:
// the click parameter holds the pointer's tenths of a cell (x high 16 bits, y low 16 bits).
Framework::GameHandler::IInven::BagPlace CellUnderPointer(std::int32_t parameter, std::uint8_t page, std::int32_t w,
                                                           std::int32_t h);

class ItemWnd : public Base {
public:
    // The box families and sub-codes the item windows open (the code is (family << 8) | sub-code).
    enum Box : std::uint8_t {
        kDropMoney = 1,
        kOfferMoney = 2,
        kDepositMoney = 3,
        kSocket = 4,
        kStackSplit = 5,
    };
    // The tints of chosen (offered) items, and of the rest.
    static constexpr std::uint32_t kOfferedTint = 0xAA333333u;
    static constexpr std::uint32_t kPlainTint = 0xFFFFFFFFu;
    // The highlight of an item cell under the pointer: usable, or not.
    static constexpr std::uint32_t kUsableColor = 0x40000060u;
    static constexpr std::uint32_t kUnusableColor = 0x60B00000u;

    // Builds the layout and switches on the bag grid's cool-time display.
    ItemWnd(std::uint32_t id, const std::string& layout);

    // Acts on the window's own boxes answered 1: 1 drop money, 2 offer money, 3 deposit money
    // (the box text an amount), 4 the socket stone at the pending place, 5 the stack split at
    // the pending place (the box text a piece count of that stack). False for another owner; its
    // own boxes are taken whatever the result.
    bool OnModalResult(std::int32_t owner, std::uint8_t subCode, std::int32_t result, const std::string& text) override;

    const Framework::GameHandler::IInven::BagPlace& GetPendingPlace() const { return m_Pending; }
    std::uint8_t GetShownPage() const { return m_byPage; }
    std::uint8_t GetWeaponSet() const { return m_byWeaponSet; }

protected:
    struct BagCell {
        Framework::Article::IItem* item = nullptr;
        std::uint8_t x = 0;
        std::uint8_t y = 0;
        bool chosen = false;
    };

    // Opens the box of the layout (under "UI/Game2/MsgBox/") and sub-code, owned by this window,
    // with the window's box time.
    void OpenBox(const char* layout, Box box) const;
    // The milliseconds the window's boxes run (10000 unless set).
    void SetBoxTime(std::uint32_t time) { m_dwBoxTime = time; }
    // Whether a bag or worn item is shaded as chosen by the window's feature. Default: it is
    // offered to the trade.
    virtual bool IsChosen(const Framework::Article::IItem* item) const;
    // The item cell of the name shows the item (its index and size from its row) with its count,
    // or nothing; whether the window has the cell.
    Framework::UI::Control::Item* ShowInCell(const std::string& name, const Framework::Article::IItem* item);
    // A tab event: "tab_chang_bag" shows the page of the parameter (the inventory's page too, then
    // OnPageShown); the weapon tabs add the chat line (40, refusal) and change nothing. Whether
    // taken.
    bool OnTab(const std::string& name, std::int32_t subtype, std::int32_t parameter, std::uint16_t refusal);
    // After the bag tab showed another page. Default: nothing.
    virtual void OnPageShown() {}
    // The money box of the inventory's mode (0 drop, 2 offer, 3 deposit); nothing for another mode.
    void OpenMoneyBox(std::uint32_t mode) const;
    // A pick on a bag cell: the pending place becomes {shown page, x, y}; the socket stone box
    // opens when the cursor's stone would go into the item there, else the cell is clicked.
    void PickBagCell(std::uint8_t x, std::uint8_t y);
    // A split on a bag cell: the pending place becomes {shown page, x, y} and the split box opens.
    void SplitBagCell(std::uint8_t x, std::uint8_t y);
    // The bag grid clicked with the click parameter: the cursor's item goes to the cell under the
    // pointer; nothing with an empty cursor.
    void PickFromBag(std::int32_t parameter);
    // An item cell's event: a pick (1) of an equipment cell "suititem_N" or a bag cell
    // "slotbag_X_Y", a use (2) and a split (13) of a bag cell, the pointer over (4) or gone (5);
    // a pick of another cell goes to OnOtherPick. Whether taken.
    bool OnItemCell(const std::string& name, std::int32_t subtype);
    // A pick of an item cell of another name, split at "_": whether taken. Default: not taken.
    virtual bool OnOtherPick(const std::vector<std::string>& parts) { return (void)parts, false; }
    // Rereads the bag into the page lists and shows the shown page; with `tint` the chosen items
    // are shaded.
    void RefreshBag(bool tint);
    // Rereads the equipment into the cells; with `tint` each shown item is shaded when chosen.
    void RefreshSuit(bool tint);
    // The tabs select the weapon set's and the shown page's tab.
    void RefreshTabs();
    // The money in the label with "," between groups of three digits.
    void ShowMoney(const char* label, std::uint32_t money);
    void RunCoolTime();
    void SetShownPage(std::uint8_t page) { m_byPage = page; }
    void SetWeaponSet(std::uint8_t set) { m_byWeaponSet = set; }
    const std::vector<BagCell>& GetPage(std::uint8_t page) const { return m_Pages[page & 1]; }

private:
    bool OnHover(const std::string& name, std::int32_t subtype) const;

    Framework::UI::Control::ItemSlot* m_pBag = nullptr; // in the window
    std::vector<BagCell> m_Pages[2];
    Framework::Article::IItem* m_pSuit[Framework::GameHandler::IInven::E_SUITPLACE::__ACTIVE_MAX__] = {};
    Framework::GameHandler::IInven::BagPlace m_Pending;
    std::uint8_t m_byPage = 0;
    std::uint8_t m_byWeaponSet = 0;
    std::uint32_t m_dwBoxTime = 10000;
};

} // namespace Framework::UIHandler::Handler::Common
