#pragma once
// What the item window tests share: the inventory's window logic that records every call, the
// named controls of an item window's layout, and the fixture over the real window builder and
// controls with items of the standard item sheets.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "chat_lines.h"
#include "fixed_options.h"
#include "inven_ui_stub.h"
#include "item_articles.h"
#include "item_rules.h"
#include "module/gamehandler/message.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "module/ui/construct.h"
#include "module/ui/uihandler.h"
#include "module/uihandler/handlers.h"
#include "numbered_text.h"
#include "recording_kernel.h"
#include "texture_shelf.h"
#include "ui_controls.h"
#include "ui_text.h"

namespace ItemWindows {

namespace GH = Framework::GameHandler;
namespace GM = Framework::GameHandler::Message;
using Framework::Article::IItem;
using Place = GH::IInven::BagPlace;
using Strings = std::vector<std::string>;

// Page, column and row in that order: {0, 3, 4} reads "0 3 4", the form the expected log lines
// use.
inline std::string Of(const Place& place) { return Util::Format("%u %u %u", place.byPage, place.byX, place.byY); }

// The inventory's window logic: the bag, equipment, cursor and money the test gives, every call
// written into the log.
class RecordingInven final : public InvenUIStub {
public:
    explicit RecordingInven(Strings& log) : m_Log(log) { Register(this); }
    ~RecordingInven() override { Unregister(); }

    void CQPick_Inven(const IInven::BagPlace& place) override { m_Log.push_back("pick " + Of(place)); }
    void CQUse_InvenItem(const IInven::BagPlace& place) override { m_Log.push_back("use " + Of(place)); }
    void CQPick_Suit(std::uint32_t place) override { m_Log.push_back("suit " + std::to_string(place)); }
    void CQSwap_Weapon(std::uint8_t set) override { m_Log.push_back("swap " + std::to_string(set)); }
    void CQPick_Stack(const IInven::BagPlace& place, std::uint8_t count) override
    {
        // std::to_string takes the byte as an int, so a count of 7 is logged as the digit 7 and
        // not as a control character.
        m_Log.push_back("split " + Of(place) + " " + std::to_string(count));
    }
    bool HideWindow() override
    {
        m_Log.push_back("hide");
        return true;
    }
    void CQDrop_Money(std::uint32_t amount) override { m_Log.push_back("drop " + std::to_string(amount)); }
    void SetBagPage(std::uint8_t shown) override { m_Log.push_back("page " + std::to_string(shown)); }
    bool IsSocketInsertion(const IInven::BagPlace&) override { return socketing; }
    IInven::BagEntry FirstBagItem() override
    {
        // Starts the walk over the bag again; an empty bag gives the empty entry at once.
        m_dwNext = 0;
        return NextBagItem();
    }
    // Past the last entry the index stays put and an empty entry marks the end, however often it
    // is asked for.
    IInven::BagEntry NextBagItem() override { return m_dwNext < bag.size() ? bag[m_dwNext++] : IInven::BagEntry{}; }
    std::uint32_t GetMoney() override { return money; }
    // Only place 3 can hold equipment, which lets a test check a filled and an empty cell with one
    // item.
    IItem* GetSuitItem(std::uint32_t place) override { return place == 3 ? worn : nullptr; }
    IItem* GetCursorItem() override { return cursor; }
    std::uint8_t GetBagPage() const override { return page; }
    std::uint8_t GetWeaponSet() const override { return weaponSet; }
    std::uint8_t IsWindowShown() const override { return 1; }
    std::uint32_t GetState() const override { return mode; }

    // Walked in this order and with the items of all pages, so picking out the shown page is left
    // to the window.
    std::vector<IInven::BagEntry> bag;
    IItem* worn = nullptr; // at place 3
    IItem* cursor = nullptr;
    std::uint32_t money = 0;
    // SetBagPage only logs and leaves this value alone, so a page that changes after a tab click
    // is the window's own.
    std::uint8_t page = 0;
    std::uint8_t weaponSet = 0;
    std::uint32_t mode = 0;
    bool socketing = false;

private:
    Strings& m_Log;
    std::size_t m_dwNext = 0;
};

// The named controls of an item window's layout: the bag, money, exit and drop buttons, tabs and
// the thirteen equipment cells, then the extra lines.
inline // The named controls of both layouts.
std::vector<std::string> Layout(const std::string& window, std::initializer_list<const char*> extra)
{
    // A rect is left, top, width and height. The bag is 320 by 160 with cells of 32, which makes
    // ten columns and five rows.
    std::vector<std::string> lines = {"<window> name " + window + " rect 0 0 600 500 </window>",
                                      "<itemslot> id slotbag rect 0 0 320 160 cellsize 32 32 </itemslot>",
                                      "<label> id lbl_money rect 0 170 100 20 </label>",
                                      "<button> id btn_exit rect 100 170 20 20 </button>",
                                      "<button> id btn_drop rect 120 170 20 20 </button>",
                                      "<tab> id tab_chang_weapon rect 0 200 60 20 </tab>",
                                      "<tab> id tab_chang_shield rect 60 200 60 20 </tab>",
                                      "<tab> id tab_chang_bag rect 120 200 60 20 </tab>"};
    // Cells stand 40 apart, so suititem_3 starts at 120. They are 64 wide and overlap, which does
    // not matter because the tests name the control in each event instead of hitting it by
    // position.
    for (int place = 0; place < 13; ++place)
        lines.push_back(Util::Format("<item> id suititem_%d rect %d 230 64 96 cellsize 2 3 type suit </item>", place, place * 40));
    for (const char* line : extra)
        lines.emplace_back(line);
    return lines;
}

class ItemWindowFixture : public ItemArticleTest {
protected:
    void SetUp() override
    {
        ItemArticleTest::SetUp();
        // Set before any window exists, so text is measured the same way from the first label on.
        kernel.SetTextMeasurer(&measurer);
        Framework::UIHandler::CreateHandlers();
    }
    void TearDown() override
    {
        // Handlers go before the base fixture is torn down, while the doubles they use are still
        // alive: members are destroyed only after TearDown.
        Framework::UIHandler::DestroyHandlers();
        ItemArticleTest::TearDown();
    }

    template <typename Window>
    Window* Open(std::int32_t id)
    {
        // Null if the factory makes nothing or a window of another type, so a test asserts the
        // result before it uses it.
        return dynamic_cast<Window*>(Framework::UI::IUIHandler::IFactory::ms_pInstance->Create(id));
    }
    // The codes of the boxes opened so far, with their layouts and owners.
    Strings Boxes() const
    {
        Strings opened;
        // Reading removes nothing, so a later call lists the earlier boxes again. Code 0x0501 for
        // owner 8 reads "0501 ui_dropmoney.txt 8".
        for (const auto* show : kernel.PostedOf<GM::MsgBox::ShowUI>())
            opened.push_back(Util::Format("%04X %s %d", show->m_wCode, show->m_strLayout.c_str(), show->m_nOwner));
        return opened;
    }
    template <typename Control>
    Control* Find(const Framework::UI::IUIHandler& window, const std::string& name)
    {
        Framework::UI::IControl::IComposite* composite = window.GetWindow()->FindByName(name);
        // Null for a missing name as well as for a control of another type.
        return composite != nullptr ? dynamic_cast<Control*>(composite->GetControl()) : nullptr;
    }
    IItem* InBag(std::uint16_t index, Place place, std::uint8_t stack = 0)
    {
        IItem* item = Make(index, stack);
        inven.bag.push_back({place, item});
        return item;
    }

    // Declared before inven, which keeps a reference to it: members are destroyed in reverse
    // order.
    Strings log;
    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    UIDoubles::ByteMeasurer measurer;
    UIDoubles::Log drawn;
    UIDoubles::RecordingDrawFactory draws{drawn};
    Framework::UI::Construct::Provider construct;
    TextureShelf shelf;
    FixedOptions fixedOptions;
    NumberedText texts;
    ChatLines chat;
    ItemRules usability;
    RecordingInven inven{log};
};

} // namespace ItemWindows
