// The creatures besides the player character: their Open over the creature tables, the monster's
// and servant's state computation, and what their release gives back.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "creature_tables.h"
#include "share/logicobject/article/action/state/container.h"
#include "share/logicobject/article/factory/provider.h"
#include "share/logicobject/article/iaction.h"
#include "share/logicobject/article/ipoint.h"
#include "share/logicobject/article/isize.h"
#include "share/logicobject/article/istatus.h"
#include "share/logicobject/article/item/ishop.h"
#include "share/logicobject/article/item/itrade.h"
#include "share/logicobject/article/item/provider.h"
#include "share/logicobject/article/money/provider.h"
#include "share/logicobject/article/state/manager.h"
#include "share/logicobject/article/status/flyweight/container.h"
#include "share/logicobject/article/status/provider.h"
#include "share/logicobject/creature/item/provider.h"
#include "share/logicobject/creature/minipc/provider.h"
#include "share/logicobject/creature/money/provider.h"
#include "share/logicobject/creature/monster/provider.h"
#include "share/logicobject/creature/npc/provider.h"
#include "share/logicobject/creature/remote/provider.h"
#include "share/logicobject/creature/servant/provider.h"
#include "share/logicobject/creature/tradepc/provider.h"
#include "share/logicobject/support/config/provider.h"
#include "share/packet/bytes.h"

namespace {

namespace Article = Framework::Article;
namespace Beings = Framework::Creature;
namespace Option = Framework::Loader::Option;
using Article::StateRecord;

// Holds one pool for each kind of creature, along with the pools and tables their parts draw on.
// Tests open a creature from its row, may hang options on it through a status, compute its state
// for a given time and hand it back.
class OtherCreatureTest : public CreatureTableTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, then the standard sheets and the two creature sheets. The
        // log is cleared last, so that a test may demand an empty log or count its own lines.
        CreatureTableTest::SetUp();
        LoadStandardSheets();
        // Monster 1 and servant 2: maximum HP 500, recovery 3, melee 10 to 20, second attack 30
        // to 40, block 40, fire resistance 95, size 258.
        for (auto [rows, attack, index] : {std::tuple{CreatureSheets::kMonsterRows, CreatureSheets::kMonsterAttack, 1},
                                           std::tuple{CreatureSheets::kServantRows, CreatureSheets::kServantAttack, 2}}) {
            // In a vertical sheet each creature is a column, so Set takes the row, then the
            // column, then the value. Column 1 is the only creature here.
            SheetGrid sheet = CreatureSheets::Vertical(rows, {static_cast<std::uint16_t>(index)});
            sheet.Set(2, 1, 258).Set(5, 1, 500).Set(6, 1, 3).Set(11, 1, 40).Set(14, 1, 95).Set(18, 1, 2);
            // The second attack's rows lie 45 below those of the first. In each, the minimum is
            // one row past the start and the maximum two rows past it.
            sheet.Set(attack + 1, 1, 10).Set(attack + 2, 1, 20).Set(attack + 45 + 1, 1, 30).Set(attack + 45 + 2, 1, 40);
            LoadCreatures(index == 1 ? Creatures::Monster : Creatures::Servant, sheet.Text());
        }
        debugOutput.clear();
    }

    // A status that adds the option values to the creature's status buffer.
    void Options(Framework::ICreature& creature, const std::vector<std::pair<std::uint32_t, std::int32_t>>& values)
    {
        Article::Status::Stock stock;
        // Each call takes a new code, 1, then 2 and so on, so two calls for one creature give two
        // separate statuses with rows of their own.
        stock.wCode = ++m_code;
        // The option count doubles as the next free index, so the values fill the array from the
        // front. The caller must not pass more than the array holds.
        for (const auto& [code, value] : values)
            stock.stOption[stock.dwOptionCount++] = {code, value};
        statusRows.Insert(stock);
        std::uint8_t block[Article::Status::IMemento::kSize] = {};
        Packet::PutU32(block, stock.wCode);
        Article::IStatus* status = statusPool->Create(1, nullptr);
        status->GetMemento()->Init(block);
        // The row is looked up by code, so it has to be inserted before this point.
        status->SetFlyweight(statusRows.Find(stock.wCode));
        creature.GetArticleOf<Article::IStatus::IBuffer>()->Add(status);
    }

    Article::IState::IManager& State(Framework::ICreature& creature) { return *creature.GetArticleOf<Article::IState::IManager>(); }
    // Brings the state up to the given time and returns its record. Calls for one creature must go
    // forward in time, as an older time is refused.
    const StateRecord& At(Framework::ICreature& creature, std::uint32_t now)
    {
        // An ASSERT would not compile here, because it returns without a value from a function
        // that must return a reference.
        EXPECT_TRUE(State(creature).UpdateState(now));
        return *State(creature).GetState(now)->GetRecord();
    }
    Article::IPoint& Point(Framework::ICreature& creature) { return *creature.GetArticleOf<Article::IPoint::IManager>()->GetValue(); }

    // Closes the creature and gives it back to its pool.
    template <typename Pool, typename Kind>
    void GiveBack(Pool& pool, Kind* creature)
    {
        // Closing comes before the release. Some tests call it on a creature that is already
        // closed or never opened, so Reset has to bear both.
        creature->Reset();
        pool.Release(1, creature);
    }

    // Members are destroyed in reverse order. The item, money and status pools stand before the
    // creature pools so that they outlive the creatures that took values from them.
    Article::Item::Factory itemPool;
    Article::Money::Factory moneyPool;
    std::unique_ptr<Article::Status::Factory::Provider> statusPool = std::make_unique<Article::Status::Factory::Provider>();
    Article::Status::Flyweight::Container statusRows;
    Framework::Support::Config::Provider config;
    Article::Action::State::Container actionStates;
    Article::Factory::Provider articles;
    Beings::Monster::Factory monsterPool;
    Beings::Servant::Factory servantPool;
    Beings::NPC::Factory npcPool;
    Beings::Remote::Factory remotePool;
    Beings::Money::Factory moneyCreatures;
    Beings::Item::Factory itemCreatures;
    Beings::MiniPC::Factory miniPool;
    Beings::TradePC::Factory partners;

private:
    // The code last used by Options; the first status gets 1.
    std::uint16_t m_code = 0;
};

TEST_F(OtherCreatureTest, MonsterAndServantOpenOnTheirRows)
{
    Beings::IMonster* monster = monsterPool.Create(1, nullptr);
    Beings::IServant* servant = servantPool.Create(1, nullptr);
    EXPECT_TRUE(monster->Open(4, 1));
    EXPECT_TRUE(servant->Open(4, 2));
    // The casts give both pointers the common base type, which the braced list needs to have a
    // single element type.
    for (Framework::ICreature* creature : {static_cast<Framework::ICreature*>(monster), static_cast<Framework::ICreature*>(servant)}) {
        EXPECT_EQ(creature->GetMapIndex(), 4);
        EXPECT_FLOAT_EQ(Point(*creature).GetPoints()->fHP, 500.0f);
        EXPECT_FLOAT_EQ(Point(*creature).GetPoints()->fMaxHP, 500.0f);
        // The sheets give size 258, and 258 - 256 = 2 is what one byte keeps of it.
        EXPECT_EQ(creature->GetArticleOf<Article::ISize::IManager>()->GetValue()->GetSize(), 2);
        EXPECT_NE(creature->GetArticleOf<Article::IAction::IManager>()->GetAction()->GetCreature(), nullptr);
    }
    EXPECT_EQ(monster->GetStock()->nMaxHP, 500);
    EXPECT_EQ(servant->GetRow()->Get()->wIndex, 2);
    EXPECT_TRUE(debugOutput.empty());

    // Neither sheet has a row 9. The failed Open also drops the row of the earlier successful one,
    // so GetStock answers null and not monster 1.
    std::uint16_t missing = 9;
    EXPECT_FALSE(monster->Open(4, missing));
    EXPECT_EQ(monster->GetStock(), nullptr);
    monster->Reset();
    EXPECT_EQ(monster->GetIndex(), 0);
    GiveBack(monsterPool, monster);
    GiveBack(servantPool, servant);
}

TEST_F(OtherCreatureTest, MonsterStateFromItsRowAndOptions)
{
    Beings::IMonster* monster = monsterPool.Create(1, nullptr);
    ASSERT_TRUE(monster->Open(1, 1));
    // The options come in two statuses, so the state has to sum over the whole buffer and not read
    // a single entry.
    Options(*monster, {{Option::HP_MAX_ADD, 50}, {Option::DAMAGE_PHYSICAL_MUL, 50}});
    Options(*monster, {{Option::RESIST_FIRE_ADD, 10}, {Option::RATING_BLOCKING_ADD, 5}});
    const StateRecord& record = At(*monster, 1000);
    // The row's 500 plus the added 50.
    EXPECT_FLOAT_EQ(record.fMaxHP, 550.0f);
    // A multiplier of 50 means half as much again: 10 becomes 15 and 20 becomes 30. The second
    // attack feeds both range and magic, where 30 becomes 45 and 40 becomes 60.
    EXPECT_EQ(record.stDamage.stAttack.nMin, 15);
    EXPECT_EQ(record.stDamage.stAttack.nMax, 30);
    EXPECT_EQ(record.stDamage.stRange.nMin, 45);
    EXPECT_EQ(record.stDamage.stMagic.nMax, 60);
    // 95 + 10 would be 105, but a resistance is capped at 100.
    EXPECT_EQ(record.byResist[0], 100);
    EXPECT_EQ(record.byBlock, 45);
    EXPECT_EQ(record.wAttackRating, 0);
    // A refused time must leave the last update at 1000. The monster does this without writing to
    // the log, unlike the servant, which warns.
    EXPECT_FALSE(State(*monster).UpdateState(999)) << "an older time changes nothing";
    EXPECT_EQ(State(*monster).GetLastUpdate(), 1000u);
    EXPECT_TRUE(debugOutput.empty());
    GiveBack(monsterPool, monster);
}

TEST_F(OtherCreatureTest, BlockingOptionsStayWithin0To100ForBothKinds)
{
    // Each pair is an option and the block expected from the row's 40: 40 + 5 = 45, 40 + 70 = 110
    // is cut to 100, 40 - 15 = 25, and 40 - 70 = -30 is raised to 0. The limits must be applied to
    // the signed sum, since -30 put straight into a byte would read 226.
    const std::pair<std::int32_t, int> cases[] = {{5, 45}, {70, 100}, {-15, 25}, {-70, 0}};
    for (const auto& [option, block] : cases) {
        SCOPED_TRACE(option);
        // Fresh creatures for each case keep the options from adding up across the cases.
        Beings::IMonster* monster = monsterPool.Create(1, nullptr);
        Beings::IServant* servant = servantPool.Create(1, nullptr);
        ASSERT_TRUE(monster->Open(1, 1));
        ASSERT_TRUE(servant->Open(1, 2));
        Options(*monster, {{Option::RATING_BLOCKING_ADD, option}});
        Options(*servant, {{Option::RATING_BLOCKING_ADD, option}});
        EXPECT_EQ(At(*monster, 2000).byBlock, block);
        EXPECT_EQ(At(*servant, 2000).byBlock, block);
        GiveBack(monsterPool, monster);
        GiveBack(servantPool, servant);
    }
}

TEST_F(OtherCreatureTest, AServantRecoversByTheRecoveryConstants)
{
    Beings::IServant* servant = servantPool.Create(1, nullptr);
    ASSERT_TRUE(servant->Open(1, 2));
    // This first update also fixes time 1000 as the start of the interval that the next one
    // covers.
    EXPECT_FLOAT_EQ(At(*servant, 1000).fHPRate, 0.0f) << "no recovery without a recovery option";

    Framework::Support::ConfigRecord constants;
    constants.byHPRecoveryFactor = 7;
    constants.wHPFullRecoveryTime = 1;
    config.Set(constants);
    Options(*servant, {{Option::HP_RECOVERY_ADD, 1}});
    // Lowered from 500, so that there is room below the maximum for the recovery to show.
    Point(*servant).SetHP(100.0f);
    const StateRecord& record = At(*servant, 3000);
    EXPECT_FLOAT_EQ(record.fHPRate, 3.0f);
    // 100 + 3 * 2 = 106. The rate just computed counts for the whole interval since 1000, although
    // the option was added after that update.
    EXPECT_FLOAT_EQ(record.fHP, 106.0f) << "3 per second over 2000 ms";
    // The recovered value is written back to the creature's points and does not stay in the state
    // record alone.
    EXPECT_FLOAT_EQ(Point(*servant).GetPoints()->fHP, 106.0f);

    EXPECT_FALSE(State(*servant).UpdateState(2999));
    EXPECT_EQ(Lines("[[[ WARNING ]]] new timestamp is older than old timestamp...State::Manager::UpdateState()\n"), 1);

    // The recovery option is still in the buffer, so only the zero factor can bring the rate to 0.
    // It must also leave one report.
    constants.byHPRecoveryFactor = 0;
    config.Set(constants);
    EXPECT_FLOAT_EQ(At(*servant, 4000).fHPRate, 0.0f) << "a recovery factor of 0 gives no recovery";
    EXPECT_EQ(ReportsFrom("state/creatures.cpp"), 1);
    GiveBack(servantPool, servant);
}

TEST_F(OtherCreatureTest, RemoteChargeStaysWithinItsRowsMaximum)
{
    LoadCreatures(Creatures::Remote, SheetWriter()
                                         .Row({"Index", "A", "B", "C", "Name", "E", "F", "G", "H", "Charge", "Byte"})
                                         .Row({"1", "5", "0", "0", "Arrow", "0", "0", "0", "0", "3", "9"})
                                         .Text());
    Beings::IRemote* remote = remotePool.Create(1, nullptr);
    Beings::IRemote::RemoteRecord record;
    record.wIndex = 1;
    ASSERT_TRUE(remote->Open(2, record));
    // Opening sets the charge to the row's maximum of 3. Setting 3 is therefore allowed, while 4
    // is refused and leaves the old value.
    EXPECT_EQ(remote->GetCharge(), 3);
    EXPECT_EQ(remote->GetRowByte(), 9);
    EXPECT_TRUE(remote->SetCharge(3));
    EXPECT_FALSE(remote->SetCharge(4));
    EXPECT_EQ(remote->GetCharge(), 3);
    remote->Reset();
    // The sheet has only row 1, so this Open fails and the remote must count as closed. IsOpened
    // is reached through the concrete class.
    record.wIndex = 2;
    EXPECT_FALSE(remote->Open(2, record));
    EXPECT_EQ(dynamic_cast<Beings::Remote::Provider*>(remote)->IsOpened(), 0);
    remotePool.Release(1, remote);
}

TEST_F(OtherCreatureTest, AnNpcOpensTheShopOfItsFirstShopJob)
{
    SheetGrid sheet = CreatureSheets::Vertical(10, {11, 12});
    // Column 1 is NPC 11, whose last value, 12, comes back below as its shop index. Column 2 is
    // NPC 12, which has the same 3 and 7 but no shop entry.
    sheet.Set(5, 1, 2).Set(6, 1, 3).Set(7, 1, 7).Set(8, 1, 0).Set(9, 1, 12);
    sheet.Set(5, 2, 1).Set(6, 2, 3).Set(7, 2, 7);
    LoadCreatures(Creatures::NPC, sheet.Text());
    Article::Item::Shop::Stock shop;
    shop.wIndex = 12;
    shop.stTab.SetSize(1);
    shop.stTab[0].stToken.SetSize(1);
    shop.stTab[0].stToken[0].wSet = 1;
    // The shop row must be in place before the smith opens, because Open also fills its shop. The
    // one token names set 1, which yields the potion found below.
    shops.Insert(shop);

    Beings::INPC* smith = npcPool.Create(1, nullptr);
    ASSERT_TRUE(smith->Open(3, {11, 5, 6, 0}));
    EXPECT_TRUE(smith->HasShop());
    auto* goods = smith->GetArticleOf<Article::IItem::IShop>();
    EXPECT_EQ(goods->GetShopIndex(), 12);
    ASSERT_NE(goods->First(), nullptr);
    EXPECT_EQ(goods->First()->GetIndex(), Items::kPotion);
    EXPECT_EQ(smith->GetArticleOf<Article::IAction::IManager>()->GetAction()->GetType(), Packet::ActionType::STAND);

    // An NPC without a shop job still opens; its shop is just empty.
    Beings::INPC* guard = npcPool.Create(1, nullptr);
    EXPECT_TRUE(guard->Open(3, {12, 0, 0, 0}));
    EXPECT_FALSE(guard->HasShop());
    EXPECT_EQ(guard->GetArticleOf<Article::IItem::IShop>()->First(), nullptr);

    // An unknown index, in contrast, makes Open fail with one line in the log, and the NPC stays
    // closed.
    Beings::INPC* stranger = npcPool.Create(1, nullptr);
    EXPECT_FALSE(stranger->Open(3, {99, 0, 0, 0}));
    EXPECT_EQ(Lines("NPC Flyweight is NULL... So NPC LogicObject Creation is Fail\n"), 1);
    EXPECT_EQ(dynamic_cast<Beings::NPC::Provider*>(stranger)->IsOpened(), 0);

    smith->Reset();
    EXPECT_EQ(itemPool.Count(), 0u) << "closing the shop gives its goods back";
    EXPECT_EQ(smith->GetRecord()->wIndex, 0);
    for (Beings::INPC* npc : {smith, guard, stranger})
        GiveBack(npcPool, npc);
}

TEST_F(OtherCreatureTest, AMiniPcNameOf25CharactersBecomesEmpty)
{
    Beings::IMiniPC* other = miniPool.Create(1, nullptr);
    Beings::IMiniPC::MiniPCRecord record;
    const std::string name(24, 'n');
    // The string's copy writes no terminator, so the character after the 24th must already be 0
    // for the name to read back.
    name.copy(record.szName, 24);
    record.stLook.byClass = 1;
    record.byAction[11] = static_cast<std::uint8_t>(Packet::ActionType::STAND);
    Packet::PutU16(record.byAction + 4, 640);
    ASSERT_TRUE(other->Open(2, record));
    EXPECT_EQ(std::string(other->GetRecord(0)->szName), name);
    EXPECT_EQ(Packet::GetU16(other->GetRecord(0)->byAction + 4), 640);
    // All 25 places now hold a character and none is left for a terminator. Open still succeeds
    // but empties the name, and does not cut it to 24 characters. The creature is opened again
    // without a Reset between.
    std::string(25, 'x').copy(record.szName, 25);
    ASSERT_TRUE(other->Open(2, record));
    EXPECT_STREQ(other->GetRecord(0)->szName, "");
    other->SetPointValues(1.0f, 2.0f, 3.0f);
    EXPECT_FLOAT_EQ(other->GetRecord(0)->fPoint[2], 3.0f);
    EXPECT_EQ(other->GetStoreSign()->wValue[1], 0);
    miniPool.Release(1, other);
}

TEST_F(OtherCreatureTest, ReleasingMoneyAndItemsGivesTheirValuesBack)
{
    Beings::IMoney* coins = moneyCreatures.Create(1, nullptr);
    ASSERT_TRUE(coins->Open(1, 750));
    EXPECT_EQ(coins->GetAmount(), 750u);
    // Opening takes one money value from the pool. The release is made without a Reset, so
    // releasing alone must return that value.
    EXPECT_EQ(moneyPool.Count(), 1u);
    moneyCreatures.Release(1, coins);
    EXPECT_EQ(moneyPool.Count(), 0u);

    Beings::IItem* dropped = itemCreatures.Create(1, nullptr);
    Article::ItemRecord record;
    record.wIndex = Items::kSword;
    ASSERT_TRUE(dropped->Open(1, record));
    EXPECT_EQ(itemPool.Count(), 1u);
    itemCreatures.Release(1, dropped);
    EXPECT_EQ(itemPool.Count(), 0u);

    dropped = itemCreatures.Create(1, nullptr);
    record.wIndex = 9999;
    // No item has index 9999, so Open fails with one log line. The creature still belongs to the
    // test and goes back to its pool.
    EXPECT_FALSE(dropped->Open(1, record));
    EXPECT_EQ(Lines("Logic Item Open Fail... Flyweight Caanot Find\n"), 1);
    itemCreatures.Release(1, dropped);
}

TEST_F(OtherCreatureTest, ThePartnersResetGivesItsOfferBackAndKeepsTheName)
{
    Beings::ITradePC* partner = partners.Create(1, nullptr);
    partner->SetName("Partner");
    auto* trade = partner->GetArticleOf<Article::IItem::ITrade>();
    for (std::uint16_t index : {Items::kSword, Items::kPotion}) {
        Article::ItemRecord record;
        record.wIndex = index;
        Article::IItem* item = itemPool.Create(1, nullptr);
        ASSERT_TRUE(item->Open(record));
        Article::IItem::IPackage::Place place;
        // The search only reports a free place and PutItem fills it, so the second item is
        // searched for after the first is laid and gets a place of its own.
        ASSERT_TRUE(trade->CheckRandomInsert(item, place));
        ASSERT_TRUE(trade->PutItem(place, item));
    }
    // Reset empties the offer and returns both items to the pool, but leaves the name alone.
    partner->Reset();
    EXPECT_EQ(trade->First(), nullptr);
    EXPECT_EQ(itemPool.Count(), 0u);
    EXPECT_STREQ(partner->GetName(), "Partner");
    // As with the other player's record, 25 characters are one too many and give an empty name,
    // not a shortened one.
    partner->SetName(std::string(25, 'p').c_str());
    EXPECT_STREQ(partner->GetName(), "");
    partners.Release(1, partner);
}

} // namespace
