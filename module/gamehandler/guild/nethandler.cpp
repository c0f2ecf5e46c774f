/*
 * Applies the server's guild packets to the client's guild copy and tells the user about them.
 * OnMessage finds the opcode's entry in kHandlings through Common::TakePacket, ends the guild wait
 * if the entry is an answer, then runs its function when the packet is long enough and the window
 * logic exists. The functions read fixed payload offsets, change the record or the member list,
 * and add chat lines or post redraws. In a full load, the list's begin empties the members, the
 * information, grades and batches fill the copy, and the list's end announces the logon.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "framework/section/isection.h"
#include "module/controller/message/packetmsg.h"
#include "module/driverkernel/table/optiontable.h"
#include "module/gamehandler/guild/provider.h"
#include "module/gamehandler/inven.h"
#include "module/gamehandler/packettable.h"
#include "module/gamehandler/wait.h"
#include "module/modelcenter/model2/event/packetview.h"
#include "module/network/packet.h"
#include "module/system/util/util.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicprocess/perform/item.h"
#include "share/packet/catalogue.h"

namespace Framework::GameHandler::Guild {

namespace {

using Framework::ModelCenter::Model2::Event::PacketView;

// Payload offsets count from byte 16.
constexpr std::uint32_t P(std::uint32_t offset) { return 16 + offset; }
// A grade on the wire: first byte, index, u32 rights, name; ten of them from payload 8.
constexpr std::uint32_t kGradeWire = 39;
// 39 is 1 + 1 + 4 + 33, so grade 9 starts at payload 8 + 39 * 9 = 359 and the list ends at 398.
constexpr std::uint32_t kGradesAt = 8;
// The member batch from payload 8 to the packet's end, and the longest name it may carry.
constexpr std::uint32_t kBatchAt = 8;
constexpr std::uint32_t kBatchNameLimit = 31;

// This and Logic() can give null, so the helpers below test the result before they use it.
IGuild::IReference* Members() { return IGuild::IReference::ms_pInstance; }
IGuild::IUIHandler* Logic() { return IGuild::IUIHandler::ms_pInstance; }

void ReleaseGuildWait()
{
    if (IWait::ms_pInstance != nullptr)
        IWait::ms_pInstance->Release(E_TYPE::GUILD);
}

// The text of a fixed field: up to its terminator, the field's end or the packet's end, never
// ending inside a character.
std::string Field(const PacketView& view, std::uint32_t at, std::uint32_t size) { return view.Text(at, size); }

// The raw bytes of a grade name's field (fewer at the packet's end, the rest zero).
void CopyGradeName(const PacketView& view, std::uint32_t at, char (&name)[IGuild::kGradeNameSize])
{
    // Zeroed first, so a field cut short by the packet's end is still terminated. A full field of
    // 33 bytes without a zero stays unterminated, and SetRecord then stores that name empty.
    std::memset(name, 0, sizeof name);
    const std::uint32_t length = view.GetLength();
    // The test keeps the unsigned subtraction from wrapping when the field starts past the end.
    // With 10 bytes left, 10 are copied and 23 stay zero.
    const std::uint32_t count = at < length ? std::min<std::uint32_t>(sizeof name, length - at) : 0;
    if (const std::uint8_t* bytes = view.Bytes(at, count); bytes != nullptr && count != 0)
        std::memcpy(name, bytes, count);
}

// Reads, changes and writes back: the reference hands out copies, so a change to `record` takes
// effect only through SetRecord. `change` is a plain function pointer, so a lambda passed here
// cannot capture and takes its values from the view.
void WithRecord(void (*change)(IGuild::GuildRecord&, const PacketView&), const PacketView& view)
{
    if (Members() == nullptr)
        return;
    IGuild::GuildRecord record = Members()->GetRecord();
    change(record, view);
    Members()->SetRecord(record);
}

void RefreshAll()
{
    if (Logic() != nullptr)
        Logic()->RefreshAll();
}

void RefreshGrades()
{
    if (Logic() != nullptr)
        Logic()->RefreshGrades();
}

void SetJoined(bool joined)
{
    if (Logic() != nullptr)
        Logic()->SetJoined(joined);
}

void ClearMembers()
{
    if (Members() != nullptr)
        Members()->ClearMembers();
}

// Leaving the guild: not joined, no members, the windows redrawn.
void LeaveAndRefresh()
{
    // This clears the record as well; the member list is a separate store and needs the call after
    // it.
    SetJoined(false);
    ClearMembers();
    RefreshAll();
}

// "%s%s": a name from the server and a text of the client's.
void SayAbout(const std::string& name, const std::string& text) { Say(Escaped(name) + text); }

// Spends the fee from the player's money (a fee the money does not cover changes nothing) and
// shows it.
void SpendFee(const char* what, std::uint32_t fee)
{
    // The money is touched only when there is an own character; the line with the fee is shown
    // either way.
    if (Framework::Creature::IPC* pc = OwnCharacter())
        Framework::Perform::SpendMoney(*pc, fee);
    Say(Util::Format("%s (%u DIL)", what, fee));
}

// --- creation and the dialogs the server opens

void OnCreate(const PacketView& view)
{
    const std::uint32_t fee = view.U32(P(0));
    const std::uint8_t result = view.U8(P(8));
    // Results 0 to 8 pick guild texts 1 to 9 and anything above picks 10: result 3 gives text 4,
    // result 200 gives text 10.
    const std::string text = GuildText(result <= 8 ? static_cast<std::uint16_t>(result + 1) : 10);
    Say(text);
    if (Logic() != nullptr)
        Logic()->PostCreateResult(result == 0, text);
    // The window has been told of success and failure alike; only the fee and the inventory's
    // redraw depend on result 0.
    if (result != 0)
        return;
    SpendFee("길드 개설 비용이 소모 되었습니다.", fee);
    if (IInven::IUIHandler::ms_pInstance != nullptr)
        IInven::IUIHandler::ms_pInstance->Refresh();
}

void OnNotInGuild(const PacketView& view)
{
    // The user counts as outside a guild whatever the reason is; reasons 1 and 2 merely add a
    // text.
    SetJoined(false);
    const std::uint8_t reason = view.U8(P(0));
    if (reason != 1 && reason != 2)
        return;
    const std::string text = GuildText(reason == 1 ? 60 : 61);
    Say(text);
    if (Logic() != nullptr)
        Logic()->PostResultNotify(text);
}

void OnInviteAnswer(const PacketView& view)
{
    const std::uint8_t result = view.U8(P(0));
    // Results 0 to 4 pick texts 22 to 26. Result 5 has a fixed text, so 6 takes 27 and breaks the
    // simple sum.
    if (result <= 4)
        Say(GuildText(static_cast<std::uint16_t>(22 + result)));
    else if (result == 5)
        Say("길드 인원이 초과 되어 더이상 가입 할 수 없습니다.");
    else if (result == 6)
        Say(GuildText(27));
}

void OnInvited(const PacketView& view)
{
    // The two names stand back to back: 33 bytes for the guild, then 25 for the inviter.
    const std::string guild = Field(view, P(0), 33);
    const std::string inviter = Field(view, P(33), 25);
    const auto* options = Framework::DriverKernel::Table::IOptionTable::ms_pInstance;
    if (Logic() == nullptr)
        return;
    // With guild_mode 1 the invitation is refused at once with answer 0 and the user is not asked.
    // Without an option table he is asked.
    if (options != nullptr && options->GetCurrent().guild_mode == 1)
        Logic()->ReplyJoin(guild, inviter, 0);
    else
        Logic()->PostRequestedGuildJoin(guild, inviter);
}

void OnInviteReply(const PacketView& view)
{
    const std::uint8_t answer = view.U8(P(58));
    if (answer <= 1)
        Say(GuildText(answer == 0 ? 19 : 20));
    if (Logic() != nullptr)
        Logic()->PostResult("test 중");
}

// --- member list and guild information

void OnGuildInfo(const PacketView& view)
{
    // Checked before anything is stored: an own grade of 10 or more drops the whole packet and the
    // old record stays.
    const std::uint8_t own = view.U8(P(568));
    if (own >= IGuild::kGradeCount || Members() == nullptr)
        return;
    IGuild::GuildRecord record;
    // The notice takes payload 8 to 519 and the name 520 to 552; the numbers follow from 556.
    record.strNotice = Field(view, P(8), 512);
    record.strName = Field(view, P(520), 33);
    record.dwLevel = view.U32(P(556));
    record.dwAdventure = view.U32(P(560));
    record.wMark = view.U16(P(564));
    record.wMarkBackground = view.U16(P(566));
    record.wOwnGrade = own;
    // The record was built afresh, so this also resets the ten grades to their defaults. A grade
    // list must therefore come after the guild information; one that came before it would be lost.
    Members()->SetRecord(record);
}

void ReadGrades(IGuild::GuildRecord& record, const PacketView& view)
{
    for (std::uint32_t i = 0; i < IGuild::kGradeCount; ++i) {
        const std::uint32_t at = P(kGradesAt + kGradeWire * i);
        IGuild::GuildGrade& grade = record.stGrades[i];
        grade.byFirst = view.U8(at);
        grade.byIndex = view.U8(at + 1);
        grade.dwRights = view.U32(at + 2);
        CopyGradeName(view, at + 6, grade.szName);
        // The place in the list wins over the index in the packet: a grade at place 3 that says 7
        // is reported and stored as 3. So byIndex equals the array position after this loop.
        if (grade.byIndex != i) {
            Say("적절치 못한 등급을 받았습니다.");
            grade.byIndex = static_cast<std::uint8_t>(i);
        }
    }
}

// Reads one batch entry; the failure's number, or 0 when the entry was read.
int ReadBatchEntry(Framework::ISection::IReader& reader)
{
    // An entry is a length, a grade and a name, and the length counts the first two bytes: 7 means
    // a name of 5 bytes. The largest length accepted is 33, for a name of 31.
    std::uint8_t length = 0;
    if (reader.Read(1, &length) != 1)
        return 3;
    std::uint8_t grade = 0;
    if (reader.Read(1, &grade) != 1)
        return 5;
    // A length below 2 or a name past the room stops the batch as a failed name read.
    if (length < 2 || length - 2u > kBatchNameLimit)
        return 4;
    // A name of 31 bytes fills the buffer and leaves no terminating zero, so the string below is
    // built from the pointer and the count.
    char name[kBatchNameLimit] = {};
    const std::uint32_t count = length - 2u;
    if (reader.Read(count, name) != count)
        return 4;
    // A grade the data cannot hold skips the entry.
    if (grade < IGuild::kGradeCount && Members() != nullptr)
        Members()->AddMember({std::string(name, count), 0, grade, 0});
    // A skipped entry also ends here: its bytes have been consumed, so the next read starts at the
    // next entry. An added member has class and connection 0 until a presence packet sets them.
    return 0;
}

// The member batch read from the payload's byte 8 to the packet's end.
void ReadBatch(Framework::ISection::IReader& reader)
{
    // Payload bytes 8 and 9 are read just to get past them; the count is byte 10.
    std::uint8_t head[2] = {};
    if (reader.Read(2, head) != 2) {
        Say("fail GuildUserInfo - 1");
        return;
    }
    std::uint8_t count = 0;
    if (reader.Read(1, &count) != 1) {
        Say("fail GuildUserInfo - 2");
        return;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        // The first failure ends the batch, because the start of the next entry is then unknown.
        // Members added before it stay listed.
        if (const int failure = ReadBatchEntry(reader); failure != 0) {
            Say("fail GuildUserInfo - " + std::to_string(failure));
            return;
        }
    }
}

void OnMemberList(const PacketView& view)
{
    Framework::ISection* sections = Framework::ISection::ms_pInstance;
    const std::uint32_t start = P(kBatchAt);
    // A packet that ends at or before the start gives size 0, not a wrapped unsigned number.
    const std::uint32_t size = view.GetLength() > start ? view.GetLength() - start : 0;
    // The reader only reads; the block's pointer is not written through.
    Framework::SectionBlock block{size, const_cast<std::uint8_t*>(view.GetPacket().bytes) + start};
    // The block is a local that points into the packet, so the reader is opened, used and closed
    // within this call.
    Framework::ISection::IReader* reader = sections != nullptr ? sections->OpenReader(&block) : nullptr;
    if (reader == nullptr) {
        Say("fail GuildUserInfo - 1");
        return;
    }
    ReadBatch(*reader);
    // ReadBatch reports its failures itself and returns normally, so the reader is closed after a
    // broken batch too.
    sections->CloseReader(reader);
}

// --- management

void OnDisband(const PacketView& view)
{
    // Read as signed because one result is -10. Only 0 ends the membership; the others leave the
    // data alone and add a line.
    switch (view.I32(P(8))) {
    case 0:
        Say(GuildText(16));
        LeaveAndRefresh();
        break;
    case 1: Say("길드 해체 권한이 없습니다."); break;
    case 2: Say("길드 해체 조건에 맞지 않습니다."); break;
    case -10: Say(GuildText(17)); break;
    default: Say(GuildText(18)); break;
    }
}

void OnChangeNotice(const PacketView& view)
{
    const std::uint8_t result = view.U8(P(8));
    // Results 0 to 3 pick texts 11 to 14. Nothing is stored even on success: the new notice comes
    // with SN_Notice, which OnNotice handles.
    if (result <= 3)
        Say(GuildText(static_cast<std::uint16_t>(11 + result)));
}

void OnNotice(const PacketView& view)
{
    WithRecord([](IGuild::GuildRecord& record, const PacketView& packet) { record.strNotice = Field(packet, P(8), 512); }, view);
    RefreshAll();
    Say(GuildText(69));
}

void OnChangeMark(const PacketView& view)
{
    const std::uint32_t fee = view.U32(P(8));
    // The fee is spent on result 0 only. The new mark is not taken from this answer; OnMark stores
    // it when SN_Mark arrives.
    switch (view.U8(P(16))) {
    case 0:
        Say(GuildText(15));
        SpendFee("마크 변경 비용이 소모 되었습니다.", fee);
        RefreshAll();
        break;
    case 1: Say("마크 변경 비용이 부족합니다."); break;
    case 2: Say(GuildText(12)); break;
    case 3: Say(GuildText(13)); break;
    case 4: Say(GuildText(14)); break;
    default: break;
    }
}

void OnMark(const PacketView& view)
{
    WithRecord(
        [](IGuild::GuildRecord& record, const PacketView& packet) {
            record.wMark = packet.U16(P(8));
            record.wMarkBackground = packet.U16(P(10));
        },
        view);
    RefreshAll();
    Say(GuildText(70));
}

// The fixed texts of the grade and membership results 0 to 5, by opcode; null for no line.
const char* const* FixedTexts(std::uint32_t opcode)
{
    // The tables hold six entries each, which is what lets OnFixedResult index them with 0 to 5; a
    // shorter one would be read past its end. Result 4 shows why they are separate: a server error
    // in the first two, a refusal of its own in each of the other three.
    static const char* const kGradeName[] = {"길드 등급 명칭 변경에 성공 했습니다.", "길드가 존재 하지 않습니다.", "길드원이 아닙니다.",
                                             "권한이 없습니다.", "서버 오류", nullptr};
    static const char* const kGradeRights[] = {"길드 권한 변경에 성공 했습니다.", "길드가 존재 하지 않습니다.", "길드원이 아닙니다.",
                                               "권한이 없습니다.", "서버 오류", nullptr};
    static const char* const kGradeNameRights[] = {"길드 등급 명칭 및 권한 변경에 성공 했습니다.", "길드가 존재 하지 않습니다.",
                                                   "길드원이 아닙니다.", "권한이 없습니다.",
                                                   "길드원이 길드장의 이름을 바꿀수는 없습니다.", "서버 오류"};
    static const char* const kGiveGrade[] = {"권한 부여에 성공 했습니다.", "길드가 존재 하지 않습니다.", "길드원이 아닙니다.",
                                             "권한이 없습니다.", "길드장에게는 계급을 부여 할수 없습니다.", "서버 오류"};
    static const char* const kDelegate[] = {"길드장 위임에 성공 했습니다.", "길드가 존재 하지 않습니다.", "길드원이 아닙니다.",
                                            "권한이 없습니다.", "위임할 대상이 게임내에 없습니다.", "서버 오류"};
    switch (opcode) {
    case GUILDORGPACKETS::SA_GradeName: return kGradeName;
    case GUILDORGPACKETS::SA_GradeRights: return kGradeRights;
    case GUILDORGPACKETS::SA_GradeNameRights: return kGradeNameRights;
    case GUILDORGPACKETS::SA_GiveGrade: return kGiveGrade;
    // Of the opcodes that kHandlings gives to OnFixedResult, only SA_Delegate is left for this
    // branch.
    default: return kDelegate;
    }
}

void OnFixedResult(const PacketView& view)
{
    // This only tells the outcome. The changed data comes in packets of its own, such as SN_Grade
    // for a grade and SN_MemberGrade for a member.
    const std::uint32_t result = view.U32(P(8));
    if (result > 5)
        return;
    if (const char* text = FixedTexts(view.GetOpcode())[result])
        Say(text);
}

void OnGrade(const PacketView& view)
{
    // Must stand before WithRecord, whose callback indexes the ten grades with this same byte: 9
    // is the last that passes.
    if (view.U8(P(8)) >= IGuild::kGradeCount)
        return;
    WithRecord(
        [](IGuild::GuildRecord& record, const PacketView& packet) {
            IGuild::GuildGrade& grade = record.stGrades[packet.U8(P(8))];
            // Only rights and name are replaced; byFirst and byIndex keep what the grade list gave
            // them.
            grade.dwRights = packet.U32(P(12));
            CopyGradeName(packet, P(16), grade.szName);
        },
        view);
    RefreshAll();
    Say("길드 권한 및 명칭 설정이 변경 되었습니다.");
    RefreshGrades();
}

// --- membership

void OnMembership(const PacketView& view)
{
    // The name takes payload 8 to 32, and the byte after it, 33, says what happened to the member.
    const std::string name = Field(view, P(8), 25);
    switch (view.U8(P(33))) {
    case 0:
        if (Members() != nullptr)
            Members()->AddMember({name, 0, 0, 0});
        SayAbout(name, " 님이 가입 하셨습니다.");
        break;
    case 1:
        if (Members() != nullptr)
            Members()->RemoveMember(name);
        SayAbout(name, GuildText(64));
        break;
    case 2: {
        const Framework::Creature::IPC* pc = OwnCharacter();
        // Without an own character it cannot be told whether the user himself is meant, so the
        // packet is dropped before anything changes.
        if (pc == nullptr)
            return;
        // If the user is the one expelled, the joined state, the record and the whole list go;
        // otherwise just the named member does.
        if (name == OwnName(*pc)) {
            SetJoined(false);
            ClearMembers();
        } else if (Members() != nullptr) {
            Members()->RemoveMember(name);
        }
        SayAbout(name, " 님이 제명 되었습니다.");
        break;
    }
    case 3: SayAbout(name, " 님이 새로운 길드장이 되었습니다."); break;
    default: break;
    }
    RefreshAll();
}

void OnLeave(const PacketView& view)
{
    switch (view.U32(P(8))) {
    case 0:
        Say(GuildText(28));
        LeaveAndRefresh();
        break;
    case 1: Say(GuildText(29)); break;
    case 2: Say("길드장은 탈퇴 할 수 없습니다."); break;
    default: break;
    }
}

void OnKick(const PacketView& view)
{
    // None of these results touches the list: an expelled member is removed by case 2 of
    // OnMembership.
    switch (view.U32(P(36))) {
    case 0: Say(GuildText(30)); break;
    case 1: Say(GuildText(23)); break;
    case 2: Say("제명 요청을 할 권한이 없습니다."); break;
    case 3: Say("서버 데이타베이스 오류 입니다."); break;
    case 4: Say("길드장은 제명 할 수 없습니다."); break;
    case 5: Say(GuildText(31)); break;
    default: break;
    }
}

void OnMemberGrade(const PacketView& view)
{
    const std::uint8_t grade = view.U8(P(8));
    if (grade >= IGuild::kGradeCount)
        return;
    const std::string name = Field(view, P(9), 25);
    // The pointer leads into the list itself and holds only until the list changes, so it is used
    // at once. HasRight goes by this entry's grade when the member is the user.
    if (IGuild::GuildMemberRecord* member = Members() != nullptr ? Members()->FindMember(name) : nullptr)
        member->byGrade = grade;
    const Framework::Creature::IPC* pc = OwnCharacter();
    if (pc == nullptr) {
        Say("pc 오류");
        return;
    }
    // The user's own grade is kept twice, in his list entry and in the record, so the record has
    // to follow the change made above.
    if (name == OwnName(*pc) && Members() != nullptr) {
        IGuild::GuildRecord record = Members()->GetRecord();
        record.wOwnGrade = grade;
        Members()->SetRecord(record);
    }
    SayAbout(name, " 님의 권한이 변경 되었습니다.");
    RefreshGrades();
    RefreshAll();
}

// --- chat and presence

// "%s : %s" of a sender and a text from the server, as a chat line of the type.
void ChatLine(std::uint32_t type, const std::string& prefix, const std::string& sender, const std::string& text)
{
    Say(prefix + Escaped(sender) + " : " + Escaped(text), type);
}

void OnChatLine(const PacketView& view) { ChatLine(2, "", Field(view, P(8), 25), Field(view, P(33), 255)); }

// The sender stands at 321 here, not at 8 as in the guild and officer lines; the text is at 33 in
// all three.
void OnWhisperLine(const PacketView& view) { ChatLine(3, "From ", Field(view, P(321), 25), Field(view, P(33), 255)); }

void OnOfficerChatLine(const PacketView& view)
{
    // Without the right the line is dropped silently. HasRight is also false while the own member
    // is not listed.
    if (Logic() != nullptr && Logic()->HasRight(IGuild::kOfficerChat))
        ChatLine(4, "", Field(view, P(8), 25), Field(view, P(33), 255));
}

void OnWhisperAnswer(const PacketView& view)
{
    const std::uint8_t result = view.U8(P(8));
    // Results 1 to 4 pick texts 65 to 68; 0 and anything above 4 add no line.
    if (result >= 1 && result <= 4)
        Say(GuildText(static_cast<std::uint16_t>(64 + result)));
}

void OnOfficerChatAnswer(const PacketView& view)
{
    const std::uint32_t result = view.U32(P(8));
    // The texts are those of the whisper answer, but the result is a u32 and 1 is silent too: 2 to
    // 4 pick 66 to 68.
    if (result >= 2 && result <= 4)
        Say(GuildText(static_cast<std::uint16_t>(64 + result)));
}

// A member's presence: name, class and grade at the offsets; false for a grade the data cannot
// hold (nothing changes then).
bool UpdatePresence(const PacketView& view, std::uint32_t nameAt, std::uint32_t classAt, std::uint32_t gradeAt, std::string& name)
{
    const std::uint8_t grade = view.U8(gradeAt);
    // Tested before `name` is written, so on false the caller's string is unchanged and must not
    // be used.
    if (grade >= IGuild::kGradeCount)
        return false;
    name = Field(view, nameAt, 25);
    // The final 1 marks the member as connected, so a member information or level-up packet sets
    // him online just as a logon does. An unlisted name is not added.
    if (Members() != nullptr)
        Members()->UpdateMember({name, view.U8(classAt), grade, 1});
    return true;
}

void OnLogon(const PacketView& view)
{
    std::string name;
    if (!UpdatePresence(view, P(18), P(10), P(14), name))
        return;
    if (Logic() != nullptr)
        Logic()->RequestMemberInfo(name);
    RefreshAll();
    SayAbout(name, " 님이 접속 하셨습니다.");
    RefreshGrades();
    RefreshAll();
}

void OnMemberInfo(const PacketView& view)
{
    std::string name;
    if (UpdatePresence(view, P(33), P(60), P(64), name))
        RefreshAll();
}

void OnLevelUp(const PacketView& view)
{
    std::string name;
    if (UpdatePresence(view, P(18), P(10), P(14), name))
        RefreshAll();
}

void OnLogoff(const PacketView& view)
{
    const std::string name = Field(view, P(8), 25);
    // Said before the lookup, so an unlisted name gets this line and then the one that reports it.
    SayAbout(name, GuildText(33));
    if (IGuild::GuildMemberRecord* member = Members() != nullptr ? Members()->FindMember(name) : nullptr)
        member->byConnected = 0;
    else
        Say(GuildText(32) + " (" + Escaped(name) + ")");
    RefreshAll();
}

// One received opcode: the byte after the last number its handling reads, the handling, and
// whether it answers a guild request (and so ends the guild wait).
struct Handling {
    std::uint32_t opcode;
    // Texts do not count, since Field stops at the packet's end: OnNotice reads only a text and
    // has P(0), while the result byte at payload 8 gives OnCreate P(9).
    std::uint32_t end;
    void (*run)(const PacketView&);
    // Not every SA_ entry sets this. SA_CloseDisband, for one, answers a request that is not
    // guarded and blocks no wait; setting it there could end the wait of another request.
    bool answer = false;
};

constexpr bool kAnswer = true;

// For opcodes that need no work of their own: the packet is still taken, and kAnswer still ends
// the wait.
void Nothing(const PacketView&) {}

// The lambdas in this table call Logic() without a test because OnMessage runs an entry only when
// the window logic exists. An opcode handled here needs its entry's end raised whenever its
// function reads a number further on.
constexpr Handling kHandlings[] = {
    {GUILDPACKETS::SA_Create, P(9), OnCreate, kAnswer},
    {GUILDPACKETS::SN_OpenNameInput, P(0), [](const PacketView&) { Logic()->ShowNameInput(); }},
    {GUILDPACKETS::SA_CloseNameInput, P(0), Nothing, kAnswer},
    {GUILDPACKETS::SN_OpenMarkSelect, P(0), [](const PacketView&) { Logic()->ShowMarkSelect(); }},
    {GUILDPACKETS::SA_CloseMarkSelect, P(0), Nothing},
    {GUILDPACKETS::SN_OpenDisband, P(0), [](const PacketView&) { Logic()->ShowDisband(); }},
    {GUILDPACKETS::SA_CloseDisband, P(0), Nothing},
    {GUILDPACKETS::SN_NotInGuild, P(1), OnNotInGuild},
    {GUILDPACKETS::SN_ServiceError, P(0),
     [](const PacketView&) {
         LeaveAndRefresh();
         Say("길드 서버 이상으로 길드 관련 처리를 할 수 없습니다.");
     }},
    {GUILDPACKETS::SA_Invite, P(1), OnInviteAnswer, kAnswer},
    {GUILDPACKETS::SN_Invited, P(0), OnInvited},
    {GUILDPACKETS::SN_InviteReply, P(59), OnInviteReply},
    {GUILDPACKETS::SA_InviteReply, P(0), Nothing},
    {GUILDORGPACKETS::SN_MemberListBegin, P(0),
     [](const PacketView&) {
         SetJoined(true);
         // Needed because AddMember ignores a name that is listed already: without the clearing,
         // old members would stay and keep their old grades.
         ClearMembers();
     }},
    {GUILDORGPACKETS::SN_GuildInfo, P(569), OnGuildInfo},
    {GUILDORGPACKETS::SN_GradeList, P(kGradesAt + kGradeWire * IGuild::kGradeCount),
     [](const PacketView& view) { WithRecord(ReadGrades, view); }},
    {GUILDORGPACKETS::SN_MemberList, P(0), OnMemberList},
    {GUILDORGPACKETS::SN_MemberListEnd, P(0),
     [](const PacketView&) {
         // Left to the end of the load, after the packets that fill the list.
         Logic()->AnnounceLogon();
         RefreshAll();
     }},
    {GUILDORGPACKETS::SA_Disband, P(12), OnDisband, kAnswer},
    {GUILDORGPACKETS::SA_ChangeNotice, P(9), OnChangeNotice, kAnswer},
    {GUILDORGPACKETS::SN_Notice, P(0), OnNotice},
    {GUILDORGPACKETS::SA_ChangeMark, P(17), OnChangeMark, kAnswer},
    {GUILDORGPACKETS::SN_Mark, P(12), OnMark},
    {GUILDORGPACKETS::SA_GradeName, P(12), OnFixedResult, kAnswer},
    {GUILDORGPACKETS::SA_GradeRights, P(12), OnFixedResult, kAnswer},
    {GUILDORGPACKETS::SA_GradeNameRights, P(12), OnFixedResult, kAnswer},
    {GUILDORGPACKETS::SN_Grade, P(16), OnGrade},
    {GUILDORGPACKETS::SN_Membership, P(34), OnMembership},
    {GUILDORGPACKETS::SA_Leave, P(12), OnLeave, kAnswer},
    {GUILDORGPACKETS::SA_Kick, P(40), OnKick, kAnswer},
    {GUILDORGPACKETS::SA_GiveGrade, P(12), OnFixedResult, kAnswer},
    {GUILDORGPACKETS::SN_MemberGrade, P(9), OnMemberGrade},
    {GUILDORGPACKETS::SA_Delegate, P(12), OnFixedResult, kAnswer},
    {GUILDORGPACKETS::ChatLine, P(0), OnChatLine},
    {GUILDORGPACKETS::WhisperLine, P(0), OnWhisperLine},
    {GUILDORGPACKETS::SA_Whisper, P(9), OnWhisperAnswer},
    {GUILDORGPACKETS::Logon, P(15), OnLogon},
    {GUILDORGPACKETS::MemberInfo, P(65), OnMemberInfo},
    {GUILDORGPACKETS::LevelUp, P(15), OnLevelUp},
    {GUILDORGPACKETS::SN_Logoff, P(0), OnLogoff},
    {GUILDORGPACKETS::OfficerChatLine, P(0), OnOfficerChatLine},
    {GUILDORGPACKETS::SA_OfficerChat, P(12), OnOfficerChatAnswer},
};

} // namespace

bool NetHandler::OnMessage(Framework::System::IMessage* message)
{
    return Common::TakePacket(kHandlings, message, [](const Handling& handling, const PacketView& view) {
        // An answer ends the wait before anything else, whatever it says: a malformed one too.
        if (handling.answer)
            ReleaseGuildWait();
        // The view is false for a packet shorter than the entry's end; then no field is read and
        // the guild data stays as it was.
        if (view && Logic() != nullptr)
            handling.run(view);
    });
}

} // namespace Framework::GameHandler::Guild
