/*
 * Turns received chat packets into stored chat lines. OnMessage picks a reader by opcode; the
 * readers check the payload's lengths through a PacketView before copying any text, then pass the
 * finished line to the line store. Nearby chat also posts a speech bubble, and a game-master
 * notice also goes to the message window handler. One Refresh follows each chat opcode, while
 * other messages are offered to the message window handler.
 */
#include <algorithm>
#include <string>

#include "module/controller/message/packetmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/table/stringrep.h"
#include "module/gamehandler/chat/provider.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/party.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/iactorinfo.h"
#include "module/modelcenter/model2/actor/info/dress.h"
#include "module/modelcenter/model2/event/packetview.h"
#include "module/system/util/util.h"
#include "module/uihandler/handler/gmtool/gmtoolwnd.h"
#include "share/packet/catalogue.h"

namespace Framework::GameHandler::Chat {

namespace {

using Framework::ModelCenter::Model2::IActor;
using Framework::ModelCenter::Model2::Actor::Info::EscapeName;
using Framework::ModelCenter::Model2::Event::PacketView;

// The text-table entries of the refused whisper and of the system notice's format.
constexpr std::uint32_t kWhisperRefusedText = 0x280016;
constexpr std::uint32_t kSystemNoticeText = 0x280017;
// The game-master notice's length and text.
constexpr std::uint32_t kNoticeLengthAt = 16;
constexpr std::uint32_t kNoticeAt = 20;

std::string TableText(std::uint32_t id)
{
    return Framework::DriverKernel::Table::FindText(0, id);
}

// Reports the packet as malformed (the view that ends past any packet reports it).
void ReportMalformed(const CReceivePacketMsg& packet) { (void)PacketView(packet, PacketView::kMaxLength + 1); }

// The bytes as a string up to their first zero.
std::string UpToZero(const std::uint8_t* bytes, std::uint32_t length)
{
    const auto* text = reinterpret_cast<const char*>(bytes);
    // Without a zero the search ends at the given length, so the whole range is copied and nothing
    // after it is read.
    return std::string(text, std::find(text, text + length, '\0'));
}

// The u16-length text at `at` whose length stands at `lengthAt`: false, reported, when the length
// lies outside 1 to 255 or the text runs past the packet.
bool ReadLengthText(const CReceivePacketMsg& packet, std::uint32_t lengthAt, std::uint32_t at, std::string& text)
{
    // The view must reach `at`; the callers' length fields (20 before 24, 16 before 20) lie below
    // that, so the length can be read once this holds.
    const PacketView view(packet, at);
    if (!view)
        return false;
    const std::uint16_t length = view.U16(lengthAt);
    const std::uint8_t* bytes = view.Bytes(at, length);
    // A length of 6 over "hello" and its zero gives "hello"; 1 over a lone zero gives an empty
    // text; 0 and 256 are refused.
    if (length < 1 || length > kTextLimit || bytes == nullptr) {
        ReportMalformed(packet);
        return false;
    }
    text = UpToZero(bytes, length);
    return true;
}

// The `count` byte-length strings from 20 whose lengths stand from 16: false, reported, when one
// runs past the packet.
bool ReadStrings(const CReceivePacketMsg& packet, std::uint32_t count, std::string* strings)
{
    const PacketView view(packet, kStringsAt);
    if (!view)
        return false;
    std::uint32_t at = kStringsAt;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The length bytes stand at 16, 17 and so on, below the strings at 20, so the view covers
        // them for a count of up to 4.
        const std::uint8_t length = view.U8(16 + i);
        const std::uint8_t* bytes = view.Bytes(at, length);
        if (bytes == nullptr) {
            ReportMalformed(packet);
            // Strings read before the bad one stay filled in, so a caller may use the array only
            // on true.
            return false;
        }
        strings[i] = UpToZero(bytes, length);
        // The strings follow each other without gaps: lengths 3, 0 and 5 put them at 20, 23 and
        // 23.
        at += length;
    }
    return true;
}

void StoreLine(std::uint32_t type, const std::string& text)
{
    // Id 0 asks the reference to number the line. It goes straight to the reference because
    // OnMessage posts the Refresh itself, which the UI handler's AddLine would post as well.
    if (IChat::IReference::ms_pInstance != nullptr)
        IChat::IReference::ms_pInstance->AddLine({type, 0, text});
}

void OnWhisper(const CReceivePacketMsg& packet)
{
    std::string strings[3];
    // The second string is not shown but must still be read, because its length decides where the
    // third starts.
    if (ReadStrings(packet, 3, strings))
        StoreLine(IChat::kWhisperLine, "From " + EscapeName(strings[0]) + ":" + EscapeName(strings[2]));
}

void OnNearChat(const CReceivePacketMsg& packet)
{
    std::string text;
    if (!ReadLengthText(packet, kTextLengthAt, kTextAt, text))
        return;
    // ReadLengthText succeeded, so the packet reaches at least offset 24 and the id at 16 to 19
    // lies inside it.
    const std::uint32_t id = PacketView(packet, kTextAt).U32(16);
    IActor* actor = IActor::IRepository::FindRegistered(id);
    // An unknown speaker gives neither line nor bubble; the log text says that chat arrived from a
    // user who does not exist.
    if (actor == nullptr || actor->GetInfo() == nullptr) {
        Util::NullLog("없는 유저로부터의 채팅이 도착");
        return;
    }
    std::string name;
    actor->GetInfo()->GetName(name);
    StoreLine(IChat::kNearbyLine, EscapeName(name) + " : " + EscapeName(text));
    // The bubble gets the text unescaped, unlike the stored line, with the speaker's id.
    PostMessageToKernel(new Message::Chat::BubbleChat(id, text));
}

void OnAreaLine(const CReceivePacketMsg& packet)
{
    std::string strings[2];
    if (ReadStrings(packet, 2, strings))
        StoreLine(IChat::kAreaLine, EscapeName(strings[0]) + " : " + EscapeName(strings[1]));
}

void OnPartyChat(const CReceivePacketMsg& packet)
{
    std::string text;
    if (!ReadLengthText(packet, kTextLengthAt, kTextAt, text))
        return;
    const std::uint32_t id = PacketView(packet, kTextAt).U32(16);
    const IParty::IUIHandler* party = IParty::IUIHandler::ms_pInstance;
    const std::string name = party != nullptr ? party->GetMemberName(id) : std::string();
    // A sender without a known member name, or a missing party handler, shows the text alone, with
    // no " : " before it.
    StoreLine(IChat::kPartyLine, name.empty() ? EscapeName(text) : EscapeName(name) + " : " + EscapeName(text));
}


void OnSystemNotice(const CReceivePacketMsg& packet)
{
    // The notice needs just the byte at 16, hence a least length of 17.
    const PacketView view(packet, 17);
    if (view)
        StoreLine(IChat::kNoticeLine, Util::FormatWithInteger(TableText(kSystemNoticeText), view.U8(16)));
}

} // namespace

NetHandler::NetHandler() { Register(this); }

// Defined here rather than in the header, where the window handler's type is only declared and
// could not be deleted.
NetHandler::~NetHandler()
{
    Unregister();
    m_pMessageWnd.reset();
}

bool NetHandler::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    if (message->GetType() != CReceivePacketMsg::kType)
        return m_pMessageWnd != nullptr && m_pMessageWnd->OnMessage(message);
    // The type test above is what makes this cast valid.
    const auto& packet = *static_cast<const CReceivePacketMsg*>(message);
    switch (packet.m_dwOpcode) {
    case CHARACTERPACKETS::Whisper: OnWhisper(packet); break;
    case CHARACTERPACKETS::SN_ChatLine: StoreLine(IChat::kWhisperLine, TableText(kWhisperRefusedText)); break;
    case ACTIONPACKETS::NearChat: OnNearChat(packet); break;
    case ACTIONPACKETS::AreaLine: OnAreaLine(packet); break;
    case PARTYPACKETS::Chat: OnPartyChat(packet); break;
    case GAMEMASTERPACKETS::SN_Notice: {
        std::string text;
        if (!ReadLengthText(packet, kNoticeLengthAt, kNoticeAt, text))
            break;
        StoreLine(IChat::kNoticeLine, EscapeName(text));
        // Reached only after the text was read, so a malformed notice never creates the window
        // handler.
        if (m_pMessageWnd == nullptr)
            m_pMessageWnd = std::make_unique<Framework::UIHandler::Handler::GMTool::GMMessage>();
        m_pMessageWnd->AddLine(EscapeName(text));
        break;
    }
    case GAMEMASTERPACKETS::SN_SystemNotice: OnSystemNotice(packet); break;
    // Returns directly, so an opcode that is not chat posts no Refresh.
    default: return m_pMessageWnd != nullptr && m_pMessageWnd->OnMessage(message);
    }
    // Dropped packets come here too: their opcode counts as taken and the window is refreshed
    // although no line was added.
    PostMessageToKernel(new Message::Chat::Refresh());
    return true;
}

} // namespace Framework::GameHandler::Chat
