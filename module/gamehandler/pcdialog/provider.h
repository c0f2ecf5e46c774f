#pragma once
// The pop-up menu's singletons as the registry makes them: the reference (with the menu) and the
// window logic; and the five actions.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "module/gamehandler/pcdialog.h"

namespace Framework::GameHandler::PCDialog {

// The menu: two item lines (trade and party invitation) from its construction.
class Provider final : public IPCDialog {
public:
    Provider();

    void ClearActions() override { m_Actions.clear(); }
    void SetAction(std::uint32_t command, std::unique_ptr<ISend> action) override { m_Actions.try_emplace(command, std::move(action)); }
    void AddItem(const Item& item) override { m_Items.push_back(item); }
    std::uint32_t GetItemCount() const override { return static_cast<std::uint32_t>(m_Items.size()); }
    const Item& GetItem(std::uint32_t index) const override;
    void Execute(std::uint32_t command) override;
    std::uint8_t GetTag() const override { return m_byTag; }
    void SetTag(std::uint8_t tag) override { m_byTag = tag; }
    const Target& GetTarget() const override { return m_Target; }
    void SetTarget(const Target& target) override { m_Target = target; }

private:
    std::vector<Item> m_Items;
    std::uint8_t m_byTag = 0;
    std::map<std::uint32_t, std::unique_ptr<ISend>> m_Actions;
    Target m_Target;
};

class Reference final : public IPCDialog::IReference {
public:
    Reference() { Register(this); }
    ~Reference() override { Unregister(); }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    IPCDialog* GetMenu() const override { return &m_Menu; }
    std::uint8_t GetTag() const override { return m_byTag; }
    void SetTag(std::uint8_t tag) override { m_byTag = tag; }
    void NotifyAll() override { m_Observers.NotifyAll(); }
    void Attach(Common::IObserver* observer) override { m_Observers.Add(observer); }
    void Detach(Common::IObserver* observer) override { m_Observers.Remove(observer); }

private:
    mutable Provider m_Menu;
    std::uint8_t m_byTag = 0;
    Common::Observers m_Observers;
};

namespace Send {

// Asks the player for a trade (the trade's own request); the trade tells of it when the server
// answers.
class RequestTrade final : public IPCDialog::ISend {
public:
    RequestTrade(std::uint32_t target, std::string name) : m_dwTarget(target), m_strTarget(std::move(name)) {}
    void Execute() override;

private:
    std::uint32_t m_dwTarget;
    std::string m_strTarget;
};

// Invites the player into the party and says so; not sent when a text does not fit its field.
class RequestParty final : public IPCDialog::ISend {
public:
    RequestParty(std::string target, std::string own, std::string party)
        : m_strTarget(std::move(target)), m_strOwn(std::move(own)), m_strParty(std::move(party))
    {
    }
    void Execute() override;

private:
    std::string m_strTarget;
    std::string m_strOwn;
    std::string m_strParty;
};

// Puts the player's name into the chat's whisper field.
class Whisper final : public IPCDialog::ISend {
public:
    explicit Whisper(std::string target) : m_strTarget(std::move(target)) {}
    void Execute() override;

private:
    std::string m_strTarget;
};

// Tells the local player to follow the actor.
class Follow final : public IPCDialog::ISend {
public:
    explicit Follow(std::uint32_t target) : m_dwTarget(target) {}
    void Execute() override;

private:
    std::uint32_t m_dwTarget;
};

// The guild's invitation of the player.
class InviteGuild final : public IPCDialog::ISend {
public:
    explicit InviteGuild(std::string target) : m_strTarget(std::move(target)) {}
    void Execute() override;

private:
    std::string m_strTarget;
};

} // namespace Send

class UIHandler final : public IPCDialog::IUIHandler, public Common::IObserver {
public:
    UIHandler();
    ~UIHandler() override;
    UIHandler(const UIHandler&) = delete;
    UIHandler& operator=(const UIHandler&) = delete;

    bool OnMessage(Framework::System::IMessage* /*message*/) override { return false; }
    void Execute(std::uint32_t command) override;
    void Open(std::uint32_t actor) override;
    IPCDialog* GetMenu() const override;
    void Show() override;
    void Hide() override;
    void Close() override { Hide(); }
    bool IsShown() const override { return m_bShown; }
    void Notify() override;

private:
    bool m_bShown = false;
};

} // namespace Framework::GameHandler::PCDialog
