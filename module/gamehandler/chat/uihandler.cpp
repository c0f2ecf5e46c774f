/*
 * Carries typed chat to the server and chat lines to the chat window. A typed line goes to the
 * commands in m_Commands and then to the motion macros; only a line that none of them takes is
 * masked and sent, in the packet its type asks for. Window changes go out as kernel messages,
 * while lines are stored through the IReference singleton and followed by a refresh message. The
 * console words are registered in the constructor and dropped in the destructor. Singletons are
 * tested for null before use, so the handler keeps working while some are missing.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/chat/provider.h"
#include "module/gamehandler/fillter.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/party.h"
#include "module/gamehandler/request.h"
#include "module/modelcenter/connect/iconnect.h"
#include "module/modelcenter/model2/actor/info/dress.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/network/packet.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/util/util.h"
#include "module/uihandler/handler/gmtool/gmtoolwnd.h"
#include "share/logicobject/creature/ipc.h"
#include "share/packet/catalogue.h"

namespace Framework::GameHandler::Chat {

namespace {

using Framework::ModelCenter::Model2::IGameUser;
using Framework::ModelCenter::Model2::Actor::Info::EscapeName;

// The most the three strings of a whisper may hold together.
constexpr std::size_t kWhisperLimit = 302;

// Null while no kernel instance exists; callers test the result, and the console words are then
// left alone.
ICommandFilter* Commands()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetCommandFilter() : nullptr;
}

// The local player's character name as the server knows it (not escaped); "" without one.
std::string OwnName()
{
    // The name field may be filled to its last byte with no zero, so strnlen stops at the array's
    // size instead of reading past it.
    const Framework::Creature::IPC* pc = Framework::ModelCenter::Model2::LocalPC();
    const Framework::Creature::Info* info = pc != nullptr ? pc->GetInfo() : nullptr;
    return info != nullptr ? std::string(info->szName, ::strnlen(info->szName, sizeof info->szName)) : std::string();
}

std::uint32_t OwnId() { return IGameUser::ms_pInstance != nullptr ? IGameUser::ms_pInstance->GetId() : 0; }

// The chat text payload (0x050d0003, 0x0511000c): the id, the text's length with its zero, the
// text; a text past the limit goes as the empty text.
void SendText(std::uint32_t opcode, std::uint32_t id, const std::string& text)
{
    const std::string sent = text.size() > kTextLimit ? std::string() : text;
    // One more than the text, for its zero: "hello" gives 5 + 1 = 6 and the empty text gives 1.
    // The copy below leaves the zero out, so that byte must already be 0 in the buffer from
    // Request::Begin.
    const auto length = static_cast<std::uint32_t>(sent.size() + 1);
    Network::PacketBuffer* request = Request::Begin(opcode, kTextAt + length - Request::kPayloadAt);
    Network::PutU32(*request, Request::kPayloadAt, id);
    Network::PutU16(*request, kTextLengthAt, static_cast<std::uint16_t>(length));
    std::memcpy(request->bytes + kTextAt, sent.data(), sent.size());
    Request::Send(request);
}

// Byte lengths from 16 and the strings without terminators from 20; a string past its limit
// counts as empty, and no string is written when they pass kWhisperLimit together.
void SendStrings(std::uint32_t opcode, std::initializer_list<std::pair<const std::string*, std::size_t>> strings)
{
    // Views into the caller's strings, not copies, so those strings must live until the packet is
    // filled.
    std::vector<std::string_view> kept;
    std::size_t total = 0;
    for (const auto& [text, limit] : strings) {
        kept.emplace_back(text->size() > limit ? std::string_view() : std::string_view(*text));
        total += kept.back().size();
    }
    const bool written = total <= kWhisperLimit;
    // With a name of 10 bytes and a text of 50, total is 60: the lengths 10 and 50 go to bytes 16
    // and 17, the name to 20 and the text to 30. Past the limit the payload ends where the strings
    // would start.
    Network::PacketBuffer* request =
        Request::Begin(opcode, static_cast<std::uint32_t>(kStringsAt - Request::kPayloadAt + (written ? total : 0)));
    std::uint32_t at = kStringsAt;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        // One byte per length, so each limit passed in must stay below 256, and only four lengths
        // fit before the strings at 20.
        request->bytes[Request::kPayloadAt + i] = static_cast<std::uint8_t>(kept[i].size());
        if (written && !kept[i].empty()) {
            std::memcpy(request->bytes + at, kept[i].data(), kept[i].size());
            at += static_cast<std::uint32_t>(kept[i].size());
        }
    }
    Request::Send(request);
}

void Post(Framework::System::IMessage* message) { PostMessageToKernel(message); }

} // namespace

std::string MaskSlang(const std::string& text)
{
    const ISlangFillter::ICreateName* filter = ISlangFillter::ICreateName::ms_pInstance;
    // The filter gives one word, the first of its list that the text holds, so one call masks that
    // word alone. Without a filter the word is empty and the text goes back as it came.
    const std::string word = filter != nullptr ? filter->FindContained(text) : std::string();
    if (word.empty())
        return text;
    // Counts characters, not bytes: a word of two three-byte characters takes 6 bytes but gives
    // two stars. Masking therefore never lengthens a text, and one within its limit stays within
    // it.
    std::size_t characters = 0;
    for (std::size_t at = 0; at < word.size(); at += Util::CharacterLengthAt(word, at))
        ++characters;
    std::string masked = text;
    Util::ReplaceAll(masked, word, std::string(characters, '*'));
    return masked;
}

UIHandler::UIHandler()
{
    // A missing reference is only logged here; AddLine and GetChat test it again.
    if (IChat::IReference::ms_pInstance == nullptr)
        Util::NullLog("IChat::IREFERENCE() != NULL");
    if (ICommandFilter* commands = Commands()) {
        for (const char* word : {kRefreshWord, kShowToolWord, kHideToolWord})
            commands->Register(word, 0, 0, "");
    }
    Register(this);
}

UIHandler::~UIHandler()
{
    // Leaves the singleton first, so that the instance can't be reached through it while the tool
    // window and the words go.
    Unregister();
    m_pToolWnd.reset();
    if (ICommandFilter* commands = Commands()) {
        for (const char* word : {kRefreshWord, kShowToolWord, kHideToolWord})
            commands->Unregister(word);
    }
}

void UIHandler::AddLine(std::uint32_t kind, const std::string& text)
{
    if (IChat::IReference::ms_pInstance != nullptr)
        IChat::IReference::ms_pInstance->AddLine({kind, 0, text});
    // The refresh message carries no text, so the line has to be stored before it is posted.
    Refresh();
}

bool UIHandler::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    if (message->GetType() == CConsoleCommandMsg::kType) {
        const std::string& word = static_cast<const CConsoleCommandMsg*>(message)->word;
        if (word == kRefreshWord) {
            Refresh();
            return true;
        }
        // The tool words stay untaken so that later positions may look at them.
        if (word == kShowToolWord && m_pToolWnd == nullptr)
            m_pToolWnd = std::make_unique<Framework::UIHandler::Handler::GMTool::GMToolWnd>();
        else if (word == kHideToolWord)
            m_pToolWnd.reset();
    }
    // A window just made for the show word is given that same message too. Without a window the
    // message is passed on.
    return m_pToolWnd != nullptr && m_pToolWnd->OnMessage(message);
}

void UIHandler::RemoveCommand(ICommand* command)
{
    // Compares pointers and drops the list entry only; the command is not deleted here, and one
    // that is not in the list is ignored.
    const auto found = std::find(m_Commands.begin(), m_Commands.end(), command);
    if (found != m_Commands.end())
        m_Commands.erase(found);
}

void UIHandler::Show()
{
    Post(new Message::Chat::ShowUI());
    Post(new Message::Chat::ShowBubbleUI());
    const ::Model::IConnect* connect = ::Model::IConnect::ms_pInstance;
    // Only the game master privilege opens the tool window here; the null test keeps a window that
    // the console word has already opened.
    if (connect != nullptr && connect->GetPrivilege() == ::Model::IConnect::kGameMaster && m_pToolWnd == nullptr)
        m_pToolWnd = std::make_unique<Framework::UIHandler::Handler::GMTool::GMToolWnd>();
}

void UIHandler::Hide()
{
    Post(new Message::Chat::HideUI());
    Post(new Message::Chat::HideBubbleUI());
    // Closes the tool window however it was opened, so one opened by the console word does not
    // come back with Show unless the privilege allows it.
    m_pToolWnd.reset();
}

void UIHandler::Refresh() { Post(new Message::Chat::Refresh()); }

IChat* UIHandler::GetChat()
{
    return IChat::IReference::ms_pInstance != nullptr ? IChat::IReference::ms_pInstance->GetChat() : nullptr;
}

void UIHandler::SendChat(const IChat::Line& line)
{
    // A copy: a command may remove itself while it looks at the line.
    const std::vector<ICommand*> commands = m_Commands;
    // The first command that takes the line ends the work: later commands, the macros and the
    // server do not get it.
    for (ICommand* command : commands) {
        if (command->OnChat(line))
            return;
    }
    // Commands and macros get the text as typed; masking comes after them, so that a slang word
    // inside a command cannot change it.
    if (IChat::IMotionMacro::ms_pInstance != nullptr && IChat::IMotionMacro::ms_pInstance->Play(line.text))
        return;
    const std::string text = MaskSlang(line.text);
    switch (line.type) {
    case IChat::kNearbyLine:
        SendText(ACTIONPACKETS::NearChat, OwnId(), text);
        // The player's own bubble is posted at once with the masked text, without waiting for an
        // answer.
        Post(new Message::Chat::BubbleChat(OwnId(), text));
        break;
    case IChat::kPartyLine: {
        const IParty::IUIHandler* party = IParty::IUIHandler::ms_pInstance;
        // Without a party handler the id is 0xFFFFFFFF and the packet still goes out.
        SendText(PARTYPACKETS::Chat, party != nullptr ? party->GetMyID() : 0xFFFFFFFF, text);
        break;
    }
    case IChat::kAreaLine: {
        const std::string name = OwnName();
        // The limit counts the bytes of name and text together; a longer pair is not sent.
        if (name.size() + text.size() <= kAreaLimit)
            SendStrings(ACTIONPACKETS::AreaLine, {{&name, kNameLimit}, {&text, kTextLimit}});
        break;
    }
    // Other line types end here unsent, though the commands and macros have already seen them.
    default: break;
    }
}

void UIHandler::SendWhisper(const std::string& text, const std::string& target)
{
    // A whisper does not pass the commands and macros of SendChat; only the masking is shared.
    const std::string masked = MaskSlang(text);
    const std::string name = OwnName();
    SendStrings(CHARACTERPACKETS::Whisper, {{&name, kNameLimit}, {&target, kNameLimit}, {&masked, kTextLimit}});
    m_strWhisperTarget = target;
    // Escaped for the chat window only: the packet above carries the strings unescaped. The line
    // is added right after sending, not on an answer.
    AddLine(IChat::kWhisperLine, "To " + EscapeName(target) + " : " + EscapeName(masked));
}

void UIHandler::EnableInput() { Post(new Message::Chat::EnableInput()); }

void UIHandler::SetWhisperReceiver(const std::string& name) { Post(new Message::Chat::WhisperReceiverName(name)); }

} // namespace Framework::GameHandler::Chat
