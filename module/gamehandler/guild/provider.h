#pragma once
// The guild feature's three singletons, as the registry makes them, and the few helpers they share.

#include <cstdint>
#include <string>
#include <vector>

#include "module/gamehandler/guild.h"

namespace Framework::Creature {
class IPC;
}

namespace Framework::GameHandler::Guild {

// The line type of every guild result and notice; the data's own errors are system lines.
constexpr std::uint32_t kGuildLine = 7;

// The game text of category 130 and the code; empty without a text table.
std::string GuildText(std::uint16_t code);
// Adds the chat line of the type (the guild line unless given); nothing without a chat.
void Say(const std::string& text, std::uint32_t type = kGuildLine);
// A name or text from the server made safe for the chat window's markup.
std::string Escaped(const std::string& text);
// The local player's logic object, or null while the character is not in the world.
Framework::Creature::IPC* OwnCharacter();
// The own character's name; empty without a character.
std::string OwnName(const Framework::Creature::IPC& pc);

class Reference final : public IGuild::IReference {
public:
    Reference() { Register(this); }
    ~Reference() override { Unregister(); }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    void ClearRecord() override;
    void SetRecord(const IGuild::GuildRecord& record) override;
    IGuild::GuildRecord GetRecord() const override { return m_Record; }
    void ClearMembers() override;
    void AddMember(const IGuild::GuildMemberRecord& member) override;
    void UpdateMember(const IGuild::GuildMemberRecord& member) override;
    std::uint32_t MemberCount() const override { return static_cast<std::uint32_t>(m_Members.size()); }
    IGuild::GuildMemberRecord GetMember(std::uint32_t index) const override;
    IGuild::GuildMemberRecord* FindMember(const std::string& name) override;
    void RemoveMember(const std::string& name) override;
    void SortMembers(std::uint32_t kind) override;

private:
    std::vector<IGuild::GuildMemberRecord> m_Members;
    IGuild::GuildRecord m_Record;
};

// Registers the 13 console words while it lives.
class UIHandler final : public IGuild::IUIHandler {
public:
    UIHandler();
    ~UIHandler() override;
    UIHandler(const UIHandler&) = delete;
    UIHandler& operator=(const UIHandler&) = delete;

    // The guild window.
    bool IsShown() const override { return m_bShown; }
    void Show() override;
    void Hide() override;
    // The console words; false for every other message.
    bool OnMessage(Framework::System::IMessage* message) override;

    bool HasRight(std::uint32_t mask) const override;
    void SetJoined(bool joined) override;
    bool IsJoined() const override { return m_bJoined; }
    void SortMembers(std::uint32_t kind) override;
    IGuild::GuildRecord GetRecord() const override;
    std::uint32_t MemberCount() const override;
    IGuild::GuildMemberRecord GetMember(std::uint32_t index) const override;
    IGuild::GuildMemberRecord* FindSelf() const override;
    void SetSelectedMember(std::uint32_t index) override { m_dwSelected = index; }
    std::uint32_t GetSelectedMember() const override { return m_dwSelected; }

    void RefreshGrades() override;
    void RefreshAll() override;
    void ShowDisband() override;
    void ShowNameInput() override;
    void ShowMarkSelect() override;
    void HideNameInput() override;
    void HideMarkSelect() override;
    void HideDisband() override;
    void HideMarkConfirm() override;
    void ShowMarkConfirm(std::uint32_t background, std::uint32_t mark) override;
    void PostCreateResult(bool success, const std::string& text) override;
    void PostRequestedGuildJoin(const std::string& guild, const std::string& inviter) override;
    void PostResult(const std::string& text) override;
    void PostResultNotify(const std::string& text) override;

    void CancelCreate() override;
    void CloseMarkSelect() override;
    void RequestDisband() override { DisbandGuild(); }
    void CreateGuild(const std::string& name) override;
    void DisbandGuild() override;
    void InviteToGuild(const std::string& name) override;
    void ReplyJoin(const std::string& guild, const std::string& inviting, std::uint8_t answer) override;
    void LeaveGuild() override;
    void KickMember(const std::string& name) override;
    void GuildChat(const std::string& text) override;
    void OfficerChat(const std::string& text) override;
    void GuildWhisper(const std::string& addressee, const std::string& text) override;
    void NotifyLevelUp() override;
    void DelegateMaster(const std::string& name) override;
    void ChangeNotice(const std::string& text) override;
    void ChangeMark(std::uint16_t mark, std::uint16_t background) override;
    void AnnounceLogon() override;
    void RequestMemberInfo(const std::string& name) override;
    void ChangeGradeName(std::uint8_t grade, const std::string& name) override;
    void ChangeGradeRights(std::uint8_t grade, std::uint32_t rights) override;
    void ChangeGradeNameAndRights(std::uint8_t grade, const std::string& name, std::uint32_t rights) override;
    void GiveGrade(std::uint8_t grade, const std::string& name) override;

private:
    // The three guild chats: the request of the opcode, after the checks and the slang mask.
    void SendChat(std::uint32_t opcode, const std::string& addressee, const std::string& text);
    // Runs one console word; false for a word not the guild's.
    bool RunWord(const std::string& word, const std::vector<std::string>& args);

    std::uint32_t m_dwSelected = 0;
    bool m_bShown = false;
    bool m_bJoined = false;
};

class NetHandler final : public IGuild::INetHandler {
public:
    NetHandler() { Register(this); }
    ~NetHandler() override { Unregister(); }
    NetHandler(const NetHandler&) = delete;
    NetHandler& operator=(const NetHandler&) = delete;

    // Takes the received guild packets it knows; false for anything else.
    bool OnMessage(Framework::System::IMessage* message) override;
};

} // namespace Framework::GameHandler::Guild
