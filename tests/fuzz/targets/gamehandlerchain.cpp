// Received packets as the game-handler chain takes them, with every game-handler family made by
// the registry and both command providers (the game master's and the developer's): each part of
// the input is one packet whose first two bytes (little-endian) pick its opcode among the
// catalogue's, or keep the packet's own opcode when they pick one past the end, and whose other
// bytes are the packet from its first byte on (its Length field included, cut at 1024 bytes);
// parts are separated by the bytes 0xFF 0xFE 0xFD, and a tick follows each packet. Every request a handler sends on the way must have a length of 16 to 1024 and an
// opcode of the catalogue; a failure notice that reads as a packet releases every wait; the
// destroy-all leaves no member behind. A local player with a character of the standard item sheet
// (a sword and a stack of potions in the bag) is there for the features that change his articles.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/section/section.h"
#include "module/controller/message/packetmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/gamestate.h"
#include "module/gamehandler/process.h"
#include "module/gamehandler/wait.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "share/logicobject/article/factory/provider.h"
#include "share/logicobject/article/item/facade/provider.h"
#include "share/logicobject/article/item/flyweight/container.h"
#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/article/item/provider.h"
#include "share/logicobject/article/item/socket/flyweight/container.h"
#include "share/logicobject/article/money/provider.h"
#include "share/logicobject/creature/pc/provider.h"
#include "share/logicobject/creature/tradepc/provider.h"
#include "share/logicobject/support/config/provider.h"
#include "share/logicprocess/loader/article/facade.h"
#include "share/logicprocess/perform/trade.h"
#include "share/packet/catalogue.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/packets.h"
#include "tests/fuzz/harness/run.h"
#include "tests/fuzz/harness/tables.h"
#include "tests/support/bytes_reader.h"
#include "tests/support/capturing_sender.h"
#include "tests/support/item_sheets.h"
#include "tests/support/packet_builder.h"

namespace Fuzz::GameHandlerChain {

namespace {

using Framework::GameHandler::E_TYPE;
using Framework::GameHandler::IProcess;
using Framework::GameHandler::IWait;

// The local player: a character of the standard item sheet with a sword and potions in its bag.
class Player final : public Framework::ModelCenter::Model2::IGameUser {
public:
    Player()
    {
        TableBuilder();
        BytesReader reader{ItemSheets::ItemText()};
        m_Loaders.Load(Framework::Loader::Article::IFacade::Index::Item, &reader);
        m_pPC = m_PCs.Create(1, nullptr);
        Lay({0, 0, 0}, Items::kSword, 0);
        Lay({0, 3, 0}, Items::kPotion, 10);
        m_pPartner = m_Partners.Create(1, nullptr);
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
    // The trade's partner and the player's actor id, so that a trade can open and end.
    Framework::Creature::ITradePC* GetTradePC() const override { return m_pPartner; }
    std::uint32_t GetId() const override { return kOwnId; }

    static constexpr std::uint32_t kOwnId = 0x00010001;

private:
    void Lay(const Framework::Article::IItem::IPackage::Place& place, std::uint16_t index, std::uint8_t stack)
    {
        Framework::Article::ItemRecord record;
        record.wIndex = index;
        record.byStackCount = stack;
        record.bStackable = stack != 0 ? 1 : 0;
        Framework::Article::IItem* item = m_ItemPool.Create(1, nullptr);
        if (!item->Open(record) || !m_pPC->GetArticleOf<Framework::Article::IItem::IBag>()->PutItem(place, item))
            Fail("the fuzz character's bag refused an item");
    }

    Framework::Article::Item::Flyweight::Container m_Items;
    Framework::Article::Item::Socket::Flyweight::Container m_Sockets;
    Framework::Loader::Article::Facade::Provider m_Loaders;
    Framework::Article::Item::Factory m_ItemPool;
    Framework::Article::Money::Factory m_MoneyPool;
    Framework::Article::Item::Facade::Provider m_Rules;
    Framework::Support::Config::Provider m_Config;
    Framework::Article::Factory::Provider m_Articles;
    Framework::Creature::PC::Factory m_PCs;
    Framework::Creature::IPC* m_pPC = nullptr;
    Framework::Creature::TradePC::Factory m_Partners;
    Framework::Creature::ITradePC* m_pPartner = nullptr;
    Framework::Perform::Article::Item::Trade::Reference::Provider m_TradeScan;
};

// The part that carries the packet under the catalogue's index-th opcode.
std::string Part(std::uint16_t pick, const PacketBuilder& packet)
{
    const std::unique_ptr<Network::PacketBuffer> bytes(packet.Build());
    return std::string{static_cast<char>(pick & 0xFF), static_cast<char>(pick >> 8)} +
           std::string(reinterpret_cast<const char*>(bytes->bytes), std::min<std::size_t>(packet.GetLength(), Network::kPacketSize));
}

std::uint16_t Pick(std::uint32_t opcode)
{
    const std::vector<std::uint32_t>& all = CatalogueOpcodes();
    return static_cast<std::uint16_t>(std::find(all.begin(), all.end(), opcode) - all.begin());
}

} // namespace

bool Run(std::string_view input)
{
    MessageDrain drain;
    Framework::Section::Provider sections;  // the guild member batch reads through it
    Player player;
    CSenderSelector selector;
    CapturingSender& sent = CapturingSender::InstallIn(selector);
    Framework::GameHandler::CreateAll();
    if (IProcess::ms_pInstance == nullptr)
        Fail("the create-all made no chain");
    Framework::GameHandler::GameMaster::Create();
    Framework::GameHandler::Developer::Create();

    const std::vector<std::uint32_t>& opcodes = CatalogueOpcodes();
    bool any = false;
    std::uint32_t now = 0;
    while (input.size() > 2) {
        const std::size_t cut = input.find(kPartSeparator);
        const std::string_view part = input.substr(0, cut);
        input = cut == std::string_view::npos ? std::string_view() : input.substr(cut + kPartSeparator.size());
        if (part.size() < 2)
            continue;
        const std::uint32_t pick = (static_cast<std::uint8_t>(part[0]) | static_cast<std::uint8_t>(part[1]) << 8) % (opcodes.size() + 1);
        const std::string_view bytes = part.substr(2, Network::kPacketSize);
        auto packet = std::make_unique<Network::PacketBuffer>();
        std::memcpy(packet->bytes, bytes.data(), bytes.size());
        if (pick < opcodes.size())
            Network::PutU32(*packet, Network::PacketHeader::kOpcodeAt, opcodes[pick]);
        const std::uint32_t opcode = Network::PacketHeader::GetOpcode(*packet);
        const std::uint16_t length = Network::PacketHeader::GetLength(*packet);

        CReceivePacketMsg message(opcode, packet.release());
        IProcess::ms_pInstance->OnMessage(&message);
        if (opcode == CHARACTERPACKETS::SN_FailNotify && length >= Network::kHeaderSize && length <= Network::kPacketSize) {
            for (std::uint32_t type = 0; type < E_TYPE::__MAX__; ++type) {
                if (IWait::ms_pInstance != nullptr && IWait::ms_pInstance->IsBlocked(type))
                    Fail("a wait is still blocked after the failure notice");
            }
        }
        now += 16;
        CTimeMsg tick(16, now, now);
        IProcess::ms_pInstance->OnMessage(&tick);
        any = true;
    }
    CheckRequests(sent, IsCatalogued, "a request went out with an opcode outside the catalogue");
    Framework::GameHandler::GameMaster::Destroy();
    Framework::GameHandler::Developer::Destroy();
    Framework::GameHandler::DestroyAll();
    if (IProcess::ms_pInstance != nullptr || IWait::ms_pInstance != nullptr ||
        Framework::GameHandler::IGameState::ms_pInstance != nullptr)
        Fail("the destroy-all left a member behind");
    return any;
}

namespace {

// The guild seeds: one well-formed packet of each received guild opcode, a member batch with a cut
// name and a grade list whose indices are not their positions.
std::string GuildSeed()
{
    const std::string separator(kPartSeparator);
    const auto org = [](std::uint32_t opcode) { return std::move(PacketBuilder(opcode).Skip(8)); };
    PacketBuilder grades = org(GUILDORGPACKETS::SN_GradeList);
    for (std::uint8_t i = 0; i < 10; ++i)
        grades.U8(0).U8(static_cast<std::uint8_t>(i % 3 == 0 ? 12 : i)).U32(0x80).Text("grade", 33);
    const std::string batch = std::string{2, 0, 3, 5, 3} + "Ann" + std::string{9, 1} + "Bo";
    const PacketBuilder packets[] = {
        org(GUILDORGPACKETS::SN_MemberListBegin),
        org(GUILDORGPACKETS::SN_GuildInfo).Text("notice", 512).Text("Lions", 33).At(16 + 556).U32(3).U32(7).U16(1).U16(2).U8(1),
        grades,
        org(GUILDORGPACKETS::SN_MemberList).Bytes(batch.data(), batch.size()),
        org(GUILDORGPACKETS::SN_MemberListEnd),
        PacketBuilder(GUILDPACKETS::SA_Create).U32(100).U32(0).U8(0),
        PacketBuilder(GUILDPACKETS::SN_OpenNameInput),
        PacketBuilder(GUILDPACKETS::SA_CloseNameInput),
        PacketBuilder(GUILDPACKETS::SN_OpenMarkSelect),
        PacketBuilder(GUILDPACKETS::SA_CloseMarkSelect),
        PacketBuilder(GUILDPACKETS::SN_OpenDisband),
        PacketBuilder(GUILDPACKETS::SA_CloseDisband),
        PacketBuilder(GUILDPACKETS::SN_NotInGuild).U8(1),
        PacketBuilder(GUILDPACKETS::SN_ServiceError),
        PacketBuilder(GUILDPACKETS::SA_Invite).U8(5),
        PacketBuilder(GUILDPACKETS::SN_Invited).Text("Lions", 33).Text("Ann", 25),
        PacketBuilder(GUILDPACKETS::SN_InviteReply).Text("Lions", 33).Text("Ann", 25).U8(1),
        PacketBuilder(GUILDPACKETS::SA_InviteReply),
        org(GUILDORGPACKETS::SA_Disband).I32(-10),
        org(GUILDORGPACKETS::SA_ChangeNotice).U8(0),
        org(GUILDORGPACKETS::SN_Notice).Text("notice", 512),
        org(GUILDORGPACKETS::SA_ChangeMark).U32(50).U32(0).U8(0),
        org(GUILDORGPACKETS::SN_Mark).U16(3).U16(4),
        org(GUILDORGPACKETS::SA_GradeName).U32(0),
        org(GUILDORGPACKETS::SA_GradeRights).U32(1),
        org(GUILDORGPACKETS::SA_GradeNameRights).U32(4),
        org(GUILDORGPACKETS::SN_Grade).U8(2).Skip(3).U32(0x81).Text("Officer", 33),
        org(GUILDORGPACKETS::SN_Membership).Text("Bob", 25).U8(0),
        org(GUILDORGPACKETS::SA_Leave).U32(2),
        org(GUILDORGPACKETS::SA_Kick).Text("Bob", 25).At(16 + 36).U32(3),
        org(GUILDORGPACKETS::SA_GiveGrade).U32(0),
        org(GUILDORGPACKETS::SN_MemberGrade).U8(4).Text("Bob", 25),
        org(GUILDORGPACKETS::SA_Delegate).U32(5),
        org(GUILDORGPACKETS::ChatLine).Text("Bob", 25).Text("hi", 255),
        org(GUILDORGPACKETS::WhisperLine).Text("", 25).Text("psst", 255).At(16 + 321).Text("Bob", 25),
        org(GUILDORGPACKETS::SA_Whisper).U8(2),
        org(GUILDORGPACKETS::Logon).U16(0).U8(2).Skip(3).U8(4).Skip(3).Text("Bob", 25),
        org(GUILDORGPACKETS::MemberInfo).Text("", 25).Text("Bob", 25).Skip(2).U8(2).Skip(3).U8(4),
        org(GUILDORGPACKETS::LevelUp).U16(0).U8(2).Skip(3).U8(4).Skip(3).Text("Bob", 25),
        org(GUILDORGPACKETS::SN_Logoff).Text("Bob", 25),
        org(GUILDORGPACKETS::OfficerChatLine).Text("Bob", 25).Text("hi", 255),
        org(GUILDORGPACKETS::SA_OfficerChat).U32(3),
    };
    std::string seed;
    for (const PacketBuilder& packet : packets)
        seed += (seed.empty() ? "" : separator) + Part(Pick(packet.GetOpcode()), packet);
    return seed;
}

} // namespace

// The inventory's packets: a stack split and a click, ground picks (a record, a full cursor, a
// record cut short), money and the equipment, ammunition, trade offers and a party share.
Seeds InventorySeeds()
{
    const std::string separator(kPartSeparator);
    std::uint8_t record[40] = {};
    record[4] = 101; // an item index
    const PacketBuilder split = PacketBuilder(BAGPACKETS::SA_Change).U8(0).U8(5);
    const PacketBuilder click = PacketBuilder(BAGPACKETS::SA_Change).U8(0).U8(0);
    const PacketBuilder pick = PacketBuilder(ITEMPACKETS::SA_Pick).Bytes(record, sizeof record).U8(0).U8(0);
    const PacketBuilder cutPick = PacketBuilder(ITEMPACKETS::SA_Pick).Bytes(record, 20);
    const PacketBuilder money = PacketBuilder(MONEYPACKETS::SA_Pick).U32(1234567).U8(0);
    const PacketBuilder drop = PacketBuilder(MONEYPACKETS::SA_Drop).U32(5).U8(0);
    const PacketBuilder insert = PacketBuilder(BAGPACKETS::SN_InsertItem).U16(101).U8(1).U8(2);
    const PacketBuilder cool = PacketBuilder(ITEMPACKETS::SN_CoolTime).Time(5000).U32(3000).U8(0);
    const PacketBuilder swap = PacketBuilder(SUITPACKETS::SA_SwapWeapon).U8(0).U8(0);
    const PacketBuilder ammunition = PacketBuilder(SUITPACKETS::SN_UseAmmunition).U32(0);
    const PacketBuilder offer = PacketBuilder(TRADEPACKETS::SA_PickInven).U8(0);
    const PacketBuilder share = PacketBuilder(PARTYPACKETS::SN_ShareItem).Bytes(record, sizeof record).U8(0);
    return {Part(Pick(BAGPACKETS::SA_Change), split) + separator + Part(Pick(BAGPACKETS::SA_Change), click) + separator +
                Part(Pick(ITEMPACKETS::SA_Pick), pick) + separator + Part(Pick(ITEMPACKETS::SA_Pick), cutPick),
            Part(Pick(MONEYPACKETS::SA_Pick), money) + separator + Part(Pick(MONEYPACKETS::SA_Drop), drop) + separator +
                Part(Pick(BAGPACKETS::SN_InsertItem), insert) + separator + Part(Pick(ITEMPACKETS::SN_CoolTime), cool),
            Part(Pick(SUITPACKETS::SA_SwapWeapon), swap) + separator + Part(Pick(SUITPACKETS::SN_UseAmmunition), ammunition) +
                separator + Part(Pick(TRADEPACKETS::SA_PickInven), offer) + separator + Part(Pick(PARTYPACKETS::SN_ShareItem), share)};
}

// The trade's packets: a trade opened with the player second, an offer from the bag, the
// partner's item (and one cut short, one at a place off the grid), money and OKs, the ends of a
// trade, and answers of every length down to the header.
Seeds TradeSeeds()
{
    const std::string separator(kPartSeparator);
    std::uint8_t record[40] = {};
    record[4] = 201; // an item index
    const auto part = [](std::uint32_t opcode, const PacketBuilder& packet) { return Part(Pick(opcode), packet); };
    const PacketBuilder open = PacketBuilder(TRADEPACKETS::SN_Open).U32(0x00020002).U32(Player::kOwnId);
    const PacketBuilder item = PacketBuilder(TRADEPACKETS::SN_PartnerItem).U8(1).U8(0).U8(0).U8(0).Bytes(record, sizeof record);
    const PacketBuilder offGrid = PacketBuilder(TRADEPACKETS::SN_PartnerItem).U8(0).U8(0).U8(12).U8(7).Bytes(record, sizeof record);
    const PacketBuilder cutItem = PacketBuilder(TRADEPACKETS::SN_PartnerItem).U8(1).U8(0).U8(0).U8(0).Bytes(record, 20);
    const std::string opening = part(TRADEPACKETS::SN_Open, open) + separator +
                                part(TRADEPACKETS::SA_PickInven, PacketBuilder(TRADEPACKETS::SA_PickInven).U8(0)) + separator +
                                part(TRADEPACKETS::SN_PartnerItem, item) + separator + part(TRADEPACKETS::SN_PartnerItem, offGrid) +
                                separator + part(TRADEPACKETS::SN_PartnerItem, cutItem) + separator +
                                part(TRADEPACKETS::SN_PartnerMoney, PacketBuilder(TRADEPACKETS::SN_PartnerMoney).U32(500)) + separator +
                                part(TRADEPACKETS::SA_Money, PacketBuilder(TRADEPACKETS::SA_Money).U32(0).U32(100).U32(900)) + separator +
                                part(TRADEPACKETS::SA_Ok, PacketBuilder(TRADEPACKETS::SA_Ok).U8(0)) + separator +
                                part(TRADEPACKETS::SN_PartnerOk, PacketBuilder(TRADEPACKETS::SN_PartnerOk).U8(0));
    const std::string settled = opening + separator + part(TRADEPACKETS::SN_End, PacketBuilder(TRADEPACKETS::SN_End).U32(0));
    const std::string cancelled = opening + separator + part(TRADEPACKETS::SN_End, PacketBuilder(TRADEPACKETS::SN_End).U32(2));
    std::string shortAnswers;
    for (std::uint32_t opcode : {TRADEPACKETS::SA_Request, TRADEPACKETS::SN_End, TRADEPACKETS::SN_Open, TRADEPACKETS::SA_RemoveItem,
                                 TRADEPACKETS::SA_Money, TRADEPACKETS::SN_PartnerMoney, TRADEPACKETS::SA_Ok, TRADEPACKETS::SN_PartnerOk})
        shortAnswers += part(opcode, PacketBuilder(opcode)) + separator;
    shortAnswers += part(TRADEPACKETS::SA_RemoveItem, PacketBuilder(TRADEPACKETS::SA_RemoveItem).U32(0)) + separator +
                    part(TRADEPACKETS::SA_Request, PacketBuilder(TRADEPACKETS::SA_Request).U32(0));
    return {settled, cancelled, shortAnswers};
}

Seeds MakeSeeds()
{
    const std::string separator(kPartSeparator);
    const PacketBuilder failure(CHARACTERPACKETS::SN_FailNotify);
    const PacketBuilder shortLength = PacketBuilder(CHARACTERPACKETS::SN_FailNotify).Length(8);
    const PacketBuilder trade = PacketBuilder(TRADEPACKETS::SN_Invite).U32(0x01000002).U32(0x01000001).Text("Aria", 25);
    const PacketBuilder unknown = PacketBuilder(0x05ff0001).U32(7);
    const auto unknownPick = static_cast<std::uint16_t>(CatalogueOpcodes().size());
    // Party invitations: one asked, one whose inviting name passes its limit, one whose strings
    // run past the packet, then a trade invitation while the first box is pending.
    const PacketBuilder party = PacketBuilder(PARTYSETUPPACKETS::SN_Invite).U8(2).U8(4).U8(5).U8(0).Bytes("MeAriaParty", 11);
    const PacketBuilder longName =
        PacketBuilder(PARTYSETUPPACKETS::SN_Invite).U8(2).U8(25).U8(0).U8(0).Bytes("Me", 2).Bytes(std::string(25, 'a').data(), 25);
    const PacketBuilder cut = PacketBuilder(PARTYSETUPPACKETS::SN_Invite).U8(20).U8(20).U8(30).U8(0).Bytes("Me", 2);
    // Chat: a whisper, nearby chat from an unknown speaker and with a length past the packet, an
    // area line, party chat, a game-master notice and the formatted system notice.
    const PacketBuilder whisper = PacketBuilder(CHARACTERPACKETS::Whisper).U8(3).U8(4).U8(4).U8(0).Bytes("AnnAriapsst", 11);
    const PacketBuilder nearby = PacketBuilder(ACTIONPACKETS::NearChat).U32(0x00020002).U16(4).U16(0).Text("hey");
    const PacketBuilder nearbyCut = PacketBuilder(ACTIONPACKETS::NearChat).U32(0x00020002).U16(255).U16(0).Text("hey");
    const PacketBuilder area = PacketBuilder(ACTIONPACKETS::AreaLine).U8(3).U8(3).U16(0).Bytes("Deeall", 6);
    const PacketBuilder partyChat = PacketBuilder(PARTYPACKETS::Chat).U32(5).U16(3).U16(0).Text("go");
    const PacketBuilder notice = PacketBuilder(GAMEMASTERPACKETS::SN_Notice).U16(5).U16(0).Text("<GM>");
    const PacketBuilder systemNotice = PacketBuilder(GAMEMASTERPACKETS::SN_SystemNotice).U8(7);
    const std::string chat = Part(Pick(CHARACTERPACKETS::Whisper), whisper) + separator + Part(Pick(ACTIONPACKETS::NearChat), nearby) +
                             separator + Part(Pick(ACTIONPACKETS::NearChat), nearbyCut) + separator +
                             Part(Pick(ACTIONPACKETS::AreaLine), area) + separator + Part(Pick(PARTYPACKETS::Chat), partyChat) +
                             separator + Part(Pick(GAMEMASTERPACKETS::SN_Notice), notice) + separator +
                             Part(Pick(GAMEMASTERPACKETS::SN_SystemNotice), systemNotice) + separator +
                             Part(Pick(CHARACTERPACKETS::SN_ChatLine), PacketBuilder(CHARACTERPACKETS::SN_ChatLine));
    Seeds seeds = {Part(Pick(PARTYSETUPPACKETS::SN_Invite), party) + separator + Part(Pick(PARTYSETUPPACKETS::SN_Invite), longName) +
                separator + Part(Pick(PARTYSETUPPACKETS::SN_Invite), cut) + separator + Part(Pick(TRADEPACKETS::SN_Invite), trade),
            Part(Pick(CHARACTERPACKETS::SN_FailNotify), failure) + separator +
                Part(Pick(CHARACTERPACKETS::SN_FailNotify), shortLength),
            Part(Pick(TRADEPACKETS::SN_Invite), trade) + separator + Part(unknownPick, unknown) + separator +
                Part(Pick(GUILDORGPACKETS::ChatLine), PacketBuilder(GUILDORGPACKETS::ChatLine).Text("guild", 25).Text("hello", 255)),
            chat,
            GuildSeed()};
    const Seeds inventory = InventorySeeds();
    seeds.insert(seeds.end(), inventory.begin(), inventory.end());
    const Seeds trading = TradeSeeds();
    seeds.insert(seeds.end(), trading.begin(), trading.end());
    // The game master's big-map units: a monster, a player character and one cut before its y.
    seeds.push_back(Part(Pick(GAMEMASTERPACKETS::SN_MonsterUnit), PacketBuilder(GAMEMASTERPACKETS::SN_MonsterUnit).U16(0).U16(10).U16(20)) +
                    separator + Part(Pick(GAMEMASTERPACKETS::SN_PCUnit), PacketBuilder(GAMEMASTERPACKETS::SN_PCUnit).U16(0).U16(30).U16(40)) +
                    separator + Part(Pick(GAMEMASTERPACKETS::SN_PCUnit), PacketBuilder(GAMEMASTERPACKETS::SN_PCUnit).U16(0).U16(5)));
    // The game master's and the developer's answers, each whole and each cut to its header.
    std::string answers;
    const PacketBuilder whole[] = {
        PacketBuilder(GAMEMASTERPACKETS::SA_Summon).U8(0),      PacketBuilder(GAMEMASTERPACKETS::SA_Return).U8(1),
        PacketBuilder(GAMEMASTERPACKETS::SA_Regen).U8(0),       PacketBuilder(GAMEMASTERPACKETS::SA_MaxPlayer).U16(3).U16(40),
        PacketBuilder(GAMEMASTERPACKETS::SA_PlayerCount).U16(9), PacketBuilder(GAMEMASTERPACKETS::SA_MaxPC),
        PacketBuilder(GAMEMASTERPACKETS::SA_ExpRatio),          PacketBuilder(DEVELOPERPACKETS::SA_LevelUp).U32(12),
    };
    for (const PacketBuilder& answer : whole)
        answers += Part(Pick(answer.GetOpcode()), answer) + separator + Part(Pick(answer.GetOpcode()), PacketBuilder(answer.GetOpcode())) + separator;
    seeds.push_back(answers);
    return seeds;
}

} // namespace Fuzz::GameHandlerChain
