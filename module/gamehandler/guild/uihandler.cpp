/*
 * Turns guild actions, from the console or from callers of the interface, into window messages,
 * game state changes and request packets. A console word arrives in OnMessage, is dispatched by
 * RunWord and ends in the same public methods that other code calls. Where needed, those methods
 * first check the wait, the membership or the rights, then build a packet at fixed payload offsets
 * and send it directly or through Request::SendGuarded. The guild data itself stays in IReference,
 * reached through Data(), and each use here allows for it being null.
 */
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/chat/provider.h"
#include "module/gamehandler/gamestate.h"
#include "module/gamehandler/guild/provider.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/request.h"
#include "module/gamehandler/wait.h"
#include "module/network/packet.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/util/util.h"
#include "share/logicobject/creature/ipc.h"
#include "share/packet/catalogue.h"

namespace Framework::GameHandler::Guild {

namespace {

namespace GM = Framework::GameHandler::Message::Guild;

// The fixed text fields of the requests, their terminating zero included.
constexpr std::uint32_t kGuildNameField = 33;
constexpr std::uint32_t kCharacterField = 25;
constexpr std::uint32_t kChatField = 255;
constexpr std::uint32_t kNoticeField = 512;
// The payloads of the organisation service begin with 8 bytes the client does not write.
constexpr std::uint32_t kOrgAt = 8;

// The console words: word, argument count, usage.
struct Word {
    const char* word;
    int count;
    const char* usage;
};
// The constructor and destructor both walk this table, while RunWord compares against its own
// literals. A new word therefore needs an entry here and a branch there.
constexpr Word kWords[] = {
    {"show_guildjoin", 0, ""},
    {"show_guild", 0, ""},
    {"show_createguild", 0, ""},
    {"create_guild", 1, "create_guild [name]"},
    {"secede_guildjoin", 0, ""},
    {"kick_guild", 1, "user_name [name]"},
    {"request_guildjoin", 1, "user_name [name]"},
    {"change_guildnotice", 1, "guildnotice [guildnotice]"},
    {"destroy_guild", 0, ""},
    {"guild_changegradename", 2, "guild_changegradename [gradeindex] [name]"},
    {"guild_changegradepower", 2, "guild_changegradepower [gradeindex] [power]"},
    {"guild_changegradenameNpower", 3, "guild_changegradenameNpower [gradeindex] [name] [power]"},
    {"guild_givegrade", 2, "guild_givegrade [gradeindex] [PCname]"},
};

// Null without a kernel; the constructor and destructor then skip the words.
ICommandFilter* GuildCommands()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetCommandFilter() : nullptr;
}

IGuild::IReference* Data() { return IGuild::IReference::ms_pInstance; }

void SetGameState(std::int32_t state)
{
    if (IGameState::ms_pInstance != nullptr)
        IGameState::ms_pInstance->SetState(state);
}

// Writes the text into the payload's field of `size` bytes: at most size − 1 bytes, cut on a whole
// character, and its terminating zero.
void PutField(Network::PacketBuffer& request, std::uint32_t at, std::uint32_t size, const std::string& text)
{
    // The size counts the terminating zero, so it must be at least 1, and the field must lie
    // inside the request. A field of 25 bytes takes at most 24 bytes of text. Bytes of the field
    // behind the zero are not touched.
    const std::string cut = Util::CutToCharacters(text, size - 1);
    std::memcpy(request.bytes + Request::kPayloadAt + at, cut.data(), cut.size());
    request.bytes[Request::kPayloadAt + at + cut.size()] = 0;
}

// A request of the opcode whose total length is `length`.
Network::PacketBuffer* Begin(std::uint32_t opcode, std::uint32_t length) { return Request::Begin(opcode, length - Request::kPayloadAt); }

// A request whose only content is one text field.
Network::PacketBuffer* TextRequest(std::uint32_t opcode, std::uint32_t length, std::uint32_t at, std::uint32_t size,
                                   const std::string& text)
{
    // The request is only built here, not sent, so a caller can still write further fields before
    // passing it on.
    Network::PacketBuffer* request = Begin(opcode, length);
    PutField(*request, at, size, text);
    return request;
}

void Guarded(std::uint32_t opcode, std::uint32_t length)
{
    Request::SendGuarded(E_TYPE::GUILD, [&] { return Begin(opcode, length); });
}

// Reads the same wait type that the guarded requests use. Methods that print a refusal ask this
// first, so they stay silent while a guild wait is on.
bool Blocked() { return IsWaiting(E_TYPE::GUILD); }

// The packets carry the grade in one byte, so only the low 8 bits of the number remain: 257
// becomes 1 and -1 becomes 255.
std::uint8_t GradeOf(const std::string& text) { return static_cast<std::uint8_t>(Util::ToInt(text)); }

} // namespace

UIHandler::UIHandler()
{
    if (ICommandFilter* commands = GuildCommands()) {
        for (const Word& word : kWords)
            commands->Register(word.word, word.count, word.usage);
    }
    Register(this);
}

UIHandler::~UIHandler()
{
    // The reverse of the constructor: the handler is unregistered first, then its words are
    // removed.
    Unregister();
    if (ICommandFilter* commands = GuildCommands()) {
        for (const Word& word : kWords)
            commands->Unregister(word.word);
    }
}

void UIHandler::Show()
{
    // The window is told by a posted message, while m_bShown changes at once. IsShown therefore
    // reports what was last asked for, not what the window has already done.
    PostMessageToKernel(new GM::ShowUI());
    m_bShown = true;
}

void UIHandler::Hide()
{
    PostMessageToKernel(new GM::HideUI());
    m_bShown = false;
}

bool UIHandler::OnMessage(Framework::System::IMessage* message)
{
    // The type is compared before the static_cast, because only a message of this type may be read
    // as a console command.
    if (message == nullptr || message->GetType() != CConsoleCommandMsg::kType)
        return false;
    const auto& command = *static_cast<const CConsoleCommandMsg*>(message);
    return RunWord(command.word, command.args);
}

bool UIHandler::RunWord(const std::string& word, const std::vector<std::string>& args)
{
    // The words of one argument run only with exactly one, and are taken in any case.
    const bool one = args.size() == 1;
    // Stays empty without arguments, so args[0] is not read from an empty list.
    const std::string first = !args.empty() ? args[0] : std::string();
    // Only opens the join question with two fixed texts; no request is sent by this word.
    if (word == "show_guildjoin")
        PostRequestedGuildJoin("길드장", "길드초대자");
    else if (word == "show_guild")
        ShowGuild();
    else if (word == "show_createguild")
        ShowNameInput();
    else if (word == "create_guild") {
        if (one)
            CreateGuild(first);
    } else if (word == "secede_guildjoin")
        LeaveGuild();
    else if (word == "kick_guild") {
        if (one)
            KickMember(first);
    } else if (word == "request_guildjoin") {
        if (one)
            InviteToGuild(first);
    } else if (word == "change_guildnotice") {
        if (one)
            ChangeNotice(first);
    } else if (word == "destroy_guild")
        DisbandGuild();
    else if (word == "guild_changegradename") {
        // The words with several arguments need at least their number and ignore extra ones,
        // unlike the words of one argument.
        if (args.size() >= 2)
            ChangeGradeName(GradeOf(args[0]), args[1]);
    } else if (word == "guild_changegradepower") {
        if (args.size() >= 2)
            ChangeGradeRights(GradeOf(args[0]), static_cast<std::uint32_t>(Util::ToInt(args[1])));
    } else if (word == "guild_changegradenameNpower") {
        if (args.size() >= 3)
            ChangeGradeNameAndRights(GradeOf(args[0]), args[1], static_cast<std::uint32_t>(Util::ToInt(args[2])));
    } else if (word == "guild_givegrade") {
        if (args.size() >= 2)
            GiveGrade(GradeOf(args[0]), args[1]);
    } else
        return false;
    // True means the word was one of the guild's, even if a wrong argument count kept it from
    // running.
    return true;
}

bool UIHandler::HasRight(std::uint32_t mask) const
{
    const IGuild::GuildMemberRecord* self = FindSelf();
    // The grade is used as an index into stGrades, so one outside the table has to be refused
    // before the lookup. A character missing from the member list has no rights.
    if (self == nullptr || self->byGrade >= IGuild::kGradeCount)
        return false;
    // One shared bit is enough: a mask of 6 against rights of 4 leaves 4 and gives true. A caller
    // needing several rights together must ask for each one separately.
    return (GetRecord().stGrades[self->byGrade].dwRights & mask) != 0;
}

void UIHandler::SetJoined(bool joined)
{
    m_bJoined = joined;
    // Leaving clears the guild record only; the member list is not touched here.
    if (!joined && Data() != nullptr)
        Data()->ClearRecord();
}

void UIHandler::SortMembers(std::uint32_t kind)
{
    if (Data() != nullptr)
        Data()->SortMembers(kind);
}

IGuild::GuildRecord UIHandler::GetRecord() const { return Data() != nullptr ? Data()->GetRecord() : IGuild::GuildRecord{}; }

std::uint32_t UIHandler::MemberCount() const { return Data() != nullptr ? Data()->MemberCount() : 0; }

IGuild::GuildMemberRecord UIHandler::GetMember(std::uint32_t index) const
{
    return Data() != nullptr ? Data()->GetMember(index) : IGuild::GuildMemberRecord{};
}

// The own entry is found by the character's name, so it is null until the member list contains
// that name. The pointer leads into the list held by the data and must not be kept across changes
// to it.
IGuild::GuildMemberRecord* UIHandler::FindSelf() const
{
    const Framework::Creature::IPC* pc = OwnCharacter();
    if (pc == nullptr || Data() == nullptr)
        return nullptr;
    return Data()->FindMember(OwnName(*pc));
}

void UIHandler::RefreshGrades() { PostMessageToKernel(new GM::GradeRefreshAll()); }

void UIHandler::RefreshAll() { PostMessageToKernel(new GM::RefreshAll()); }

// The three windows opened here and the mark confirmation switch the game state to kGuild. Their
// Hide methods set it back to kPlay, so each Show needs its matching Hide.
void UIHandler::ShowDisband()
{
    PostMessageToKernel(new GM::DisbandShowUI());
    SetGameState(IGameState::kGuild);
}

void UIHandler::ShowNameInput()
{
    PostMessageToKernel(new GM::NameShowUI());
    SetGameState(IGameState::kGuild);
}

void UIHandler::ShowMarkSelect()
{
    PostMessageToKernel(new GM::MarkSelectShowUI());
    SetGameState(IGameState::kGuild);
}

void UIHandler::HideNameInput()
{
    PostMessageToKernel(new GM::NameHideUI());
    // Closing the window also tells the server, through the guarded request in CancelCreate.
    // CancelCreate alone sends that request without hiding the window or changing the game state.
    CancelCreate();
    SetGameState(IGameState::kPlay);
}

void UIHandler::HideMarkSelect()
{
    PostMessageToKernel(new GM::MarkSelectHideUI());
    // The close notice goes out directly here, without the guard that CancelCreate uses.
    CloseMarkSelect();
    SetGameState(IGameState::kPlay);
}

void UIHandler::HideDisband()
{
    PostMessageToKernel(new GM::DisbandHideUI());
    Request::Send(Begin(GUILDPACKETS::CN_CloseDisband, 16));
    SetGameState(IGameState::kPlay);
}

// Purely local: unlike the other three Hide methods, it sends no packet.
void UIHandler::HideMarkConfirm()
{
    PostMessageToKernel(new GM::MarkConfirmHideUI());
    SetGameState(IGameState::kPlay);
}

void UIHandler::ShowMarkConfirm(std::uint32_t background, std::uint32_t mark)
{
    // The message takes the mark first and the background second, the opposite of this method's
    // parameters. Both are plain integers, so a mix-up would compile without complaint.
    PostMessageToKernel(new GM::MarkConfirmShowUI(mark, background));
    SetGameState(IGameState::kGuild);
}

void UIHandler::PostCreateResult(bool success, const std::string& text)
{
    PostMessageToKernel(new GM::CreateResult(success ? 1 : 0, text));
}

void UIHandler::PostRequestedGuildJoin(const std::string& guild, const std::string& inviter)
{
    PostMessageToKernel(new GM::RequestedGuildJoin(guild, inviter));
}

void UIHandler::PostResult(const std::string& text) { PostMessageToKernel(new GM::ResultMsg(text)); }

void UIHandler::PostResultNotify(const std::string& text) { PostMessageToKernel(new GM::ResultNotifyMsg(text)); }

void UIHandler::CancelCreate() { Guarded(GUILDPACKETS::CN_CloseNameInput, 16); }

void UIHandler::CloseMarkSelect() { Request::Send(Begin(GUILDPACKETS::CN_CloseMarkSelect, 16)); }

void UIHandler::CreateGuild(const std::string& name)
{
    // This payload has no 8 leading bytes, so the name starts at offset 0 and not at kOrgAt.
    Request::SendGuarded(E_TYPE::GUILD, [&] { return TextRequest(GUILDPACKETS::CQ_Create, 52, 0, kGuildNameField, name); });
}

// Carries no field of its own. Its total of 24 is the 16 of an empty request such as
// CN_CloseDisband plus the 8 bytes of kOrgAt.
void UIHandler::DisbandGuild() { Guarded(GUILDORGPACKETS::CQ_Disband, 24); }

void UIHandler::InviteToGuild(const std::string& name)
{
    if (Blocked())
        return;
    // The right is checked locally so that the player gets a reason at once and no request is
    // sent.
    if (!HasRight(IGuild::kInvite)) {
        Say("길드 가입 초대를 할수 있는 권한이 없습니다.");
        return;
    }
    Request::SendGuarded(E_TYPE::GUILD, [&] { return TextRequest(GUILDPACKETS::CQ_Invite, 44, 0, kCharacterField, name); });
}

void UIHandler::ReplyJoin(const std::string& guild, const std::string& inviting, std::uint8_t answer)
{
    Network::PacketBuffer* request = Begin(GUILDPACKETS::CQ_InviteReply, 76);
    PutField(*request, 0, kGuildNameField, guild);
    // The fields follow each other without gaps: the guild name fills payload bytes 0 to 32, the
    // inviter 33 to 57, and the answer is the single byte at 58.
    PutField(*request, 33, kCharacterField, inviting);
    request->bytes[Request::kPayloadAt + 58] = answer;
    // Sent directly, so a running guild wait does not hold back the answer to an invitation.
    Request::Send(request);
}

void UIHandler::LeaveGuild() { Guarded(GUILDORGPACKETS::CQ_Leave, 24); }

void UIHandler::KickMember(const std::string& name)
{
    Request::SendGuarded(E_TYPE::GUILD, [&] { return TextRequest(GUILDORGPACKETS::CQ_Kick, 56, kOrgAt, kCharacterField, name); });
}

// The checks run in a fixed order: wait, membership, own character, then the officer right. Only
// the membership and the officer right are refused with a line; the other two end silently.
void UIHandler::SendChat(std::uint32_t opcode, const std::string& addressee, const std::string& text)
{
    if (Blocked())
        return;
    if (!m_bJoined) {
        Say("길드에 가입되어 있지 않습니다..");
        return;
    }
    const Framework::Creature::IPC* pc = OwnCharacter();
    // The own name is part of each chat packet, so nothing can be sent without a character.
    if (pc == nullptr)
        return;
    if (opcode == GUILDORGPACKETS::OfficerChatLine && !HasRight(IGuild::kOfficerChat)) {
        Say("임원 채팅을 할 수 있는 권한이 없습니다.");
        return;
    }
    // Masked once, before the branch, so that the packet and the local echo of a whisper carry the
    // same text.
    const std::string filtered = Chat::MaskSlang(text);
    const std::string name = OwnName(*pc);
    if (opcode == GUILDORGPACKETS::WhisperLine) {
        Network::PacketBuffer* request = Begin(opcode, 364);
        // In a whisper the addressee takes the place that the sender has in the other two chats,
        // payload bytes 8 to 32. The text follows at 33 to 287, and the sender moves to 321 to
        // 345.
        PutField(*request, kOrgAt, kCharacterField, addressee);
        PutField(*request, 33, kChatField, filtered);
        PutField(*request, 321, kCharacterField, name);
        Request::Send(request);
        // A whisper adds its own line here, whereas the other two chats add none when sending.
        // Escaping is applied only to this line, because it is for the chat window's markup; the
        // packet holds the masked text unescaped.
        Say("To" + Escaped(addressee) + " : " + Escaped(filtered), 3);
        return;
    }
    Network::PacketBuffer* request = Begin(opcode, 304);
    PutField(*request, kOrgAt, kCharacterField, name);
    // The text begins right behind the name: 8 + 25 = 33. It must start there whatever the length
    // of the name, since the fields have fixed places.
    PutField(*request, 33, kChatField, filtered);
    Request::Send(request);
}

// The addressee is left empty, as SendChat reads it only for the whisper opcode.
void UIHandler::GuildChat(const std::string& text) { SendChat(GUILDORGPACKETS::ChatLine, {}, text); }

void UIHandler::OfficerChat(const std::string& text) { SendChat(GUILDORGPACKETS::OfficerChatLine, {}, text); }

void UIHandler::GuildWhisper(const std::string& addressee, const std::string& text)
{
    SendChat(GUILDORGPACKETS::WhisperLine, addressee, text);
}

void UIHandler::NotifyLevelUp()
{
    // Without a guild there is nobody to tell, so nothing is sent. The request carries no level:
    // no field is written into it here.
    if (m_bJoined)
        Request::Send(Begin(GUILDORGPACKETS::LevelUp, 60));
}

void UIHandler::DelegateMaster(const std::string& name)
{
    // The new master must be in the local member list under exactly this name; otherwise the call
    // ends without a line.
    if (Blocked() || Data() == nullptr || Data()->FindMember(name) == nullptr)
        return;
    Request::SendGuarded(E_TYPE::GUILD, [&] { return TextRequest(GUILDORGPACKETS::CQ_Delegate, 52, kOrgAt, kCharacterField, name); });
}

void UIHandler::ChangeNotice(const std::string& text)
{
    if (Blocked() || OwnCharacter() == nullptr)
        return;
    // The notice field holds up to 511 bytes and its zero. The total is the 24 of an empty
    // organisation request plus the field: 24 + 512 = 536.
    Request::SendGuarded(E_TYPE::GUILD,
                         [&] { return TextRequest(GUILDORGPACKETS::CQ_ChangeNotice, 536, kOrgAt, kNoticeField, text); });
}

void UIHandler::ChangeMark(std::uint16_t mark, std::uint16_t background)
{
    if (Blocked() || OwnCharacter() == nullptr)
        return;
    if (!HasRight(IGuild::kChangeMark)) {
        Say("길드 마크를 변경할 수 있는 권한이 없습니다.");
        return;
    }
    Request::SendGuarded(E_TYPE::GUILD, [&] {
        Network::PacketBuffer* request = Begin(GUILDORGPACKETS::CQ_ChangeMark, 28);
        // Two 16-bit values side by side, the mark at payload offset 8 and the background at 10.
        Network::PutU16(*request, Request::kPayloadAt + kOrgAt, mark);
        Network::PutU16(*request, Request::kPayloadAt + kOrgAt + 2, background);
        return request;
    });
}

void UIHandler::AnnounceLogon()
{
    // The one field written, u16 0 at payload 16, is already zero in a new request.
    Request::Send(Begin(GUILDORGPACKETS::Logon, 60));
}

void UIHandler::RequestMemberInfo(const std::string& name)
{
    Request::Send(TextRequest(GUILDORGPACKETS::MemberInfo, 84, kOrgAt, kCharacterField, name));
}

void UIHandler::ChangeGradeName(std::uint8_t grade, const std::string& name)
{
    Request::SendGuarded(E_TYPE::GUILD, [&] {
        // The name starts one byte behind kOrgAt to leave room for the grade at offset 8, and so
        // fills 9 to 41. PutField writes only inside its own field, so the grade can be set
        // afterwards.
        Network::PacketBuffer* request = TextRequest(GUILDORGPACKETS::CQ_GradeName, 60, kOrgAt + 1, kGuildNameField, name);
        request->bytes[Request::kPayloadAt + kOrgAt] = grade;
        return request;
    });
}

void UIHandler::ChangeGradeRights(std::uint8_t grade, std::uint32_t rights)
{
    Request::SendGuarded(E_TYPE::GUILD, [&] {
        Network::PacketBuffer* request = Begin(GUILDORGPACKETS::CQ_GradeRights, 32);
        request->bytes[Request::kPayloadAt + kOrgAt] = grade;
        // The rights stand at offset 12, the next multiple of four behind the grade byte at 8.
        // Bytes 9 to 11 are not written.
        Network::PutU32(*request, Request::kPayloadAt + 12, rights);
        return request;
    });
}

void UIHandler::ChangeGradeNameAndRights(std::uint8_t grade, const std::string& name, std::uint32_t rights)
{
    if (Blocked())
        return;
    if (grade >= IGuild::kGradeCount) {
        Say("적절치 못한 권한 등급 입니다.");
        return;
    }
    // Grade 0 is the guild master's. Changing name and rights together is refused for it, even
    // when only the name differs; ChangeGradeName has no such check and takes the name alone.
    if (grade == 0) {
        Say("길드장의 명칭은 변경할 수 있지만");
        Say("길드장의 권한은 변경할 수 없습니다.");
        return;
    }
    if (name.empty()) {
        Say("권한 명칭이 비어 있습니다.");
        return;
    }
    Request::SendGuarded(E_TYPE::GUILD, [&] {
        Network::PacketBuffer* request = TextRequest(GUILDORGPACKETS::CQ_GradeNameRights, 64, kOrgAt + 1, kGuildNameField, name);
        request->bytes[Request::kPayloadAt + kOrgAt] = grade;
        // The name ends at 9 + 33 = 42, and the rights follow at 44, the next multiple of four.
        // Bytes 42 and 43 are not written.
        Network::PutU32(*request, Request::kPayloadAt + 44, rights);
        return request;
    });
}

void UIHandler::GiveGrade(std::uint8_t grade, const std::string& name)
{
    if (Blocked())
        return;
    if (grade >= IGuild::kGradeCount) {
        Say("적절치 못한 등급을 부여할려고 합니다.");
        return;
    }
    // Mastership is not given as a grade; DelegateMaster has its own request for that.
    if (grade == 0) {
        Say("길드장의 권한을 부여 할수 없습니다.");
        return;
    }
    const IGuild::GuildMemberRecord* member = Data() != nullptr ? Data()->FindMember(name) : nullptr;
    // A name missing from the member list ends the call silently, and so does missing guild data.
    // This must come before the next check, which reads the member's grade.
    if (member == nullptr)
        return;
    // The present master's grade is protected as well, so grade 0 can be neither given nor taken
    // away by this method.
    if (member->byGrade == 0) {
        Say("길드장의 계급은 변경 할수 없습니다.");
        return;
    }
    Request::SendGuarded(E_TYPE::GUILD, [&] {
        // Grade byte at 8 and name from 9, as in ChangeGradeName, but the name is a character's
        // and its field is only 25 bytes, 9 to 33.
        Network::PacketBuffer* request = TextRequest(GUILDORGPACKETS::CQ_GiveGrade, 52, kOrgAt + 1, kCharacterField, name);
        request->bytes[Request::kPayloadAt + kOrgAt] = grade;
        return request;
    });
}

} // namespace Framework::GameHandler::Guild
