#pragma once
// The inventory feature under test: every game-handler family the registry makes, over a player
// character from the pool (the item articles' world with the inventory's own item rows) that a
// local player stand-in hands out, with his actor standing at (100, 100). The features the
// inventory calls into (chat, party, main toolbar, trade, upgrade, item and player operations) are
// recording fakes; texts come from the numbered text table ("<type>:<category>:<code>").

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "actor_stubs.h"
#include "capturing_sender.h"
#include "character_world.h"
#include "chat_lines.h"
#include "effect_recorders.h"
#include "item_rules.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/inven.h"
#include "module/gamehandler/maintoolbar.h"
#include "module/gamehandler/operation.h"
#include "module/gamehandler/party.h"
#include "module/gamehandler/party/provider.h"
#include "module/gamehandler/process.h"
#include "module/gamehandler/trade.h"
#include "module/gamehandler/upgrade.h"
#include "module/gamehandler/wait.h"
#include "module/modelcenter/model2/actor/repository.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "module/system/console/console.h"
#include "module/system/message/message.h"
#include "numbered_text.h"
#include "packet_builder.h"
#include "recording_kernel.h"
#include "set_clock.h"
#include "share/logicobject/article/iaction.h"
#include "share/logicobject/support/itemupgrade/flyweight/container.h"

namespace InvenFixture {

namespace GH = Framework::GameHandler;
namespace Model2 = Framework::ModelCenter::Model2;
using Framework::Article::IItem;
using Place = GH::IInven::BagPlace;

// The inventory's own item rows, besides the standard sheets.
namespace Rows {
constexpr std::uint16_t kTonic = 601;        // type 1, stacks to 20, event value 77
constexpr std::uint16_t kArmour = 602;       // 1281, 2 x 3
constexpr std::uint16_t kUpgradeStone = 603; // 257, the stone the sword's first step takes
constexpr std::uint16_t kOtherStone = 604;   // 257, a stone no step takes
constexpr std::uint16_t kQuiver = 605;       // 1039 arrows, stacks to 255
} // namespace Rows

constexpr std::uint32_t kOwnId = 0x00010001;
constexpr std::uint32_t kNow = 1000000;
// The bag cell most tests use.
constexpr Place kCell{0, 2, 1};

// The local player: the character and actor the test gives, and the actors he was told to pick.
class Player final : public Model2::IGameUser {
public:
    Player() { Register(this); }
    ~Player() override { Unregister(); }
    void Init() override {}
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    Framework::Creature::IPC* GetPC() const override { return pc; }
    Model2::IActor* GetActor() const override { return actor; }
    void PickItem(std::uint32_t id) override { picked.push_back(id); }
    Framework::Creature::ITradePC* GetTradePC() const override { return partner; }
    std::uint32_t GetId() const override { return kOwnId; }

    Framework::Creature::IPC* pc = nullptr;
    Framework::Creature::ITradePC* partner = nullptr;
    Model2::IActor* actor = nullptr;
    std::vector<std::uint32_t> picked;
};

// The party data with the role the test sets.
class Party final : public GH::Party::Reference {
public:
    std::uint32_t GetState() const override { return state; }

    std::uint32_t state = 0;
};

class Toolbar final : public GH::IMainToolBar::IReference {
public:
    Toolbar() { Register(this); }
    ~Toolbar() override { Unregister(); }
    void UpdateAll() override { ++updates; }

    int updates = 0;
};

class TradeWindow final : public GH::ITrade::IUIHandler {
public:
    TradeWindow() { Register(this); }
    ~TradeWindow() override { Unregister(); }
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    bool InTrade() const override { return trading; }

    bool trading = false;
};

class TradePackets final : public GH::ITrade::INetHandler {
public:
    TradePackets() { Register(this); }
    ~TradePackets() override { Unregister(); }
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    void ResetOk() override { ++resets; }

    int resets = 0;
};

class TradeData final : public GH::ITrade::IReference {
public:
    TradeData() { Register(this); }
    ~TradeData() override { Unregister(); }
    void Refresh() override { ++refreshes; }

    int refreshes = 0;
};

class UpgradeWindow final : public GH::IUpgrade::IUIHandler {
public:
    UpgradeWindow() { Register(this); }
    ~UpgradeWindow() override { Unregister(); }
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    bool IsShown() const override { return shown; }
    void RefreshAll() override { ++refreshes; }

    bool shown = false;
    int refreshes = 0;
};

class UpgradeSlots final : public GH::IUpgrade::IReference {
public:
    UpgradeSlots() { Register(this); }
    ~UpgradeSlots() override { Unregister(); }
    const GH::IUpgrade::UpgradeSlot* GetUpgradeItem() const override { return item.pItem != nullptr ? &item : nullptr; }
    void SetUpgradeItem(const GH::IUpgrade::UpgradeSlot& slot) override { item = slot; }
    void SetStone(const GH::IUpgrade::UpgradeSlot& slot) override { stone = slot; }

    GH::IUpgrade::UpgradeSlot item;
    GH::IUpgrade::UpgradeSlot stone;
};

class Appearance final : public GH::IOperation::IPCFunc {
public:
    Appearance() { Register(this); }
    ~Appearance() override { Unregister(); }
    float GetWalkSpeed() const override { return 2.0f; }
    void RefreshAppearance() override { ++refreshes; }

    int refreshes = 0;
};

class InvenTest : public CharacterWorldTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static GH::IInven::IUIHandler& UI() { return *GH::IInven::IUIHandler::ms_pInstance; }
    static GH::IInven::IReference& Items() { return *GH::IInven::IReference::ms_pInstance; }
    static bool Waiting() { return GH::IWait::ms_pInstance->IsBlocked(GH::E_TYPE::ITEM); }
    static void Release() { GH::IWait::ms_pInstance->Release(GH::E_TYPE::ITEM); }

    // An open item of the index laid into the bag at the place.
    IItem* InBag(std::uint16_t index, Place place, std::uint8_t stack = 0);
    // An open item of the index worn at the equipment place.
    IItem* Worn(std::uint16_t index, std::uint8_t place, std::uint8_t stack = 0);
    // The cursor's item, or null.
    IItem* Held();
    std::uint32_t Money();
    void SetMoney(std::uint32_t amount);
    // The player's current action becomes one of the type, starting at the time (an attack lasts
    // 5000 ms).
    void Act(Packet::ActionType type, std::uint32_t time = kNow);
    // Offers the packet to the whole chain: true when taken.
    bool Offer(const PacketBuilder& packet) { return Inject(*GH::IProcess::ms_pInstance, packet); }
    // The opcode, length and bytes of the request sent as the index-th.
    std::uint32_t SentOpcode(std::size_t index) const { return Network::PacketHeader::GetOpcode(sent.Packet(index)); }
    std::uint16_t SentLength(std::size_t index) const { return Network::PacketHeader::GetLength(sent.Packet(index)); }
    // The chat lines as "kind|text".
    std::vector<std::string> Lines() const;
    // How many messages of the class were posted.
    template <typename Message>
    std::size_t Posted() const
    {
        return kernel.PostedOf<Message>().size();
    }

    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    Framework::System::Support::Console::Command::Provider words;
    SetClock clock;
    CSenderSelector selector;
    CapturingSender& sent = CapturingSender::InstallIn(selector);
    NumberedText texts;
    RecordingEventEffect events;
    Framework::Support::ItemUpgrade::Flyweight::Container upgrades;
    Model2::Actor::Repository::Provider actors;
    StubActor* own = nullptr;
    Player player;
    ChatLines chat;
    Party party;
    Toolbar toolbar;
    TradeWindow tradeWindow;
    TradePackets tradePackets;
    TradeData tradeData;
    UpgradeWindow upgradeWindow;
    UpgradeSlots upgradeSlots;
    ItemRules itemRules;
    Appearance appearance;
};

} // namespace InvenFixture
