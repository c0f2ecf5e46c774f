#pragma once
// The modal feature: the one pending yes/no question of the game (its kind, its text and the
// action to run with the answer), whether a message box is shown, the trade and party invitations
// that ask a question, and the actions that answer it.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/common/singleton.h"
#include "module/gamehandler/entry.h"
#include "module/gamehandler/observer.h"

namespace Framework::GameHandler {

// The pending question.
class IModal {
public:
    // The kinds of question; kNone until one is asked.
    enum Kind : std::int32_t {
        kPartyInvite = 0,
        kGuildInvite = 1,
        kGuildDisband = 2,
        kTradeAsk = 3,
        kTradeInvite = 4,
        kDeleteChar = 6,
        kError = 7,
        kExitGame = 8,
        kExitToSelect = 9,
        kLogOut = 10,
        kNone = 11,
    };

    class ISend;
    class IReference;
    class INetHandler;
    class IUIHandler;

    virtual ~IModal() = default;
    // Stores the kind and the text.
    virtual void Set(std::int32_t kind, const std::string& text) = 0;
    // Deletes the action held so far and keeps the new one (owned; null for none).
    virtual void SetSend(ISend* send) = 0;
    virtual std::int32_t GetKind() const = 0;
    virtual const std::string& GetText() const = 0;
    // Passes the answer to the action; nothing without one.
    virtual void Run(std::int32_t answer) = 0;
};

// What a question does with its answer: 0 no, 1 yes; every action ignores other values. An action
// runs its effect once however often it is answered.
class IModal::ISend {
public:
    virtual ~ISend() = default;
    virtual void OnAnswer(std::int32_t answer) = 0;
};

// The trade and party invitations and the trade question.
class IModal::INetHandler : public Common::MessageEntry<IModal::INetHandler> {};

// The modal window logic; the chain offers it every message and it takes none.
class IModal::IUIHandler : public Common::MessageEntry<IModal::IUIHandler> {
public:
    // Runs the pending question's action with the answer.
    virtual void OnAnswer(std::int32_t answer) = 0;
    // Posts the show and the hide of the pending question's box.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // The pending question; null without the reference.
    virtual IModal* GetModal() const = 0;
};

// The modal feature's state as the rest of the program reads it.
class IModal::IReference : public Framework::Common::Singleton<IModal::IReference> {
public:
    virtual ~IReference() = default;
    // Sets the pending question's kind and text.
    virtual void SetModal(std::int32_t kind, const std::string& text) = 0;
    // The observers are not owned.
    virtual void AddObserver(Common::IObserver* observer) = 0;
    virtual void RemoveObserver(Common::IObserver* observer) = 0;
    virtual void NotifyObservers() = 0;
    // The pending question, owned by the reference.
    virtual IModal* GetModal() const = 0;
    // True while a message box is shown.
    virtual bool IsBoxOpen() const = 0;
    // Set by the message-box window when a box opens, cleared when it closes.
    virtual void SetBoxOpen(bool open) = 0;
};

} // namespace Framework::GameHandler

namespace Framework::GameHandler::Modal {

// The pending question: kind kNone, empty text and no action until one is asked.
class Provider final : public IModal {
public:
    Provider() = default;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    void Set(std::int32_t kind, const std::string& text) override
    {
        m_nKind = kind;
        m_strText = text;
    }
    void SetSend(ISend* send) override { m_pSend.reset(send); }
    std::int32_t GetKind() const override { return m_nKind; }
    const std::string& GetText() const override { return m_strText; }
    void Run(std::int32_t answer) override;

private:
    std::int32_t m_nKind = kNone;
    std::string m_strText;
    std::unique_ptr<ISend> m_pSend;
};

class Reference final : public IModal::IReference {
public:
    // Registers the instance; no box is open and no question asked.
    Reference() { Register(this); }
    ~Reference() override { Unregister(); }

    void SetModal(std::int32_t kind, const std::string& text) override { m_Modal.Set(kind, text); }
    void AddObserver(Common::IObserver* observer) override { m_Observers.Add(observer); }
    void RemoveObserver(Common::IObserver* observer) override { m_Observers.Remove(observer); }
    void NotifyObservers() override { m_Observers.NotifyAll(); }
    IModal* GetModal() const override { return &m_Modal; }
    bool IsBoxOpen() const override { return m_bBoxOpen; }
    void SetBoxOpen(bool open) override { m_bBoxOpen = open; }

private:
    Common::Observers m_Observers;
    mutable Provider m_Modal;
    bool m_bBoxOpen = false;
};

// Registers itself as an observer of the reference while it lives (its Notify does nothing).
class UIHandler final : public IModal::IUIHandler, public Common::IObserver {
public:
    UIHandler();
    ~UIHandler() override;

    // Takes nothing.
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    void OnAnswer(std::int32_t answer) override;
    void Show() override;
    void Hide() override;
    IModal* GetModal() const override;
    void Notify() override {}
};

// The invitations: the trade invitation 0x050e0000, the party invitation 0x05100003 and the
// trade question the trade feature posts.
class NetHandler final : public IModal::INetHandler {
public:
    NetHandler() { Register(this); }
    ~NetHandler() override { Unregister(); }

    // Takes both invitation packets (a malformed one is reported and dropped) and a trade
    // question it asks; a trade question while a box is open withdraws the invitation and goes
    // on down the chain.
    bool OnMessage(Framework::System::IMessage* message) override;
};

} // namespace Framework::GameHandler::Modal

namespace Framework::GameHandler::Modal::Send {

// The actions, new and owned by the caller (the pending question, once given to SetSend).
// Answers the party invitation of the inviting player to the invited one (the user).
IModal::ISend* CreatePartyInvite(const std::string& inviting, const std::string& invited);
// Answers the trade invitation or question that is pending when the answer comes.
IModal::ISend* CreateTradeInvite();
// Answers the guild invitation through the guild UI handler.
IModal::ISend* CreateGuildInvite(const std::string& guild, const std::string& inviting);
// Disbands the guild on yes; closes the disband question either way.
IModal::ISend* CreateGuildDisband();
// Deletes the character of the name on yes.
IModal::ISend* CreateDeleteChar(const std::string& name);

} // namespace Framework::GameHandler::Modal::Send
