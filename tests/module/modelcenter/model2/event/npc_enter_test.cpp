// An NPC entering the view through the program's own road: the enter packet takes a logic NPC from
// the NPC pool, which opens it on the row that the creature loader read from the NPC sheet, with
// the shop of its first shop job built from the shop tables; the actor factory is handed the open
// NPC, and an NPC that the table does not know goes back to the pool.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actor_stubs.h"
#include "character_connect.h"
#include "creature_tables.h"
#include "model_parts.h"
#include "module/controller/message/packetmsg.h"
#include "module/modelcenter/model2/actor/factory/iactorfactory.h"
#include "module/modelcenter/model2/actor/repository.h"
#include "module/modelcenter/model2/event/eventhandler/networkeventhandler.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "recording_kernel.h"
#include "set_clock.h"
#include "share/logicobject/article/action/state/container.h"
#include "share/logicobject/article/factory/provider.h"
#include "share/logicobject/article/iaction.h"
#include "share/logicobject/article/item/ishop.h"
#include "share/logicobject/article/item/provider.h"
#include "share/logicobject/creature/minipc/provider.h"
#include "share/logicobject/creature/npc/provider.h"
#include "share/logicobject/creature/pc/provider.h"
#include "share/logicobject/support/config/provider.h"

namespace NPCEnterTesting {

namespace Model2 = Framework::ModelCenter::Model2;
using Framework::Creature::INPC;

constexpr std::uint16_t kSmith = 11;  // jobs: kind 3 value 7, then the shop job of shop 1
constexpr std::uint16_t kGuard = 12;  // one job of kind 3: no shop
constexpr std::uint16_t kStranger = 99;

// Keeps the logic NPCs it is handed, as an actor's information does, and makes stub actors.
class KeepingFactory final : public Model2::IActorFactory {
public:
    using IActor = Model2::IActor;

    IActor* CreatePC(std::uint32_t, Framework::Creature::IMiniPC*) override { return nullptr; }
    IActor* CreateMonster(std::uint32_t, Framework::Creature::IMonster*) override { return nullptr; }
    IActor* CreateServant(std::uint32_t, std::uint32_t, Framework::Creature::IServant*) override { return nullptr; }
    IActor* CreateNPC(std::uint32_t id, INPC* npc) override
    {
        // The stub actor gets only the id, so this list is what lets the test inspect the logic
        // NPC and TearDown hand it back. Entries stand in the order the NPCs entered.
        npcs.push_back(npc);
        return new StubActor(Model2::AT_NPC, id);
    }
    IActor* CreateRemote(std::uint32_t, std::uint32_t, const std::uint8_t (&)[40], const Packet::ActionRecord&) override
    {
        return nullptr;
    }
    IActor* CreateItem(std::uint32_t, const Platform::Vector2&, const Platform::Vector2&,
                       const Framework::Article::ItemRecord&) override
    {
        return nullptr;
    }
    IActor* CreateMoney(std::uint32_t, std::uint32_t, const Platform::Vector2&, const Platform::Vector2&, std::uint32_t) override
    {
        return nullptr;
    }

    std::vector<INPC*> npcs;
};

// Holds the pools, providers and stubs that must be alive while an enter packet is dispatched. The
// handler is built without arguments and Dispatch gets only the message, so none of these members
// is passed to it directly.
class NPCEnterTest : public CreatureTableTest {
protected:
    void SetUp() override
    {
        CreatureTableTest::SetUp();
        LoadStandardSheets();
        SheetGrid sheet = CreatureSheets::Vertical(10, {kSmith, kGuard});
        // Column 1 is kSmith and column 2 is kGuard, in the order of the list above. Row 5 holds
        // the number of jobs, followed by pairs of kind and value: the smith has 2 jobs, (3, 7)
        // and (0, 1), so kind 0 with value 1 gives shop 1. The guard has 1 job, (3, 7), and so no
        // shop.
        sheet.Set(5, 1, 2).Set(6, 1, 3).Set(7, 1, 7).Set(8, 1, 0).Set(9, 1, 1);
        sheet.Set(5, 2, 1).Set(6, 2, 3).Set(7, 2, 7);
        LoadCreatures(Creatures::NPC, sheet.Text());
        clock.SetServer(500000);
        selector.InstallSender();
        handler = std::make_unique<Model2::Event::EventHandler::CNetworkEventHandler>();
    }

    void TearDown() override
    {
        // The handler goes first, while the pools and providers it worked with still exist.
        handler.reset();
        for (INPC* npc : factory.npcs) {
            // Each kept NPC is reset before it returns to the pool. Only NPCs that reached the
            // factory are listed, so one that failed to open is not released a second time here.
            npc->Reset();
            npcPool.Release(1, npc);
        }
        CreatureTableTest::TearDown();
    }

    // Builds a 28-byte enter packet and dispatches it. The fields follow a 16-byte header: the
    // object id at 16, the table index at 20, x at 22 and y at 24. The same message number goes
    // into the header and the message. The result is what Dispatch returns, which does not tell
    // whether an NPC was opened.
    bool Enter(std::uint32_t id, std::uint16_t index, std::uint16_t x, std::uint16_t y)
    {
        Network::PacketBuffer* packet = Network::PacketHeader::Make(0x05050000, 28);
        Network::PutU32(*packet, 16, id);
        Network::PutU16(*packet, 20, index);
        Network::PutU16(*packet, 22, x);
        Network::PutU16(*packet, 24, y);
        CReceivePacketMsg message(0x05050000, packet);
        return handler->Dispatch(message);
    }

    std::unique_ptr<Framework::System::Message::Allocator> messages = std::make_unique<Framework::System::Message::Allocator>();
    RecordingKernel kernel;
    std::vector<std::string> words;
    ModelParts::Words registry{words};
    SetClock clock;
    CSenderSelector selector;
    Framework::Article::Item::Factory itemPool;
    Framework::Support::Config::Provider config;
    Framework::Article::Action::State::Container actionStates;
    Framework::Article::Factory::Provider articles;
    Framework::Creature::NPC::Factory npcPool;
    Framework::Creature::MiniPC::Factory characters;
    Model2::Actor::Repository::Provider actors;
    KeepingFactory factory;
    ModelParts::Log log;
    ModelParts::Takers takers;
    // Declared before local and connect, which both take its address, so it is built before them
    // and destroyed after them.
    Framework::Creature::PC::Provider character;
    ModelParts::GameUser local{log, takers, &character};
    CharacterConnect connect{&character};
    std::unique_ptr<Model2::Event::EventHandler::CNetworkEventHandler> handler;
};

TEST_F(NPCEnterTest, TheEnterPacketOpensAPooledNPCOnItsTableRowWithItsShop)
{
    EXPECT_TRUE(Enter(0x00500001, kSmith, 40, 50));
    EXPECT_TRUE(Enter(0x00500002, kGuard, 60, 70));
    // Dispatch is expected to return true even for the unknown index; the failure shows only in
    // the pool count, the log line and the missing actor.
    EXPECT_TRUE(Enter(0x00500003, kStranger, 1, 1));
    // An assertion, because the code below indexes entries 0 and 1 and must not run if either is
    // missing.
    ASSERT_EQ(factory.npcs.size(), 2u);
    EXPECT_EQ(npcPool.Count(), 2u) << "the NPC that did not open went back to the pool";
    EXPECT_EQ(Lines("NPC Flyweight is NULL... So NPC LogicObject Creation is Fail\n"), 1);
    EXPECT_EQ(actors.Find(0x00500003), nullptr);

    INPC* smith = factory.npcs[0];
    ASSERT_NE(smith->GetRow(), nullptr);
    EXPECT_EQ(smith->GetRow()->Get()->wIndex, kSmith);
    EXPECT_EQ(smith->GetRecord()->wX, 40);
    EXPECT_EQ(smith->GetRecord()->wY, 50);
    EXPECT_EQ(smith->GetObjectId(), 0x00500001u);
    EXPECT_TRUE(smith->HasShop());
    auto* goods = smith->GetArticleOf<Framework::Article::IItem::IShop>();
    ASSERT_NE(goods, nullptr);
    // The 1 comes from the smith's second job, since the first is of kind 3 and is passed over in
    // the search for a shop.
    EXPECT_EQ(goods->GetShopIndex(), 1);
    EXPECT_NE(goods->First(), nullptr) << "the shop is built from its tabs' item sets";
    EXPECT_EQ(smith->GetArticleOf<Framework::Article::IAction::IManager>()->GetAction()->GetType(),
              Packet::ActionType::STAND);

    INPC* guard = factory.npcs[1];
    EXPECT_FALSE(guard->HasShop());
    // The guard still has a shop article, but an empty one, so HasShop rather than a null check on
    // the article tells the two NPCs apart.
    EXPECT_EQ(guard->GetArticleOf<Framework::Article::IItem::IShop>()->First(), nullptr);
    EXPECT_NE(actors.Find(0x00500002), nullptr);
}

} // namespace NPCEnterTesting
