// The personal store as the game-handler chain takes its packets, with every game-handler family
// made by the registry, a local player whose bag holds items and money, and a trade partner whose
// store the visited store's contents fill. Each part of the input is one packet: its first byte
// picks one of the store's received opcodes, its second byte the player's action after it (none,
// setting up, an item on the cursor, a click on a store cell, a price, opening, a visit, a buy, the
// window's close, the income, the store's close, a tick or a buy into the bag), and its other bytes
// are the payload from byte 16 on, the packet being exactly that long (cut at 1024 bytes); parts
// are separated by the bytes 0xFF 0xFE 0xFD. Every request sent must have a length of 16 to 1024
// and be the store's or the action announcement; the destroy-all leaves no store behind.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/section/section.h"
#include "module/controller/message/packetmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/auction.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/process.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "module/system/message/eventlistener.h"
#include "share/logicobject/article/factory/provider.h"
#include "share/logicobject/article/item/facade/provider.h"
#include "share/logicobject/article/item/flyweight/container.h"
#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/article/item/icursor.h"
#include "share/logicobject/article/item/istore.h"
#include "share/logicobject/article/item/option/flyweight/container.h"
#include "share/logicobject/article/item/provider.h"
#include "share/logicobject/article/money/provider.h"
#include "share/logicobject/creature/pc/provider.h"
#include "share/logicobject/creature/tradepc/provider.h"
#include "share/logicobject/support/config/provider.h"
#include "share/logicprocess/loader/article/facade.h"
#include "share/logicprocess/parser/converter/provider.h"
#include "share/logicprocess/parser/provider.h"
#include "share/packet/catalogue.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/packets.h"
#include "tests/fuzz/harness/tables.h"
#include "tests/support/bytes_reader.h"
#include "tests/support/capturing_sender.h"
#include "tests/support/item_sheets.h"
#include "tests/support/packet_builder.h"

namespace Fuzz::PersonalStore {

namespace {

namespace GH = Framework::GameHandler;
using Framework::Article::IItem;

constexpr std::uint32_t kStoreContents = 0x02040013;
constexpr std::uint32_t kOwnerId = 0x00030003;

// The store's received opcodes.
constexpr std::uint32_t kOpcodes[] = {
    AUCTIONPACKETS::SA_EnterStore, AUCTIONPACKETS::SA_LeaveStore, AUCTIONPACKETS::SA_OpenStore, AUCTIONPACKETS::SA_RemoveStore,
    AUCTIONPACKETS::SA_EntryItem,  AUCTIONPACKETS::SA_RemoveItem, AUCTIONPACKETS::SA_BuyItem,  AUCTIONPACKETS::SA_TakeIncome,
    kStoreContents,
};

class Drain final : public IEventListener {
public:
    Drain() { IDriverKernel::ms_pInstance->SetMsgSink(this); }
    ~Drain() override { IDriverKernel::ms_pInstance->SetMsgSink(nullptr); }
    void Post(Framework::System::IMessage* message) override { delete message; }
};

// The item world with the record parser, a character with items in the bag and money, and a trade
// partner.
class Player final : public Framework::ModelCenter::Model2::IGameUser {
public:
    static constexpr std::uint32_t kOwnId = 0x00010001;

    Player()
    {
        TableBuilder();
        Load(Framework::Loader::Article::IFacade::Index::Item, ItemSheets::ItemText());
        Load(Framework::Loader::Article::IFacade::Index::ItemOption, ItemSheets::OptionText());
        m_pPC = m_PCs.Create(1, nullptr);
        m_pPartner = m_Partners.Create(1, nullptr);
        auto* bag = m_pPC->GetArticleOf<IItem::IBag>();
        if (bag == nullptr || !bag->PutItem({0, 0, 0}, Open(Items::kSword, 0)) || !bag->PutItem({0, 3, 0}, Open(Items::kPotion, 10)))
            Fail("the fuzz character refused an item");
        bag->GetAccount()->Set(100000);
        Register(this);
    }
    ~Player() override
    {
        Unregister();
        m_pPartner->Reset();
        m_Partners.Release(1, m_pPartner);
        m_pPC->Reset();
        m_PCs.Release(1, m_pPC);
    }
    void Init() override {}
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    Framework::Creature::IPC* GetPC() const override { return m_pPC; }
    Framework::ModelCenter::Model2::IActor* GetActor() const override { return nullptr; }
    Framework::Creature::ITradePC* GetTradePC() const override { return m_pPartner; }
    std::uint32_t GetId() const override { return kOwnId; }

    // The store part of a character whose store holds a sword and potions.
    std::string StorePart()
    {
        Framework::Creature::IPC* seller = m_PCs.Create(1, nullptr);
        auto* store = seller->GetArticleOf<IItem::IStore>();
        if (store == nullptr || !store->PutItem({0, 2, 1}, Open(Items::kSword, 0)) || !store->PutItem({0, 6, 4}, Open(Items::kPotion, 5)))
            Fail("the seller's store refused an item");
        std::vector<std::uint8_t> part(4096);
        const Framework::SectionBlock block{static_cast<std::uint32_t>(part.size()), part.data()};
        part.resize(m_Parser.SaveStore(&block, seller));
        seller->Reset();
        m_PCs.Release(1, seller);
        return std::string(part.begin(), part.end());
    }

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
        IItem* item = m_ItemPool.Create(1, nullptr);
        if (!item->Open(record))
            Fail("the fuzz character's item does not open");
        return item;
    }

    Framework::Article::Item::Flyweight::Container m_Items;
    Framework::Article::Item::Option::Flyweight::Container m_Options;
    Framework::Loader::Article::Facade::Provider m_Loaders;
    Framework::Article::Item::Factory m_ItemPool;
    Framework::Article::Money::Factory m_MoneyPool;
    Framework::Article::Item::Facade::Provider m_Rules;
    Framework::Support::Config::Provider m_Config;
    Framework::Article::Factory::Provider m_Articles;
    Framework::Section::Provider m_Sections;
    Framework::Parser::Converter::Provider m_Converter;
    Framework::Parser::Provider m_Parser;
    Framework::Creature::PC::Factory m_PCs;
    Framework::Creature::TradePC::Factory m_Partners;
    Framework::Creature::IPC* m_pPC = nullptr;
    Framework::Creature::ITradePC* m_pPartner = nullptr;
};

// The player's action after a packet, picked by the part's second byte.
void Act(std::uint8_t action, Player& player)
{
    GH::IAuction* store = GH::IAuction::ms_pInstance;
    GH::IProcess* chain = GH::IProcess::ms_pInstance;
    if (store == nullptr || chain == nullptr)
        return;
    const GH::IAuction::Place place{static_cast<std::uint8_t>(action >> 7), static_cast<std::uint8_t>((action >> 4) % 11),
                                    static_cast<std::uint8_t>(action & 7)};
    switch (action % 13) {
    case 1: store->SetUpStore(); break;
    case 2: {
        auto* bag = player.GetPC()->GetArticleOf<IItem::IBag>();
        auto* cursor = player.GetPC()->GetArticleOf<IItem::ICursor>();
        if (IItem* item = bag->First(); item != nullptr && cursor->GetArticle() == nullptr) {
            IItem::IPackage::Place at;
            bag->FindItemPlace(item, at);
            cursor->PutArticle(bag->PopItem(at));
        }
        break;
    }
    case 3: store->StorePlace(place); break;
    case 4: {
        GH::Message::Auction::AnswerPrice price(action * 1000u);
        chain->OnMessage(&price);
        break;
    }
    case 5: store->OpenStore(action & 1 ? "" : "Stall"); break;
    case 6: store->Visit(kOwnerId); break;
    case 7: {
        GH::Message::Auction::AnswerBuy buy;
        chain->OnMessage(&buy);
        break;
    }
    case 8: store->CloseStore(); break;
    case 9: store->TakeIncome(); break;
    case 10: store->Close(); break;
    case 11: {
        CTimeMsg tick(16, action * 100u, action * 100u);
        chain->OnMessage(&tick);
        break;
    }
    case 12: store->BuyToBag(place); break;
    default: break;
    }
}

std::string Part(std::uint32_t opcode, std::uint8_t action, const std::string& payload = {})
{
    const std::size_t pick = std::find(std::begin(kOpcodes), std::end(kOpcodes), opcode) - std::begin(kOpcodes);
    return std::string{static_cast<char>(pick), static_cast<char>(action)} + payload;
}

std::string Result(std::uint8_t result) { return std::string(1, static_cast<char>(result)); }

} // namespace

bool Run(std::string_view input)
{
    Drain drain;
    Player player;
    CSenderSelector selector;
    CapturingSender& sent = CapturingSender::InstallIn(selector);
    GH::CreateAll();
    if (GH::IProcess::ms_pInstance == nullptr || GH::IAuction::ms_pInstance == nullptr)
        Fail("the create-all made no chain or no store");
    const bool any = TakePayloadParts(input, kOpcodes, [&](CReceivePacketMsg& message, std::uint8_t action) {
        GH::IProcess::ms_pInstance->OnMessage(&message);
        Act(action, player);
    });
    CheckRequests(
        sent, [](std::uint32_t opcode) { return opcode >> 16 == 0x051a || opcode == ACTIONPACKETS::Action; },
        "a request went out that is not the store's");
    GH::DestroyAll();
    if (GH::IProcess::ms_pInstance != nullptr || GH::IAuction::ms_pInstance != nullptr)
        Fail("the destroy-all left a member behind");
    return any;
}

// The store in each of its states: set up with an item put in, priced, taken back and opened;
// open, selling an item and closed; visited with its contents, bought from to the cursor and the
// bag, and left; every answer of each state, and each packet at the header's length.
Seeds MakeSeeds()
{
    const std::string separator(kPartSeparator);
    std::string contents;
    {
        Player player;
        contents = PacketBuilder(kStoreContents).Skip(8).Payload() + player.StorePart();
    }
    const auto buy = [](std::uint32_t amount, std::uint8_t x, std::uint8_t y, std::uint8_t result, std::uint8_t destination) {
        return PacketBuilder(AUCTIONPACKETS::SA_BuyItem).U32(amount).U8(0).U8(x).U8(y).U8(result).U8(destination).Payload();
    };
    const auto income = [](std::uint8_t result) { return PacketBuilder(AUCTIONPACKETS::SA_TakeIncome).U32(900).U8(result).Payload(); };
    // Set up (action 1), an item held (2), a click on the cell {0, 0, 3} (3), a price (4).
    std::string ready = Part(AUCTIONPACKETS::SA_TakeIncome, 1, income(1)) + separator + Part(AUCTIONPACKETS::SA_TakeIncome, 2, income(2));
    ready += separator + Part(AUCTIONPACKETS::SA_EntryItem, 3, Result(0)) + separator + Part(AUCTIONPACKETS::SA_EntryItem, 4, Result(0));
    for (std::uint8_t result = 0; result < 8; ++result)
        ready += separator + Part(AUCTIONPACKETS::SA_EntryItem, 0, Result(result)) + separator +
                 Part(AUCTIONPACKETS::SA_RemoveItem, 3, Result(result));
    for (std::uint8_t result : {2, 1, 0})
        ready += separator + Part(AUCTIONPACKETS::SA_OpenStore, 5, Result(result));
    std::string sell = Part(AUCTIONPACKETS::SA_TakeIncome, 1, income(0)) + separator + Part(AUCTIONPACKETS::SA_OpenStore, 11, Result(0));
    for (std::uint8_t result = 0; result < 3; ++result)
        sell += separator + Part(AUCTIONPACKETS::SA_BuyItem, 11, buy(700, 2, 1, result, 0));
    sell += separator + Part(AUCTIONPACKETS::SA_BuyItem, 0, buy(700, 12, 1, 0, 0));
    for (std::uint8_t result = 0; result < 4; ++result)
        sell += separator + Part(AUCTIONPACKETS::SA_RemoveStore, 8,
                                 PacketBuilder(AUCTIONPACKETS::SA_RemoveStore).U32(result == 3 ? kOwnerId : Player::kOwnId).U8(result).Payload());
    std::string buying = Part(AUCTIONPACKETS::SA_TakeIncome, 6, income(3));
    for (std::uint8_t result = 0; result < 5; ++result)
        buying += separator + Part(AUCTIONPACKETS::SA_EnterStore, 6, PacketBuilder(AUCTIONPACKETS::SA_EnterStore).U8(result).Skip(3).Text("Bazaar").Payload());
    buying += separator + Part(kStoreContents, 7, contents) + separator + Part(kStoreContents, 0, contents.substr(0, 20));
    for (std::uint8_t result = 0; result < 7; ++result)
        buying += separator + Part(AUCTIONPACKETS::SA_BuyItem, 7, buy(500, 2, 1, result, result % 3));
    buying += separator + Part(AUCTIONPACKETS::SA_BuyItem, 12, buy(500, 6, 4, 0, 1)) + separator +
              Part(AUCTIONPACKETS::SA_RemoveStore, 0, PacketBuilder(AUCTIONPACKETS::SA_RemoveStore).U32(kOwnerId).U8(0).Payload()) +
              separator + Part(AUCTIONPACKETS::SA_EnterStore, 6, Result(0)) + separator + Part(AUCTIONPACKETS::SA_LeaveStore, 8);
    std::string bare;
    for (std::uint32_t opcode : kOpcodes)
        bare += Part(opcode, 1) + separator;
    return {ready, sell, buying, bare};
}

} // namespace Fuzz::PersonalStore
