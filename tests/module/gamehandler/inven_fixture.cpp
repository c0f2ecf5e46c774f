/*
 * Builds the world an inventory test starts in, takes it down again and gives tests short ways to
 * arrange items, money and actions. SetUp loads the item rows before the character record, places
 * the actor, then has the registry create the handlers, and last empties what that recorded. The
 * arranging helpers go straight to the character's own containers, so they send no requests.
 * TearDown takes the fakes out of their instance slots before the registry's destroy-all runs.
 */
#include "inven_fixture.h"

#include "item_sheets.h"
#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/article/item/icursor.h"
#include "share/logicobject/article/item/isuit.h"

namespace InvenFixture {

namespace {

std::string InventorySheet()
{
    SheetWriter writer;
    writer.Row(std::vector<std::string>(ItemRow::kColumns, "Title"));
    // The two numbers after the index are the high and low byte of the item type: 5 and 1 make
    // 0x0501, which is 1281, and 4 and 15 make 1039.
    const ItemRow rows[] = {
        ItemRow(Rows::kTonic, 0, 1).Stacks(20).Set(6, 77),
        ItemRow(Rows::kArmour, 5, 1).Size(2, 3),
        ItemRow(Rows::kUpgradeStone, 1, 1),
        ItemRow(Rows::kOtherStone, 1, 1),
        ItemRow(Rows::kQuiver, 4, 15).Stacks(255),
    };
    for (const ItemRow& row : rows)
        writer.Row(row.Cells());
    return writer.Text();
}

// Clears the interface's instance when it is the fake, so that the destroy-all leaves the fake
// alone.
template <typename Interface, typename Fake>
void Withdraw(Fake& fake)
{
    if (Interface::ms_pInstance == &fake)
        Interface::ms_pInstance = nullptr;
}

} // namespace

void InvenTest::SetUp()
{
    CharacterWorldTest::SetUp();
    Load(Index::Item, InventorySheet());
    upgrades.Insert({Framework::Article::Item::STOCK::E_CODE::SWORD, 0, Rows::kUpgradeStone, 500, {}});
    ASSERT_TRUE(pc->LoadInfoRecord(Record()));
    pc->SetObjectId(kOwnId);
    clock.SetServer(kNow);
    own = new StubActor(Model2::AT_PC, kOwnId);
    own->state.position = {100.0f, 100.0f};
    ASSERT_TRUE(actors.Add(kOwnId, own));
    player.pc = pc;
    player.actor = own;
    Act(Packet::ActionType::STAND);
    GH::CreateAll();
    // Creating the handlers may post messages; tests that count posts, such as those expecting no
    // RefreshAll, need to start from zero.
    kernel.posted.clear();
    debugOutput.clear();
}

void InvenTest::TearDown()
{
    Withdraw<GH::IChat::IUIHandler>(chat);
    Withdraw<GH::IParty::IReference>(party);
    Withdraw<GH::IMainToolBar::IReference>(toolbar);
    Withdraw<GH::ITrade::IUIHandler>(tradeWindow);
    Withdraw<GH::ITrade::INetHandler>(tradePackets);
    Withdraw<GH::ITrade::IReference>(tradeData);
    Withdraw<GH::IUpgrade::IUIHandler>(upgradeWindow);
    Withdraw<GH::IUpgrade::IReference>(upgradeSlots);
    Withdraw<GH::IOperation::IItemFunc>(itemRules);
    Withdraw<GH::IOperation::IPCFunc>(appearance);
    GH::DestroyAll();
    CharacterWorldTest::TearDown();
}

IItem* InvenTest::InBag(std::uint16_t index, Place place, std::uint8_t stack)
{
    IItem* item = Make(index, stack);
    // A refused item fails the test but is still returned.
    EXPECT_TRUE(Of<IItem::IBag>().PutItem(place, item)) << index;
    return item;
}

IItem* InvenTest::Worn(std::uint16_t index, std::uint8_t place, std::uint8_t stack)
{
    IItem* item = Make(index, stack);
    EXPECT_TRUE(Of<IItem::ISuit>().Put(place, item)) << index;
    return item;
}

IItem* InvenTest::Held() { return Framework::Article::Item::HeldItem(&Of<IItem::ICursor>()); }

std::uint32_t InvenTest::Money() { return *Of<IItem::IBag>().GetAccount()->Get(); }

void InvenTest::SetMoney(std::uint32_t amount) { Of<IItem::IBag>().GetAccount()->Set(amount); }

void InvenTest::Act(Packet::ActionType type, std::uint32_t time)
{
    Packet::ActionRecord record;
    ASSERT_TRUE(Packet::ActionRecord::Init(record, type, time, 0));
    // With the default time the attack ends at 1005000, so it is still running at the clock's
    // 1000000.
    if (type == Packet::ActionType::ATTACK)
        record.SetU32<Packet::ActionRecord::kAttackEndAt>(time + 5000);
    ASSERT_TRUE(Of<Framework::Article::IAction::IManager>().GetAction()->SetAction(record));
}

std::vector<std::string> InvenTest::Lines() const
{
    std::vector<std::string> lines;
    for (const auto& [kind, text] : chat.lines)
        lines.push_back(std::to_string(kind) + "|" + text);
    return lines;
}

} // namespace InvenFixture
