#pragma once
// The guild feature: the client's copy of the user's guild (one record with the ten grades, and
// the member list), the guild packets that keep it, and the window logic that the guild windows,
// the modal answers, the PC dialog, the chat window and the game model call. Three process-wide
// singletons made with the other game handlers: the reference (the data), the UI handler (the
// window logic, the requests and the console words) and the net handler (the packets). The
// windows learn of changes only through the guild window messages the UI handler posts.

#include <cstdint>
#include <string>

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"
#include "module/gamehandler/windowtoggle.h"

namespace Framework::GameHandler {

class IGuild {
public:
    class IReference;
    class IUIHandler;
    class INetHandler;

    // The number of grades; grade 0 is the guild master's.
    static constexpr std::uint32_t kGradeCount = 10;
    // A grade name's room, its terminating zero included.
    static constexpr std::uint32_t kGradeNameSize = 33;

    // The rights bits the client tests; the other bits are carried unchanged.
    enum Right : std::uint32_t {
        kInvite = 0x01,
        kChangeMark = 0x04,
        kManageGrades = 0x10,
        kEditNotice = 0x20,
        kOfficerChat = 0x80,
    };

    // One grade of the guild.
    struct GuildGrade {
        std::uint8_t byFirst = 0;  // carried from the grade packet, not interpreted
        std::uint8_t byIndex = 0;  // the grade's own position 0 to 9
        std::uint32_t dwRights = 0;
        char szName[kGradeNameSize] = {};  // at most 32 bytes and a terminating zero
    };

    // The guild as a whole; every read hands out a copy and every write replaces it.
    struct GuildRecord {
        std::string strName;
        std::uint32_t dwLevel = 0;
        std::uint32_t dwAdventure = 0;  // the second guild number the guild window shows
        std::string strNotice;
        std::uint16_t wMarkBackground = 0;
        std::uint16_t wMark = 0;
        std::uint16_t wOwnGrade = 0;  // the user's own grade, 0 to 9
        GuildGrade stGrades[kGradeCount];
    };

    // One member, identified by the exact bytes of its name.
    struct GuildMemberRecord {
        std::string strName;
        std::uint8_t byClass = 0;
        std::uint8_t byGrade = 0;      // 0 is the guild master
        std::uint8_t byConnected = 0;  // 1 while logged on
    };
};

// The guild data: the record and the member list. Reached only through the guild handlers.
class IGuild::IReference : public Framework::Common::Singleton<IGuild::IReference> {
public:
    virtual ~IReference() = default;
    // Empties name and notice and zeroes level, adventure number, marks and own grade; the grades
    // and the member list stay.
    virtual void ClearRecord() = 0;
    // Replaces the record; a grade name with no terminating zero in its room is stored empty.
    virtual void SetRecord(const GuildRecord& record) = 0;
    // A copy of the record.
    virtual GuildRecord GetRecord() const = 0;
    virtual void ClearMembers() = 0;
    // Appends the member unless a member of its name is listed already.
    virtual void AddMember(const GuildMemberRecord& member) = 0;
    // Overwrites class, grade and connection of the first member of the name; an unknown name is
    // reported as a system line and changes nothing.
    virtual void UpdateMember(const GuildMemberRecord& member) = 0;
    virtual std::uint32_t MemberCount() const = 0;
    // A copy of the member at the index, which must be below MemberCount.
    virtual GuildMemberRecord GetMember(std::uint32_t index) const = 0;
    // The first member of the name, changeable in place until the list changes; null when absent.
    virtual GuildMemberRecord* FindMember(const std::string& name) = 0;
    // Removes the first member of the name, the later ones keeping their order; an unknown name is
    // reported as a system line.
    virtual void RemoveMember(const std::string& name) = 0;
    // A stable sort by the kind: 1/2 name, 3/4 class, 5/6 grade, 7/8 connection, the odd kinds
    // descending and the even ascending; any other kind changes nothing.
    virtual void SortMembers(std::uint32_t kind) = 0;
};

// The guild packets: takes every guild opcode it handles (a malformed one too, unchanged).
class IGuild::INetHandler : public Common::MessageEntry<IGuild::INetHandler> {};

// The guild window logic. Its show, hide and shown test are those of the guild window (46), which
// the game's key flips; opening and closing that window leaves the game state alone. A guarded
// request does nothing at all while a guild request is unanswered, else sends and blocks the guild
// wait. The defaults do nothing (false, 0, an empty record, no member) until the feature is made.
class IGuild::IUIHandler : public IWindowToggle, public Framework::Common::Singleton<IGuild::IUIHandler> {
public:
    // The guild window: Show posts its show message and marks it shown, Hide the reverse.
    void ShowGuild() { Show(); }
    void HideGuild() { Hide(); }
    bool IsGuildShown() const { return IsShown(); }

    // Whether the own member's grade has a right of the mask; false without the own member.
    virtual bool HasRight(std::uint32_t /*mask*/) const { return false; }
    // Stores whether the user is in a guild; false also clears the record.
    virtual void SetJoined(bool /*joined*/) {}
    virtual bool IsJoined() const { return false; }
    // The data, for the windows.
    virtual void SortMembers(std::uint32_t /*kind*/) {}
    virtual GuildRecord GetRecord() const { return {}; }
    virtual std::uint32_t MemberCount() const { return 0; }
    virtual GuildMemberRecord GetMember(std::uint32_t /*index*/) const { return {}; }
    // The member of the own character's name; null without a character or when not listed.
    virtual GuildMemberRecord* FindSelf() const { return nullptr; }
    virtual void SetSelectedMember(std::uint32_t /*index*/) {}
    virtual std::uint32_t GetSelectedMember() const { return 0; }

    // Window messages: the redraws, and the dialogs, which hold the game in the guild state while
    // they are open (the hides post first, then send).
    virtual void RefreshGrades() {}
    virtual void RefreshAll() {}
    virtual void ShowDisband() {}
    virtual void ShowNameInput() {}
    virtual void ShowMarkSelect() {}
    // Posts the name input's hide, then the guarded close notice.
    virtual void HideNameInput() {}
    // Posts the mark selection's hide, then its close notice.
    virtual void HideMarkSelect() {}
    // Closes the disband question: its hide, then the close notice (not guarded).
    virtual void HideDisband() {}
    virtual void HideMarkConfirm() {}
    virtual void ShowMarkConfirm(std::uint32_t /*background*/, std::uint32_t /*mark*/) {}
    virtual void PostCreateResult(bool /*success*/, const std::string& /*text*/) {}
    virtual void PostRequestedGuildJoin(const std::string& /*guild*/, const std::string& /*inviter*/) {}
    virtual void PostResult(const std::string& /*text*/) {}
    virtual void PostResultNotify(const std::string& /*text*/) {}

    // Requests.
    virtual void CancelCreate() {}
    virtual void CloseMarkSelect() {}
    // The guarded disband request, as DisbandGuild.
    virtual void RequestDisband() {}
    virtual void CreateGuild(const std::string& /*name*/) {}
    virtual void DisbandGuild() {}
    // Guarded; refused with a line without the invite right.
    virtual void InviteToGuild(const std::string& /*name*/) {}
    // Answers the invitation into the guild of the name from the inviting player: 1 joins, 0
    // refuses (not guarded).
    virtual void ReplyJoin(const std::string& /*guild*/, const std::string& /*inviting*/, std::uint8_t /*answer*/) {}
    virtual void LeaveGuild() {}
    virtual void KickMember(const std::string& /*name*/) {}
    // Does nothing.
    virtual void Idle() {}
    // The chat of the guild, of its officers and a whisper to one member: the slang filter's word
    // masked; nothing while a guild request is unanswered, refused with a line outside a guild.
    virtual void GuildChat(const std::string& /*text*/) {}
    virtual void OfficerChat(const std::string& /*text*/) {}
    virtual void GuildWhisper(const std::string& /*addressee*/, const std::string& /*text*/) {}
    // The local player levelled up: tells the guild while in one.
    virtual void NotifyLevelUp() {}
    // Guarded; sent only for a listed member.
    virtual void DelegateMaster(const std::string& /*name*/) {}
    virtual void ChangeNotice(const std::string& /*text*/) {}
    // Guarded; refused with a line without the mark right.
    virtual void ChangeMark(std::uint16_t /*mark*/, std::uint16_t /*background*/) {}
    // The client's logon notice to the guild.
    virtual void AnnounceLogon() {}
    virtual void RequestMemberInfo(const std::string& /*name*/) {}
    virtual void ChangeGradeName(std::uint8_t /*grade*/, const std::string& /*name*/) {}
    virtual void ChangeGradeRights(std::uint8_t /*grade*/, std::uint32_t /*rights*/) {}
    // Guarded; refused with lines for an improper grade, the master's grade or an empty name.
    virtual void ChangeGradeNameAndRights(std::uint8_t /*grade*/, const std::string& /*name*/, std::uint32_t /*rights*/) {}
    // Guarded; refused with a line for an improper grade, the master's grade or the master; says
    // nothing for an unlisted name.
    virtual void GiveGrade(std::uint8_t /*grade*/, const std::string& /*name*/) {}
};

} // namespace Framework::GameHandler
