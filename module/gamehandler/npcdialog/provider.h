#pragma once
// The NPC dialog feature's singletons as the registry makes them: the reference (with the one
// dialog), the window logic and the three packet handlers; and the three send actions.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/gamehandler/consolewords.h"
#include "module/gamehandler/npcdialog.h"

namespace Framework::GameHandler::NPCDialog {

// Fills a new dialog: its text and action, the window opened and the game in the Talk state.
void Open(const std::string& text, std::unique_ptr<INPCDialog::ISend> action);
// Opens the filled dialog: the window and the Talk state.
void ShowDialog();

class Provider final : public INPCDialog {
public:
    void SetDialog(const std::string& text, std::unique_ptr<ISend> action) override;
    void AddAnswer(const std::string& text, std::uint32_t value) override { m_Answers.push_back({text, value}); }
    const std::string& GetText() const override { return m_strText; }
    std::uint32_t GetAnswerCount() const override { return static_cast<std::uint32_t>(m_Answers.size()); }
    const Answer& GetAnswer(std::uint32_t index) const override;
    void Select(std::uint32_t value) override;
    void Close() override;
    std::uint8_t GetTag() const override { return m_byTag; }
    void SetTag(std::uint8_t tag) override { m_byTag = tag; }

private:
    std::vector<Answer> m_Answers;
    std::string m_strText;
    std::uint8_t m_byTag = 0;
    std::unique_ptr<ISend> m_pAction;
};

class Reference final : public INPCDialog::IReference {
public:
    Reference() { Register(this); }
    ~Reference() override { Unregister(); }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    INPCDialog* GetDialog() const override { return &m_Dialog; }
    void NotifyAll() override { m_Observers.NotifyAll(); }
    void Show() override;
    void Hide() override;
    bool IsShown() const override { return m_byShown != 0; }
    void Attach(Common::IObserver* observer) override { m_Observers.Add(observer); }
    void Detach(Common::IObserver* observer) override { m_Observers.Remove(observer); }

private:
    mutable Provider m_Dialog;
    Common::Observers m_Observers;
    std::uint8_t m_byShown = 0;
};

namespace Send {

// The end of talk that all three actions share: sent once until the server ends the talk.
class Base : public INPCDialog::ISend {
public:
    void Close() override;

protected:
    bool m_bSent = false;
};

// An NPC menu's answer (CQ_Menu).
class Normal final : public Base {
public:
    explicit Normal(std::uint32_t actor) : m_dwActor(actor) {}
    void Select(std::uint32_t value) override;

private:
    std::uint32_t m_dwActor;
};

// A quest talk's answer (CQ_Dialog).
class Quest final : public Base {
public:
    Quest(std::uint32_t actor, std::uint16_t quest) : m_dwActor(actor), m_wQuest(quest) {}
    void Select(std::uint32_t value) override;

private:
    std::uint32_t m_dwActor;
    std::uint16_t m_wQuest;
};

// A teleport list's choice (CQ_Select); holds the teleport wait until the answer.
class Teleport final : public Base {
public:
    Teleport(std::uint16_t npc, std::uint16_t teleport) : m_wNPC(npc), m_wTeleport(teleport) {}
    void Select(std::uint32_t value) override;

private:
    std::uint16_t m_wNPC;
    std::uint16_t m_wTeleport;
};

} // namespace Send

class UIHandler final : public INPCDialog::IUIHandler, public Common::IObserver {
public:
    UIHandler();
    ~UIHandler() override;
    UIHandler(const UIHandler&) = delete;
    UIHandler& operator=(const UIHandler&) = delete;

    // "show_dialog" and "hide_dialog".
    bool OnMessage(Framework::System::IMessage* message) override;
    void CloseDialog() override;
    void Choose(std::uint32_t value) override;
    bool IsShown() const override;
    INPCDialog* GetDialog() const override;
    void Notify() override;

private:
    Common::ConsoleWords m_Words;
};

// SN_Menu and SN_EndTalk.
class NPCHandler final : public INPCDialog::INPCHandler {
public:
    NPCHandler() { Register(this); }
    ~NPCHandler() override { Unregister(); }
    NPCHandler(const NPCHandler&) = delete;
    NPCHandler& operator=(const NPCHandler&) = delete;
    bool OnMessage(Framework::System::IMessage* message) override;
};

// SN_DialogLine and SN_Dialog.
class QuestHandler final : public INPCDialog::IQuestHandler {
public:
    QuestHandler() { Register(this); }
    ~QuestHandler() override { Unregister(); }
    QuestHandler(const QuestHandler&) = delete;
    QuestHandler& operator=(const QuestHandler&) = delete;
    bool OnMessage(Framework::System::IMessage* message) override;
};

// SN_Open and SA_Select. An accepted journey to a map the map list lacks is refused with a line in
// the trace: its wait is released, and nothing is paid and no map changes.
class TeleportHandler final : public INPCDialog::ITeleportHandler {
public:
    TeleportHandler() { Register(this); }
    ~TeleportHandler() override { Unregister(); }
    TeleportHandler(const TeleportHandler&) = delete;
    TeleportHandler& operator=(const TeleportHandler&) = delete;
    bool OnMessage(Framework::System::IMessage* message) override;
};

} // namespace Framework::GameHandler::NPCDialog
