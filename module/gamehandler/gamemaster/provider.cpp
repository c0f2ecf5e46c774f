/*
 * Turns game-master actions into request packets and the server's answers into system chat lines.
 * A typed "/gm" word reaches GameMaster::Run, which converts the arguments and calls the
 * registered provider; the request methods build a packet with Request::Begin and hand it to
 * Request::Send. The answers come back separately through Provider::OnMessage, which passes them
 * to the net handler; no state links an answer to its request. The chat, minimap, field and
 * provider singletons may be absent, so each is tested before use.
 */
#include "module/gamehandler/gamemaster/provider.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "module/controller/message/packetmsg.h"
#include "module/driverkernel/table/stringrep.h"
#include "module/gamehandler/minimap.h"
#include "module/gamehandler/request.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/event/packetview.h"
#include "module/modelcenter/model2/gamefield/igamefield.h"
#include "module/network/packet.h"
#include "module/system/util/util.h"
#include "share/packet/catalogue.h"

namespace Framework::GameHandler::GameMaster {

namespace {

using Framework::ModelCenter::Model2::Event::PacketView;

// The answers' texts (type 0, category 0x28).
constexpr std::uint32_t kDoneText = 0x280010;
constexpr std::uint32_t kNotDoneText = 0x280011;
constexpr std::uint32_t kRegenFailedText = 0x280012;
constexpr std::uint32_t kPlayerCountText = 0x280013;

// The longest notice text and name that are sent as they stand.
constexpr std::size_t kNoticeLimit = 255;
constexpr std::size_t kNameLimit = 24;

// Where the notice's length and text stand, and the summon's name.
constexpr std::uint32_t kNoticeAt = 20;
constexpr std::uint32_t kSummonNameAt = 24;

std::string TableText(std::uint32_t id) { return Framework::DriverKernel::Table::FindText(0, id); }

// The line is dropped while there is no chat UI to show it.
void AddLine(const std::string& text)
{
    if (IChat::IUIHandler::ms_pInstance != nullptr)
        IChat::IUIHandler::ms_pInstance->AddLine(IChat::kSystemLine, text);
}

// A request whose payload is one u32.
void SendU32(std::uint32_t opcode, std::uint32_t value)
{
    Network::PacketBuffer* request = Request::Begin(opcode, 4);
    Network::PutU32(*request, Request::kPayloadAt, value);
    Request::Send(request);
}

// The text, or the empty text when it is longer than the limit.
std::string Within(const std::string& text, std::size_t limit) { return text.size() > limit ? std::string() : text; }

// A request whose payload ends with the text and its zero at `at`.
void SendWithText(std::uint32_t opcode, std::uint32_t at, const std::string& text,
                  void (*fill)(Network::PacketBuffer&, const std::string&))
{
    // Begin takes the payload's size, while `at` counts from the packet's start, 16 bytes earlier;
    // the 1 is the room for the zero. A notice of 5 bytes at 20 gives 20 + 5 + 1 - 16 = 10.
    Network::PacketBuffer* request =
        Request::Begin(opcode, at + static_cast<std::uint32_t>(text.size()) + 1 - Request::kPayloadAt);
    // The callback writes the fields that stand before `at`. Return passes null, its payload being
    // the name alone.
    if (fill != nullptr)
        fill(*request, text);
    std::memcpy(request->bytes + at, text.data(), text.size());
    Request::Send(request);
}

// A world coordinate as a whole number for the summon: truncated, kept within 0 to 65535.
std::uint16_t WholeCoordinate(float value)
{
    // The negated test also turns a NaN into 0; `value <= 0.0f` would let it through to the cast.
    if (!(value > 0.0f))
        return 0;
    // The cap comes before the cast because converting a float outside the target's range is
    // undefined: 123.9 gives 123, 70000 gives 65535.
    return static_cast<std::uint16_t>(std::min(std::trunc(value), 65535.0f));
}

// The line of a summon or return answer: 0 done, 1 not done, anything else nothing.
void OnPlacement(std::uint8_t result)
{
    if (result == 0)
        AddLine(TableText(kDoneText));
    else if (result == 1)
        AddLine(TableText(kNotDoneText));
}

} // namespace

bool NetHandler::OnMessage(Framework::System::IMessage* message)
{
    // The type test has to come first: it is what permits the cast below.
    if (message == nullptr || message->GetType() != CReceivePacketMsg::kType)
        return false;
    const auto& packet = *static_cast<const CReceivePacketMsg*>(message);
    switch (packet.m_dwOpcode) {
    case GAMEMASTERPACKETS::SA_Summon:
    case GAMEMASTERPACKETS::SA_Return:
        // The second argument is the length the read needs: byte 16 is the last one read, so 17
        // bytes must be there.
        if (const PacketView view(packet, 17); view)
            OnPlacement(view.U8(16));
        return true;
    case GAMEMASTERPACKETS::SA_Regen:
        // The sense is the reverse of the summon and return answers: here nonzero is success and 0
        // is failure.
        if (const PacketView view(packet, 17); view)
            AddLine(TableText(view.U8(16) != 0 ? kDoneText : kRegenFailedText));
        return true;
    case GAMEMASTERPACKETS::SA_MaxPlayer:
        // Two u16 stand at 16 and 18, so the packet must reach 20 bytes.
        if (const PacketView view(packet, 20); view)
            AddLine(Util::Format("%d / %d", view.U16(16), view.U16(18)));
        return true;
    case GAMEMASTERPACKETS::SA_PlayerCount:
        if (const PacketView view(packet, 18); view)
            AddLine(Util::FormatWithInteger(TableText(kPlayerCountText), view.U16(16)));
        return true;
    // Nothing is read from this answer or the next, so neither asks for a length.
    case GAMEMASTERPACKETS::SA_MaxPC: AddLine("Reset MaxPC OK"); return true;
    case GAMEMASTERPACKETS::SA_ExpRatio: AddLine("Reset Exp Ratio OK"); return true;
    default: return false;
    }
}

Provider::Provider()
    : m_pNetHandler(std::make_unique<NetHandler>()), m_Command(std::make_unique<Chat::Command::GameMaster>())
{
    // Comes last, so that the net handler and the command exist before the provider can be
    // reached.
    Register(this);
}

// The body runs before the members are destroyed, so the provider is unregistered while its
// command and net handler are still whole.
Provider::~Provider() { Unregister(); }

bool Provider::OnMessage(Framework::System::IMessage* message) { return m_pNetHandler->OnMessage(message); }

void Provider::Finish(std::uint8_t a, bool hasB, std::uint8_t b)
{
    // Four payload bytes are asked for and the first three set: a = 7 without b, as Run passes it,
    // gives 7, 0, 0.
    Network::PacketBuffer* request = Request::Begin(GAMEMASTERPACKETS::CQ_Finish, 4);
    request->bytes[16] = a;
    request->bytes[17] = hasB ? 1 : 0;
    request->bytes[18] = b;
    Request::Send(request);
}

void Provider::Distribute()
{
    // The request goes out with or without a minimap; only the local clearing depends on one.
    SendU32(GAMEMASTERPACKETS::CQ_Distribute, 2);
    if (IMinimap::IUIHandler::ms_pInstance != nullptr)
        IMinimap::IUIHandler::ms_pInstance->ClearBigmapUnits();
}

void Provider::SetMaxPC(std::uint32_t count) { SendU32(GAMEMASTERPACKETS::CQ_MaxPC, count); }

void Provider::SetMaxPlayer(std::uint32_t count) { SendU32(GAMEMASTERPACKETS::CQ_MaxPlayer, count); }

void Provider::Regen(std::uint32_t cycle) { SendU32(GAMEMASTERPACKETS::CQ_Regen, cycle); }

void Provider::PlayerCount() { Request::Send(Request::Begin(GAMEMASTERPACKETS::CQ_PlayerCount, 0)); }

void Provider::Notice(const std::string& text)
{
    // Tested before Within is applied: an empty input is ignored, whereas a text of 256 bytes
    // becomes empty there and is still sent, with length 1.
    if (text.empty())
        return;
    SendWithText(GAMEMASTERPACKETS::CQ_Notice, kNoticeAt, Within(text, kNoticeLimit),
                 [](Network::PacketBuffer& request, const std::string& sent) {
                     // The length counts the zero: a notice of 5 bytes writes 6, and the limit of
                     // 255 keeps the number at 256 or less.
                     Network::PutU16(request, Request::kPayloadAt, static_cast<std::uint16_t>(sent.size() + 1));
                 });
}

void Provider::Summon(const std::string& name)
{
    SendWithText(GAMEMASTERPACKETS::CQ_Summon, kSummonNameAt, Within(name, kNameLimit),
                 [](Network::PacketBuffer& request, const std::string&) {
                     // SendWithText takes a plain function pointer, so the lambda cannot capture
                     // and looks up the field and the player itself.
                     const auto* field = Framework::ModelCenter::Model2::IGameField::ms_pInstance;
                     const IMinimap::IUIHandler* map = IMinimap::IUIHandler::ms_pInstance;
                     Framework::ModelCenter::Model2::IActor* player = map != nullptr ? map->GetPlayerActor() : nullptr;
                     // Without a minimap or a player the position is a default Vector2, and
                     // without a field the map id is 0; the request is sent all the same.
                     const Platform::Vector2 at = player != nullptr ? player->GetPosition() : Platform::Vector2{};
                     Network::PutU16(request, 16, field != nullptr ? field->GetMapId() : 0);
                     Network::PutU16(request, 18, WholeCoordinate(at.x));
                     Network::PutU16(request, 20, WholeCoordinate(at.y));
                 });
}

void Provider::Return(const std::string& name)
{
    SendWithText(GAMEMASTERPACKETS::CQ_Return, Request::kPayloadAt, Within(name, kNameLimit), nullptr);
}

void Provider::SetExpRatio(float ratio)
{
    std::uint32_t bits = 0;
    static_assert(sizeof bits == sizeof ratio);
    // The float's bit pattern travels in the u32, not its value as an integer: 1.5 goes out as
    // 0x3FC00000. memcpy takes the bits over without breaking the aliasing rules.
    std::memcpy(&bits, &ratio, sizeof bits);
    SendU32(GAMEMASTERPACKETS::CQ_ExpRatio, bits);
}

} // namespace Framework::GameHandler::GameMaster

namespace Framework::GameHandler::Chat::Command {

namespace {

// The keys are the same ten words that Run compares. Six usage texts are looked up when the
// command is built, the other four are fixed.
Prefixed::Help GameMasterHelp()
{
    const auto text = [](std::uint16_t code) { return Framework::DriverKernel::Table::FindText(0, 0x64, code); };
    return {
        {"finish", text(1)},     {"distribute", "/GM DISTRIBUTE"}, {"maxpc", text(2)},
        {"maxplayer", text(3)},  {"regen", text(4)},                {"playercount", "/GM PLAYERCOUNT"},
        {"notice", text(5)},     {"summon", "/GM SUMMON [PC ID]"}, {"return", "/GM RETURN [PC ID]"},
        {"expratio", text(6)},
    };
}

// The typed count as the request carries it: the integer conversion kept within the int range.
std::uint32_t Count(const std::string& text) { return static_cast<std::uint32_t>(Util::ToIntClamped(text)); }

// The low byte of the typed number.
std::uint8_t LowByte(const std::string& text) { return static_cast<std::uint8_t>(Count(text) & 0xFF); }

} // namespace

GameMaster::GameMaster() : Prefixed("/gm", GameMasterHelp()) {}

// False means that nothing was run: no provider, a missing argument or an unknown word. For finish
// just the low byte of a number counts: "finish 300" gives 300 - 256 = 44 and no b.
bool GameMaster::Run(const std::string& word, const Arguments& arguments)
{
    IGameMaster* provider = IGameMaster::ms_pInstance;
    if (provider == nullptr)
        return false;
    const bool given = !arguments.empty();
    // The two words that take no argument come first; the test of `given` after them is what lets
    // the later branches read arguments[0].
    if (word == "distribute")
        provider->Distribute();
    else if (word == "playercount")
        provider->PlayerCount();
    else if (!given)
        return false;
    else if (word == "finish")
        provider->Finish(LowByte(arguments[0]), arguments.size() > 1, arguments.size() > 1 ? LowByte(arguments[1]) : 0);
    else if (word == "maxpc")
        provider->SetMaxPC(Count(arguments[0]));
    else if (word == "maxplayer")
        provider->SetMaxPlayer(Count(arguments[0]));
    else if (word == "regen")
        provider->Regen(Count(arguments[0]));
    else if (word == "notice")
        provider->Notice(arguments[0]);
    else if (word == "summon")
        provider->Summon(arguments[0]);
    else if (word == "return")
        provider->Return(arguments[0]);
    else if (word == "expratio")
        provider->SetExpRatio(Util::ToFloat(arguments[0]));
    else
        return false;
    return true;
}

} // namespace Framework::GameHandler::Chat::Command
