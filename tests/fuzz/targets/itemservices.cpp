// The NPC item services as the game-handler chain takes their packets: the storage, the shop, the
// item upgrade and the repair, with every game-handler family made by the registry and a local
// player whose bag, storage and equipment hold items (the standard item sheets, shop 1, a sword's
// upgrade step and a storage fee). Each part of the input is one packet: its first byte picks one
// of the services' received opcodes, its second byte the player's action after it (none, a storage
// move, a deposit, a purchase, a sale, an upgrade, a repair choice, an un-choice or a repair), and
// its other bytes are the payload from byte 16 on, the packet being exactly that long (cut at 1024
// bytes); parts are separated by the bytes 0xFF 0xFE 0xFD. Every request sent must have a length
// of 16 to 1024 and one of the services' opcodes; the destroy-all leaves no member behind.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/controller/message/packetmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/inven.h"
#include "module/gamehandler/process.h"
#include "module/gamehandler/repair.h"
#include "module/gamehandler/shop.h"
#include "module/gamehandler/storage.h"
#include "module/gamehandler/upgrade.h"
#include "module/gamehandler/wait.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "share/logicobject/article/factory/provider.h"
#include "share/logicobject/article/item/facade/provider.h"
#include "share/logicobject/article/item/flyweight/container.h"
#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/article/item/icursor.h"
#include "share/logicobject/article/item/istorage.h"
#include "share/logicobject/article/item/isuit.h"
#include "share/logicobject/article/item/option/flyweight/container.h"
#include "share/logicobject/article/item/provider.h"
#include "share/logicobject/article/item/set/flyweight/container.h"
#include "share/logicobject/article/item/shop/flyweight/container.h"
#include "share/logicobject/article/item/shop/set/flyweight/container.h"
#include "share/logicobject/article/item/socket/flyweight/container.h"
#include "share/logicobject/article/money/provider.h"
#include "share/logicobject/creature/pc/provider.h"
#include "share/logicobject/support/config/provider.h"
#include "share/logicobject/support/itemupgrade/flyweight/container.h"
#include "share/logicprocess/loader/article/facade.h"
#include "share/packet/catalogue.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/packets.h"
#include "tests/fuzz/harness/run.h"
#include "tests/fuzz/harness/tables.h"
#include "tests/support/bytes_reader.h"
#include "tests/support/capturing_sender.h"
#include "tests/support/item_sheets.h"
#include "tests/support/packet_builder.h"

namespace Fuzz::ItemServices {

namespace {

namespace GH = Framework::GameHandler;
using Framework::Article::IItem;


// The received opcodes of the four services.
constexpr std::uint32_t kOpcodes[] = {
    STORAGEPACKETS::SN_Open,      STORAGEPACKETS::SA_Change,     STORAGEPACKETS::SA_SaveMoney, STORAGEPACKETS::SA_LoadMoney,
    STORAGEPACKETS::SA_Close,     SHOPPACKETS::SN_Open,          SHOPPACKETS::SA_BUY,          SHOPPACKETS::SA_Sell,
    SHOPPACKETS::SA_Close,        UPGRADEPACKETS::SN_Open,       UPGRADEPACKETS::SA_Upgrade,   UPGRADEPACKETS::SA_Close,
    REPAIRPACKETS::SA_ClearMark,  REPAIRPACKETS::SA_MarkSuit,    REPAIRPACKETS::SA_MarkBag,    REPAIRPACKETS::SA_RepairMarked,
    REPAIRPACKETS::SA_RepairSuit, REPAIRPACKETS::SA_RepairAll,   REPAIRPACKETS::SN_Durability, REPAIRPACKETS::SN_Open,
    REPAIRPACKETS::SA_Close,
};

// The requests the services may send.
bool IsServiceRequest(std::uint32_t opcode)
{
    const std::uint32_t group = opcode >> 16;
    return group == 0x050a || group == 0x050b || group == 0x051b || group == 0x051c || opcode == BAGPACKETS::CQPick_Inven;
}

// The local player with the standard sheets: a sword and potions in the bag, a sword and a helmet
// in the storage, a sword worn, a stone for the sword's first upgrade step.
class Player final : public Framework::ModelCenter::Model2::IGameUser {
public:
    static constexpr std::uint32_t kOwnId = 0x00010001;

    Player()
    {
        TableBuilder();
        Load(Framework::Loader::Article::IFacade::Index::Item, ItemSheets::ItemText());
        Load(Framework::Loader::Article::IFacade::Index::ItemOption, ItemSheets::OptionText());
        Load(Framework::Loader::Article::IFacade::Index::ItemSet, ItemSheets::SetText());
        Load(Framework::Loader::Article::IFacade::Index::ItemSocket, ItemSheets::SocketText());
        Load(Framework::Loader::Article::IFacade::Index::ShopSet, ItemSheets::ShopSetText());
        Load(Framework::Loader::Article::IFacade::Index::Shop, ItemSheets::ShopText());
        Framework::Support::ConfigRecord constants;
        constants.stStorageCostPerUnit = 3;
        m_Config.Set(constants);
        m_Steps.Insert({1025, 0, Items::kStone, 100, {}});
        m_pPC = m_PCs.Create(1, nullptr);
        auto* bag = m_pPC->GetArticleOf<IItem::IBag>();
        Keep(bag != nullptr && bag->PutItem({0, 0, 0}, Open(Items::kSword, 0)) && bag->PutItem({0, 3, 0}, Open(Items::kPotion, 10)) &&
             bag->PutItem({0, 5, 0}, Open(Items::kStone, 0)) && bag->PutItem({1, 0, 0}, Open(Items::kHelmet, 0)));
        auto* storage = m_pPC->GetArticleOf<IItem::IStorage>();
        Keep(storage != nullptr && storage->PutItem({0, 0, 0}, Open(Items::kSword, 0)) &&
             storage->PutItem({1, 4, 4}, Open(Items::kHelmet, 0)));
        auto* suit = m_pPC->GetArticleOf<IItem::ISuit>();
        Keep(suit != nullptr && suit->Put(4, Open(Items::kSword, 0)));
        bag->GetAccount()->Set(100000);
        Register(this);
    }
    ~Player() override
    {
        Unregister();
        m_pPC->Reset();
        m_PCs.Release(1, m_pPC);
    }
    void Init() override {}
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    Framework::Creature::IPC* GetPC() const override { return m_pPC; }
    Framework::ModelCenter::Model2::IActor* GetActor() const override { return nullptr; }
    std::uint32_t GetId() const override { return kOwnId; }

private:
    void Load(Framework::Loader::Article::IFacade::Index index, const std::string& text)
    {
        BytesReader reader{text};
        m_Loaders.Load(index, &reader);
    }
    IItem* Open(std::uint16_t index, std::uint8_t stack)
    {
        Framework::Article::ItemRecord record;
        record.wIndex = index;
        record.byStackCount = stack;
        record.bStackable = stack != 0 ? 1 : 0;
        record.wDurability = 10;
        IItem* item = m_ItemPool.Create(1, nullptr);
        if (!item->Open(record))
            Fail("the fuzz character's item does not open");
        return item;
    }
    static void Keep(bool laid)
    {
        if (!laid)
            Fail("the fuzz character refused an item");
    }

    Framework::Article::Item::Flyweight::Container m_Items;
    Framework::Article::Item::Option::Flyweight::Container m_Options;
    Framework::Article::Item::Set::Flyweight::Container m_Sets;
    Framework::Article::Item::Socket::Flyweight::Container m_Sockets;
    Framework::Article::Item::Shop::Flyweight::Container m_Shops;
    Framework::Article::Item::Shop::Set::Flyweight::Container m_ShopSets;
    Framework::Support::ItemUpgrade::Flyweight::Container m_Steps;
    Framework::Loader::Article::Facade::Provider m_Loaders;
    Framework::Article::Item::Factory m_ItemPool;
    Framework::Article::Money::Factory m_MoneyPool;
    Framework::Article::Item::Facade::Provider m_Rules;
    Framework::Support::Config::Provider m_Config;
    Framework::Article::Factory::Provider m_Articles;
    Framework::Creature::PC::Factory m_PCs;
    Framework::Creature::IPC* m_pPC = nullptr;
};

// The player's action after a packet, picked by the part's second byte.
void Act(std::uint8_t action)
{
    GH::IStorage::IUIHandler* storage = GH::IStorage::IUIHandler::ms_pInstance;
    GH::IShop::IUIHandler* shop = GH::IShop::IUIHandler::ms_pInstance;
    GH::IUpgrade::IUIHandler* upgrade = GH::IUpgrade::IUIHandler::ms_pInstance;
    GH::IRepair::IUIHandler* repair = GH::IRepair::IUIHandler::ms_pInstance;
    GH::IInven::IUIHandler* inventory = GH::IInven::IUIHandler::ms_pInstance;
    const IItem::IPackage::Place place{static_cast<std::uint8_t>(action >> 7), static_cast<std::uint8_t>(action & 7),
                                       static_cast<std::uint8_t>((action >> 3) & 3)};
    switch (action % 9) {
    case 1:
        if (storage != nullptr)
            storage->CQ_Change(place);
        break;
    case 2:
        if (storage != nullptr)
            storage->CQ_SaveMoney(action);
        break;
    case 3:
        if (shop != nullptr && shop->GetCount() != 0)
            shop->CQ_Buy(shop->GetEntry(action % shop->GetCount()), 1);
        break;
    case 4:
        if (shop != nullptr)
            shop->CQ_Sell();
        break;
    case 5:
        if (inventory != nullptr)
            inventory->CQPick_Inven(place);
        if (upgrade != nullptr)
            upgrade->RequestUpgrade();
        break;
    case 6:
        if (repair != nullptr)
            repair->RequestMarkBag(place, 1);
        if (repair != nullptr)
            repair->RequestMarkSuit(4, 1);
        break;
    case 7:
        if (repair != nullptr)
            repair->Unmark({0, 0, 0});
        break;
    case 8:
        if (repair != nullptr)
            repair->RequestRepairMarked();
        break;
    default: break;
    }
}

std::string Part(std::uint32_t opcode, std::uint8_t action, const std::string& payload = {})
{
    const std::size_t pick = std::find(std::begin(kOpcodes), std::end(kOpcodes), opcode) - std::begin(kOpcodes);
    return std::string{static_cast<char>(pick), static_cast<char>(action)} + payload;
}

} // namespace

bool Run(std::string_view input)
{
    MessageDrain drain;
    Player player;
    CSenderSelector selector;
    CapturingSender& sent = CapturingSender::InstallIn(selector);
    GH::CreateAll();
    if (GH::IProcess::ms_pInstance == nullptr)
        Fail("the create-all made no chain");
    const bool any = TakePayloadParts(input, kOpcodes, [&](CReceivePacketMsg& message, std::uint8_t action) {
        GH::IProcess::ms_pInstance->OnMessage(&message);
        Act(action);
    });
    CheckRequests(sent, IsServiceRequest, "a request went out that is not one of the services'");
    GH::DestroyAll();
    if (GH::IProcess::ms_pInstance != nullptr || GH::IStorage::IUIHandler::ms_pInstance != nullptr ||
        GH::IShop::IUIHandler::ms_pInstance != nullptr || GH::IUpgrade::IReference::ms_pInstance != nullptr ||
        GH::IRepair::IUIHandler::ms_pInstance != nullptr)
        Fail("the destroy-all left a member behind");
    return any;
}

// The services opened, used and closed: storage moves and money, a shop purchase of each
// destination (and one cut short) and a sale, an upgrade of each result, repair choices, repairs
// and durability, and every answer at the header's length.
Seeds MakeSeeds()
{
    const std::string separator(kPartSeparator);
    std::uint8_t record[40] = {};
    record[4] = static_cast<std::uint8_t>(Items::kPotion); // an item index
    const std::string bought = PacketBuilder(SHOPPACKETS::SA_BUY).U32(500).U8(0).U8(0).U16(0).Bytes(record, sizeof record).Payload();
    const std::string placed = PacketBuilder(SHOPPACKETS::SA_BUY).U32(400).U8(0).U8(1).U16(0).Bytes(record, sizeof record).Payload();
    const std::string storage = Part(STORAGEPACKETS::SN_Open, 0) + separator + Part(STORAGEPACKETS::SA_Change, 1, std::string(1, '\0')) +
                                separator + Part(STORAGEPACKETS::SA_Change, 2, std::string(1, '\0')) + separator +
                                Part(STORAGEPACKETS::SA_SaveMoney, 0, std::string(1, '\0')) + separator +
                                Part(STORAGEPACKETS::SA_LoadMoney, 0, std::string(1, '\1')) + separator + Part(STORAGEPACKETS::SA_Close, 0);
    const std::string shop = Part(SHOPPACKETS::SN_Open, 3, PacketBuilder(SHOPPACKETS::SN_Open).U32(7).U16(1).Payload()) + separator +
                             Part(SHOPPACKETS::SA_BUY, 4, bought) + separator + Part(SHOPPACKETS::SA_Sell, 3, std::string(1, '\0')) +
                             separator + Part(SHOPPACKETS::SA_BUY, 0, placed) + separator +
                             Part(SHOPPACKETS::SA_BUY, 0, bought.substr(0, 30)) + separator + Part(SHOPPACKETS::SA_Close, 0);
    std::string upgrade = Part(UPGRADEPACKETS::SN_Open, 5);
    for (std::uint8_t result = 0; result < 8; ++result)
        upgrade += separator + Part(UPGRADEPACKETS::SA_Upgrade, 5, PacketBuilder(UPGRADEPACKETS::SA_Upgrade).U32(900).U16(Items::kSword).U8(result).Payload());
    upgrade += separator + Part(UPGRADEPACKETS::SA_Close, 0);
    const std::string repair = Part(REPAIRPACKETS::SN_Open, 6) + separator + Part(REPAIRPACKETS::SA_MarkBag, 6, std::string(1, '\0')) +
                               separator + Part(REPAIRPACKETS::SA_MarkSuit, 7, std::string(1, '\0')) + separator +
                               Part(REPAIRPACKETS::SA_MarkSuit, 8, std::string(1, '\0')) + separator +
                               Part(REPAIRPACKETS::SA_RepairMarked, 0, std::string(9, '\0')) + separator +
                               Part(REPAIRPACKETS::SN_Durability, 0, PacketBuilder(REPAIRPACKETS::SN_Durability).U16(3).U8(4).Payload()) +
                               separator + Part(REPAIRPACKETS::SN_Durability, 0, PacketBuilder(REPAIRPACKETS::SN_Durability).U16(3).U8(18).Payload()) +
                               separator + Part(REPAIRPACKETS::SA_RepairAll, 0, std::string(1, '\0')) + separator +
                               Part(REPAIRPACKETS::SA_Close, 0);
    std::string bare;
    for (std::uint32_t opcode : kOpcodes)
        bare += Part(opcode, 1) + separator;
    return {storage, shop, upgrade, repair, bare};
}

} // namespace Fuzz::ItemServices
