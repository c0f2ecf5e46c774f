/*
 * Carries a respawn from the console to the server and the server's answer back into the game. The
 * console word only sends a request; nothing changes locally until the answer reaches Network,
 * which checks its length and its map, brings the character back and then posts the map change.
 * The two directions share no state, so an answer is handled whether or not the console asked for
 * it. Input takes no message.
 */
#include "module/modelcenter/event/handler/game.h"

#include "module/controller/message/packetmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/connect/iconnect.h"
#include "module/modelcenter/message/statemsg.h"
#include "module/modelcenter/model2/event/packetview.h"
#include "module/modelcenter/model2/gamefield/mapopen.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/iaction.h"
#include "share/logicobject/article/ipoint.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicprocess/perform/character.h"
#include "share/packet/catalogue.h"

namespace Framework::Model::Event::Handler::Game {

namespace {

// Serves registration, removal and the comparison in OnMessage, so the three cannot drift apart.
constexpr const char* kRespawnWord = "respawn";
constexpr std::uint32_t kRespawnRequest = CHARACTERPACKETS::CQ_Respawn;

ICommandFilter* Commands()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetCommandFilter() : nullptr;
}

// Where the respawn answer's fields lie: the position (x, y), the two point values (signed), and
// the map change (map, x, y).
namespace RespawnAt {
// Byte offsets without gaps, as the reads below show: positions and map fields take 2 bytes, the
// point values 4, so the last field ends at 38.
constexpr std::uint32_t kPositionX = 20;
constexpr std::uint32_t kPositionY = 22;
constexpr std::uint32_t kFirstPoint = 24;
constexpr std::uint32_t kSecondPoint = 28;
constexpr std::uint32_t kMap = 32;
constexpr std::uint32_t kMapX = 34;
constexpr std::uint32_t kMapY = 36;
} // namespace RespawnAt

// Brings the character back as the answer says: the respawn at the server time, then the point
// values and the position the server gives.
void Respawn(Framework::Creature::IPC& character, const Framework::ModelCenter::Model2::Event::PacketView& answer)
{
    // Comes first so that the server's points and position, written after it, are the ones that
    // stand.
    Framework::Perform::Respawn(character, Clock::ServerTime());
    if (auto* points = character.GetArticleOf<Framework::Article::IPoint::IManager>()) {
        points->GetValue()->SetHP(static_cast<float>(answer.I32(RespawnAt::kFirstPoint)));
        points->GetValue()->SetMP(static_cast<float>(answer.I32(RespawnAt::kSecondPoint)));
    }
    // The points and the position are independent: a character that lacks one still gets the
    // other.
    auto* actions = character.GetArticleOf<Framework::Article::IAction::IManager>();
    if (actions != nullptr && actions->GetAction() != nullptr) {
        // Read, changed and written back, so only x and y come from the answer and the rest of the
        // position stays as it was.
        Packet::WirePosition position = actions->GetAction()->GetPosition();
        position.wX = answer.U16(RespawnAt::kPositionX);
        position.wY = answer.U16(RespawnAt::kPositionY);
        actions->GetAction()->SetPosition(position);
    }
}

} // namespace

bool Input::OnMessage(Framework::System::IMessage*) { return false; }

bool Network::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr || message->GetType() != CReceivePacketMsg::kType)
        return false;
    const auto& received = *static_cast<const CReceivePacketMsg*>(message);
    // From here on every path returns true: an answer that is dropped or refused still counts as
    // taken.
    if (received.m_dwOpcode != kRespawnAnswer)
        return false;
    const Framework::ModelCenter::Model2::Event::PacketView answer(received, kRespawnAnswerLength);
    // An answer the view rejects against the expected length is dropped before any field is read.
    if (!answer)
        return true;
    // A respawn on a map the map list lacks could not be entered: the character stays as he is.
    if (!Framework::ModelCenter::Model2::GameField::IsListedMap(answer.U16(RespawnAt::kMap))) {
        Util::FormatDebug("SA_Respawn refused: map %u is not in the map list", static_cast<unsigned>(answer.U16(RespawnAt::kMap)));
        return true;
    }
    Framework::Creature::IPC* character =
        ::Model::IConnect::ms_pInstance != nullptr ? ::Model::IConnect::ms_pInstance->GetCharacter() : nullptr;
    if (character != nullptr)
        Respawn(*character, answer);
    // Posted even when there is no character, as it needs only the answer. Its x and y are a pair
    // of their own, apart from the position written to the character's action.
    PostMessageToKernel(new ::Model::Message::State::ChangeMap(
        answer.U16(RespawnAt::kMap), answer.U16(RespawnAt::kMapX), answer.U16(RespawnAt::kMapY)));
    return true;
}

Console::Console()
{
    if (ICommandFilter* commands = Commands())
        commands->Register(kRespawnWord, 0);
}

Console::~Console()
{
    // The filter is looked up again instead of being kept from the constructor, so a kernel that
    // has gone in the meantime is simply skipped.
    if (ICommandFilter* commands = Commands())
        commands->Unregister(kRespawnWord);
}

bool Console::OnMessage(Framework::System::IMessage* message)
{
    // The type is tested before the cast, which is valid only for a console command; other words
    // are left for other receivers.
    if (message == nullptr || message->GetType() != CConsoleCommandMsg::kType ||
        static_cast<const CConsoleCommandMsg*>(message)->word != kRespawnWord)
        return false;
    ::Network::PacketBuffer* request = ::Network::PacketHeader::Make(kRespawnRequest, ::Network::kHeaderSize);
    // The request is a bare header, as the word has no arguments to send. Without a sender nobody
    // takes the packet over, so it is deleted here; the word counts as answered either way.
    if (CSenderSelector::ms_pInstance != nullptr)
        CSenderSelector::ms_pInstance->Send(request);
    else
        delete request;
    return true;
}

} // namespace Framework::Model::Event::Handler::Game
