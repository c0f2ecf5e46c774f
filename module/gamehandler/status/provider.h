#pragma once
// The status family's singletons, as the registry makes them, and what the two handlers share.

#include <cstdint>
#include <string>

#include "module/gamehandler/consolewords.h"
#include "module/gamehandler/observer.h"
#include "module/gamehandler/status.h"

namespace Framework {
class ICreature;
} // namespace Framework

namespace Framework::ModelCenter::Model2 {
class IActor;
} // namespace Framework::ModelCenter::Model2

namespace Framework::GameHandler::Status {

class Reference final : public IStatus::IReference {
public:
    Reference() { Register(this); }
    ~Reference() override { Unregister(); }
};

class UIHandler final : public IStatus::IUIHandler, public Common::IObserver {
public:
    // What the poll sends at most once in this many ms.
    static constexpr std::uint32_t kPollPeriod = 1000;

    // Registers "show_statuswnd", "hide_statuswnd" and "update_status".
    UIHandler();
    ~UIHandler() override;

    void OnTick(std::uint32_t serverTime) override;
    // A tick runs OnTick and is passed on; the three console words are taken.
    bool OnMessage(Framework::System::IMessage* message) override;
    // Show, then RefreshAll.
    void ShowAndRefresh() override;
    // ShowUI when hidden; HideUI when shown.
    void Show() override;
    void Hide() override;
    bool HasMyStatus() override;
    std::uint8_t GetFirstMyStatus(std::string& name) override;
    std::uint8_t GetNextMyStatus(std::string& name) override;
    // Each status's end effect on the player, then the player's statuses are cleared.
    void ClearMyStatus() override;
    // Each icon's end effect on the actor, then its icon list is emptied; "InitMonsterStatus.
    // Can't find actor" is logged for an unknown actor.
    void ClearCreatureStatus(std::uint32_t actor) override;
    // Sends CN_RequestMyStatus.
    void RequestMyStatus();
    // The observer's notice: ShowAndRefresh.
    void Notify() override { ShowAndRefresh(); }

    bool IsShown() const { return m_bShown; }

private:
    // Sends CQ_MonsterStatus for every controlled creature with status icons.
    void PollCreatures(std::uint32_t now);

    bool m_bShown = false;
    std::uint32_t m_dwLastPoll = 0;
    Common::ConsoleWords m_Words;
};

class NetHandler final : public IStatus::INetHandler {
public:
    NetHandler() { Register(this); }
    ~NetHandler() override { Unregister(); }

    // Takes SN_Insert, SN_Delete, SN_IconInsert and SN_IconDelete; one too short for its last
    // field is reported and changes nothing. SN_Insert holds the status index alone (18 bytes) or
    // the status's 12-byte record (28 bytes or more); any other length is reported.
    bool OnMessage(Framework::System::IMessage* message) override;
};

// The event key kind of the status effects and their steps: 1 and 2 begin a status, 3 ends it.
constexpr std::int32_t kEffectKind = 19;
constexpr std::uint32_t kEndStep = 3;

// Plays steps 1 and 2 of the status number on the actor (0: the local player), the second queued
// after the first one's duration; a step without an event is passed by.
void PlayBegin(std::uint8_t number, std::uint32_t actor);
// Plays step 3 of the status number on the actor.
void PlayEnd(std::uint8_t number, std::uint32_t actor);
// The UI handler's ShowAndRefresh; nothing while it is absent.
void ShowAndRefresh();
// The actor's logic creature, or null.
Framework::ICreature* CreatureOf(Framework::ModelCenter::Model2::IActor& actor);

} // namespace Framework::GameHandler::Status
