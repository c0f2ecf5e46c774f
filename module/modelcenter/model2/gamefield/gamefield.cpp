/*
 * Opens and closes the current map and turns developer console words into request packets. Open
 * takes the map id from the connection model, finds its row, and sets up camera, environment,
 * console words, map size and warp zones from it. A message goes to the warp zones first; a
 * developer word then goes through OnWord's table to a free function, which sends a packet placed
 * at the local player or hands the kernel simpler console lines. Two flags remember which words
 * Open registered, so that the destructor removes just those. Shared services are reached through
 * instance pointers that are tested for null where they are used.
 */
#include "module/modelcenter/model2/gamefield/gamefield.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

#include "module/dollstage/message/mapmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/auction.h"
#include "module/modelcenter/connect/iconnect.h"
#include "module/modelcenter/environment/environment.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/pc/body.h"
#include "module/modelcenter/model2/actor/servertime.h"
#include "module/modelcenter/model2/gamefield/mapopen.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource/units/map.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/math/math_util.h"
#include "module/system/util/util.h"
#include "share/logicobject/arrange/warp/iflyweight.h"
#include "share/logicobject/article/item/iflyweight.h"
#include "share/logicobject/article/itemrecord.h"
#include "share/logicobject/creature/monster/iflyweight.h"
#include "share/logicobject/support/location/iflyweight.h"
#include "share/logicprocess/perform/item.h"
#include "share/packet/position.h"

namespace Framework::ModelCenter::Model2::GameField {

namespace {

// The developer words: registered only with the privilege for them.
struct FieldWord {
    const char* word;
    int minimum;
    int maximum;
    const char* usage;
};
// The handlers read arguments up to the minimum without checking the count, and check GetArgCount
// before reading optional ones. Lowering a minimum therefore needs a matching check in the
// handler. Each word here also needs an entry in OnWord's table, or it is registered but not
// taken.
constexpr FieldWord kFieldWords[] = {
    {"callmonster", 1, 3, "callmonster [mon type] [(mon zone x)] [(mon zone y)]"},
    {"callmonsters", 2, 2, "callmonsters [mon type] [mon count]"},
    {"dropitem", 1, 3, "dropitem [item_index] ([socket]) ([PREFIX|NORMAL|MAGIC|NOBLE|DIVINE])"},
    {"dropitemcount", 2, 4, "dropitem [item_index] [count] ([socket]) ([PREFIX|NORMAL|MAGIC|NOBLE|DIVINE])"},
    {"dropitemrange", 2, 2, ""},
    {"dropmoney", 1, 1, "dropmoney [money]"},
};
constexpr const char* kDayLightWord = "setdaylight";

// Read afresh on each call, not cached, so the helpers below do nothing once the instance is null.
IDriverKernel* FieldKernel() { return IDriverKernel::ms_pInstance; }

ICommandFilter* FieldCommands() { return FieldKernel() != nullptr ? FieldKernel()->GetCommandFilter() : nullptr; }

void FieldPrint(const std::string& text)
{
    if (FieldKernel() != nullptr)
        FieldKernel()->PrintConsole(text);
}

void FieldExecute(const std::string& line)
{
    if (FieldKernel() != nullptr)
        FieldKernel()->ExecuteConsole(line);
}

// The 6 wire bytes of where the local player stands, facing where he faces; false without his
// actor.
bool PlayerWirePosition(std::uint8_t (&bytes)[Packet::WirePosition::kSize])
{
    IActor* actor = IGameUser::ms_pInstance != nullptr ? IGameUser::ms_pInstance->GetActor() : nullptr;
    if (actor == nullptr)
        return false;
    const Platform::Vector2 position = actor->GetPosition();
    // The actor's direction is a vector, so it is turned into a yaw angle before being packed with
    // the two coordinates.
    Packet::EncodePosition(position.x, position.y, Math::YawFromDirection(actor->GetDirection())).Write(bytes);
    return true;
}

// A request of the length at the player's position (from byte 16 for a drop, 18 for a summon),
// stamped with the server time; null without the player's actor.
Network::PacketBuffer* MakeAtPlayer(std::uint32_t opcode, std::uint16_t length, std::size_t positionAt)
{
    // The position is fetched before the packet is made, so the null return leaves no packet
    // behind.
    std::uint8_t position[Packet::WirePosition::kSize];
    if (!PlayerWirePosition(position))
        return nullptr;
    Network::PacketBuffer* packet = Network::PacketHeader::Make(opcode, length, Actor::ServerNow());
    std::copy(std::begin(position), std::end(position), packet->bytes + positionAt);
    return packet;
}

void CallMonster(const CConsoleCommandMsg& command)
{
    using Monsters = Framework::Creature::Monster::IFlyweight::IContainer;
    // Keeps the low 16 bits of the number, so 65537 becomes type 1; the row lookup below tests the
    // narrowed value, which is also the one sent.
    const auto type = static_cast<std::uint16_t>(Util::ToInt(command.GetArg(0)));
    if (Monsters::ms_pInstance == nullptr || Monsters::ms_pInstance->Find(type) == nullptr) {
        FieldPrint("!!select invalid monster!!");
        return;
    }
    FieldPrint(Util::Format(" call %u monster.", static_cast<unsigned>(type)));
    if (Network::PacketBuffer* packet = MakeAtPlayer(CGameField::kSummonOpcode, 28, 18)) {
        // The type fills bytes 16 and 17, directly before the six position bytes that start at 18.
        Network::PutU16(*packet, 16, type);
        CSenderSelector::SendThroughInstance(packet);
    }
}

void CallMonsters(const CConsoleCommandMsg& command)
{
    std::int32_t count = Util::ToInt(command.GetArg(1));
    // A request for 120 prints both notices and goes on with 50. A zero or negative count passes
    // this test and runs no line in the loop.
    if (count > CGameField::kMostAtOnce) {
        FieldPrint("can't not call monsters more than 50 at once");
        FieldPrint(" -> callmonsters 50");
        count = CGameField::kMostAtOnce;
    }
    // Hands the kernel one single-monster line per monster instead of building packets here, so
    // the type check and the packet layout stay in CallMonster alone.
    for (std::int32_t i = 0; i < count; ++i)
        FieldExecute("callmonster " + command.GetArg(0));
}

// The option grade that a grade word of "dropitem" asks of the item logic: NORMAL none, PREFIX and
// MAGIC the first option range, NOBLE also the second, DIVINE also the third; 0 for any other word.
std::uint8_t GradeOfWord(const std::string& word)
{
    static constexpr std::pair<const char*, std::uint8_t> kGrades[] = {
        {"NORMAL", 0}, {"PREFIX", 1}, {"MAGIC", 1}, {"NOBLE", 2}, {"DIVINE", 3},
    };
    for (const auto& [name, grade] : kGrades) {
        // Compares the characters exactly, case included, so "magic" gives 0 just as "NORMAL"
        // does.
        if (word == name)
            return grade;
    }
    return 0;
}

void DropItem(const CConsoleCommandMsg& command)
{
    using Items = Framework::Article::Item::IFlyweight::IContainer;
    const auto index = static_cast<std::uint16_t>(Util::ToInt(command.GetArg(0)));
    const Framework::Article::Item::IFlyweight* row =
        Items::ms_pInstance != nullptr ? Items::ms_pInstance->Find(index) : nullptr;
    // An index without a row ends the word silently; the row is needed below to tell stacking
    // items from others.
    if (row == nullptr)
        return;
    Framework::Article::ItemRecord record;
    record.wIndex = index;
    // An item with a stack size in its row is dropped with that size as its count, and the socket
    // and grade arguments are ignored. Other items keep the record's default count.
    if (row->Get()->stStock.bStack != 0) {
        record.byStackCount = row->Get()->stStock.bStack;
    } else if (command.GetArgCount() >= 2) {
        const std::int32_t sockets = Util::ToInt(command.GetArg(1));
        // Clamped before narrowing to a byte: 256 would otherwise narrow to 0 instead of giving
        // the most sockets, and -1 would become 255 instead of 0.
        record.SockCount = static_cast<std::uint8_t>(std::clamp<std::int32_t>(sockets, 0, Framework::Article::ItemRecord::kSockets));
        // The grade word has the item logic roll the record's options; a roll that fails keeps
        // the options made before it.
        if (command.GetArgCount() >= 3) {
            // Grade 0 skips the roll, so NORMAL and unknown words leave the options as they are.
            // The index and socket count are already in the record when the roll starts.
            if (const std::uint8_t grade = GradeOfWord(command.GetArg(2)); grade != 0)
                Framework::Perform::GenerateOptions(record, row->Get()->stStock, grade);
        }
    }
    if (Network::PacketBuffer* packet = MakeAtPlayer(CGameField::kItemDropOpcode, 64, 16)) {
        std::uint8_t raw[Framework::Article::ItemRecord::kRawSize];
        record.WriteRaw(raw);
        // The raw record starts at byte 24, after the six position bytes at 16 to 21.
        std::copy(std::begin(raw), std::end(raw), packet->bytes + 24);
        CSenderSelector::SendThroughInstance(packet);
    }
}

void DropItemCount(const CConsoleCommandMsg& command)
{
    std::int32_t count = Util::ToInt(command.GetArg(1));
    if (count > CGameField::kMostAtOnce) {
        FieldPrint("can't not drop items more than 50 at once");
        count = CGameField::kMostAtOnce;
    }
    // The count is left out and the remaining arguments are passed on in order: "dropitemcount 300
    // 3 2 MAGIC" runs "dropitem 300 2 MAGIC" three times. Each drop thus rolls its own options.
    std::string line = Util::Format("dropitem %u", static_cast<unsigned>(static_cast<std::uint16_t>(Util::ToInt(command.GetArg(0)))));
    for (std::uint32_t i = 2; i < command.GetArgCount(); ++i)
        line.append(" ").append(command.GetArg(i));
    for (std::int32_t i = 0; i < count; ++i)
        FieldExecute(line);
}

void DropItemRange(const CConsoleCommandMsg& command)
{
    using Items = Framework::Article::Item::IFlyweight::IContainer;
    if (Items::ms_pInstance == nullptr)
        return;
    // Counted in 32 bits, so a range ending at 65535 ends.
    const std::uint32_t first = static_cast<std::uint16_t>(Util::ToInt(command.GetArg(0)));
    const std::uint32_t last = static_cast<std::uint16_t>(Util::ToInt(command.GetArg(1)));
    // Both ends are included, and a first index above the last runs nothing. Indexes without a row
    // are skipped, so a range of 10 to 12 with no row 11 gives two lines.
    for (std::uint32_t index = first; index <= last; ++index) {
        if (Items::ms_pInstance->Find(static_cast<std::uint16_t>(index)) != nullptr)
            FieldExecute(Util::Format("dropitem %u", static_cast<unsigned>(index)));
    }
}

void DropMoney(const CConsoleCommandMsg& command)
{
    const auto amount = static_cast<std::uint32_t>(Util::ToInt(command.GetArg(0)));
    // An amount of zero sends no request.
    if (amount == 0)
        return;
    if (Network::PacketBuffer* packet = MakeAtPlayer(CGameField::kMoneyDropOpcode, 28, 16)) {
        // The amount takes bytes 24 to 27, the last four of the 28-byte packet.
        Network::PutU32(*packet, 24, amount);
        CSenderSelector::SendThroughInstance(packet);
    }
}

} // namespace

CGameField::~CGameField()
{
    // Reset by hand because a member is otherwise destroyed after the destructor's body, which
    // would delete the warp zones after CloseMap instead of before it.
    m_pWarps.reset();
    CloseMap();
    if (ICommandFilter* commands = FieldCommands()) {
        // The flags stay false when Open found no row or no command filter, so words that were not
        // registered here are not unregistered.
        if (m_bDeveloperWords) {
            for (const FieldWord& word : kFieldWords)
                commands->Unregister(word.word);
        }
        if (m_bDayLightWord)
            commands->Unregister(kDayLightWord);
    }
}

void CGameField::Open()
{
    // Made before the row lookup, because CreateWarps adds to it without a null test. Without a
    // row it simply stays empty.
    m_pWarps = std::make_unique<Framework::Model::Arrange::Warp::Reference::Provider>();
    // Without a connection model the id is 0, and the lookup goes on with that.
    m_wMapId = ::Model::IConnect::ms_pInstance != nullptr ? ::Model::IConnect::ms_pInstance->GetMapId() : 0;
    const Framework::Support::Map::List::Stock* row = FindMapRow(m_wMapId);
    // Returning here leaves the size at its initial zero and both word flags false, so OnMessage
    // takes no console words.
    if (row == nullptr)
        return;
    Util::NullLog(Util::Format("                          OpenMap %u - %s", static_cast<unsigned>(m_wMapId), MapName(*row)));
    if (C3DCamera* camera = EnvironmentCamera()) {
        ApplyCameraLimits(*camera, *row);
        camera->SetDistance(CameraDistance(*row));
        camera->SetVerticalAngle(CameraVertical(*row));
        camera->SetOption(CameraOption(*row));
    }
    ApplyEnvironment(*row);
    if (ICommandFilter* commands = FieldCommands()) {
        const ::Model::IConnect* connect = ::Model::IConnect::ms_pInstance;
        if (connect != nullptr && connect->HasDeveloperWords()) {
            for (const FieldWord& word : kFieldWords)
                commands->Register(word.word, word.minimum, word.maximum, word.usage);
            // Also the gate in OnMessage: without it, console messages are passed over even if
            // their word matches the table.
            m_bDeveloperWords = true;
        }
        commands->Register(kDayLightWord, 1, "[1:on 0:off]");
        m_bDayLightWord = true;
    }
    ExecuteMapLines(*row);
    PostEnvironmentMap(*row);
    LoadSize(MapFile(*row));
    PostMapPlacements(*row);
    if (Framework::GameHandler::IAuction::ms_pInstance != nullptr)
        Framework::GameHandler::IAuction::ms_pInstance->SetStoreAllowed(row->bFlag);
    CreateWarps();
}

void CGameField::LoadSize(const char* mapFile)
{
    using Framework::ResManager::IResource;
    IResource* loaded = Framework::ResManager::LoadMap(mapFile);
    if (loaded == nullptr)
        return;
    // A resource of another kind leaves the size unchanged but is still released below.
    if (const auto* map = dynamic_cast<const Framework::ResManager::Resource::Units::Map*>(loaded)) {
        m_nWidth = static_cast<std::int32_t>(map->GetMapWidth());
        m_nHeight = static_cast<std::int32_t>(map->GetMapHeight());
    }
    // The width and height are copied out first, since the map data is not used again after its
    // release.
    if (IResource::IRepository::ms_pInstance != nullptr)
        IResource::IRepository::ms_pInstance->Release(loaded);
}

void CGameField::CreateWarps()
{
    using WarpRows = Framework::Arrange::Warp::IFlyweight::IContainer;
    using LocationRows = Framework::Support::Location::IFlyweight::IContainer;
    if (WarpRows::ms_pInstance == nullptr)
        return;
    for (const auto* warp = WarpRows::ms_pInstance->First(); warp != nullptr; warp = WarpRows::ms_pInstance->Next()) {
        const auto* location =
            LocationRows::ms_pInstance != nullptr ? LocationRows::ms_pInstance->Find(warp->Get()->wLocation) : nullptr;
        // A warp row whose location is unknown is logged and skipped, and the walk goes on.
        // Without a location table this happens to each warp row.
        if (location == nullptr) {
            Util::NullLog(Util::Format("Invalid LocationIndex : %u Warp", static_cast<unsigned>(warp->Get()->wIndex)));
            continue;
        }
        // The warp table covers more than one map; a row belongs here only if its location lies on
        // the open map.
        if (location->Get()->wMap != m_wMapId)
            continue;
        auto zone = std::make_unique<Framework::Model::Arrange::Warp::Provider>();
        // Ownership passes to the registry only once Add has accepted the zone. If Init or Add
        // fails, the unique pointer still holds the zone and deletes it at the end of this pass.
        if (zone->Init(warp->Get()->wIndex) && m_pWarps->Add(zone.get()))
            zone.release();
    }
}

bool CGameField::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    if (m_pWarps != nullptr && m_pWarps->OnMessage(message))
        return true;
    // The type test is what makes the downcast valid, so it has to stay in front of it.
    if (message->GetType() == CConsoleCommandMsg::kType && m_bDeveloperWords)
        return OnWord(*static_cast<const CConsoleCommandMsg*>(message));
    return false;
}

bool CGameField::OnWord(const CConsoleCommandMsg& command)
{
    using Word = void (*)(const CConsoleCommandMsg&);
    // Matches the six words of kFieldWords. "setdaylight" is not among them, so its message is
    // left for others to take.
    static constexpr std::pair<const char*, Word> kHandlers[] = {
        {"callmonster", CallMonster},     {"callmonsters", CallMonsters},   {"dropitem", DropItem},
        {"dropitemcount", DropItemCount}, {"dropitemrange", DropItemRange}, {"dropmoney", DropMoney},
    };
    for (const auto& [word, handler] : kHandlers) {
        if (command.word == word) {
            handler(command);
            // Taken even if the handler did nothing, for example for an unknown item index.
            return true;
        }
    }
    return false;
}

void CGameField::GetName(std::string& name) const
{
    // The row is looked up on each call and not kept from Open, so a missing table or row gives
    // the fallback text instead of a stale pointer.
    auto* maps = Framework::Support::Map::List::IFlyweight::IContainer::ms_pInstance;
    const auto* row = maps != nullptr ? maps->Find(m_wMapId) : nullptr;
    name = row != nullptr ? MapName(*row->Get()) : "no name";
}

void CGameField::GetText(std::string& text) const
{
    auto* maps = Framework::Support::Map::List::IFlyweight::IContainer::ms_pInstance;
    const auto* row = maps != nullptr ? maps->Find(m_wMapId) : nullptr;
    text = row != nullptr ? MapText(*row->Get()) : "";
}

void CGameField::GetSize(std::int32_t& width, std::int32_t& height) const
{
    // Both are 0 until LoadSize has read the map data, and stay 0 if that load fails.
    width = m_nWidth;
    height = m_nHeight;
}

} // namespace Framework::ModelCenter::Model2::GameField
