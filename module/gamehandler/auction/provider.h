#pragma once
// The personal store as the registry makes it: the provider, which forwards the store operations
// to its current state and offers it every message first, and the four states (None, Ready, Sell,
// Buy) that send the requests, take the answers and switch the current state.

#include <cstdint>
#include <memory>
#include <string>

#include "module/gamehandler/auction.h"
#include "module/gamehandler/consolewords.h"
#include "module/gamehandler/operation.h"
#include "share/logicobject/article/item/istore.h"


namespace Framework::GameHandler::Auction {

class Provider;

// One situation of the store. Each operation's default: nothing, 0, false or empty.
class IState {
public:
    using Place = IAuction::Place;

    explicit IState(Provider& provider) : m_Provider(provider) {}
    virtual ~IState() = default;
    IState(const IState&) = delete;
    IState& operator=(const IState&) = delete;

    // The state's number (IAuction::State).
    virtual std::uint32_t GetNumber() const = 0;
    // Whether the state took the message.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
    virtual void EnterStore(std::uint32_t owner) { (void)owner; }
    virtual void SetUpStore() {}
    virtual void OpenStore(const std::string& name) { (void)name; }
    virtual void CloseStore() = 0;
    virtual void StorePlace(const Place& place) { (void)place; }
    virtual void BuyToBag(const Place& place) { (void)place; }
    virtual Framework::Article::IItem* FirstStoreItem() { return nullptr; }
    virtual Framework::Article::IItem* NextStoreItem() { return nullptr; }
    virtual bool FindStoreItem(const Framework::Article::IItem* item, Place& place)
    {
        return (void)item, (void)place, false;
    }
    virtual std::uint32_t GetStorePrice(const Place& place) { return (void)place, 0; }
    virtual std::uint32_t GetIncome() { return 0; }
    virtual std::string GetStoreName() const { return {}; }

protected:
    Provider& m_Provider;
};

namespace State {

class None;
class Ready;
class Sell;
class Buy;

} // namespace State

// Also the store prices the item descriptions show.
class Provider final : public IAuction, public IStorePrices {
public:
    // Makes the four states (None current), registers "show_auction".
    Provider();
    ~Provider() override;

    bool OnMessage(Framework::System::IMessage* message) override;
    std::uint32_t GetState() const override;
    void Visit(std::uint32_t actor) override;
    void SetUpStore() override;
    void OpenStore(const std::string& name) override;
    void CloseStore() override;
    void Close() override;
    void StorePlace(const Place& place) override;
    void BuyToBag(const Place& place) override;
    Framework::Article::IItem* FirstStoreItem() override;
    Framework::Article::IItem* NextStoreItem() override;
    bool FindStoreItem(const Framework::Article::IItem* item, Place& place) override;
    void SetStoreAllowed(std::uint8_t allowed) override { m_byAllowed = allowed; }
    std::uint8_t IsStoreAllowed() const override { return m_byAllowed; }
    std::uint32_t GetStorePrice(const Place& place) override;
    std::uint32_t GetIncome() override;
    void TakeIncome() override;
    // The current store's hold and price of the item (IStorePrices).
    bool FindStoreItem(const Framework::Article::IItem* item) override;
    std::uint32_t GetStorePrice(const Framework::Article::IItem* item) override;
    std::string GetStoreName() const override;

    // The states; the provider owns them.
    Auction::State::None& GetNone() { return *m_pNone; }
    Auction::State::Ready& GetReady() { return *m_pReady; }
    Auction::State::Sell& GetSell() { return *m_pSell; }
    Auction::State::Buy& GetBuy() { return *m_pBuy; }
    void SetCurrentState(IState& state) { m_pCurrent = &state; }

    // Announces the open store under the name (OPENMARKET) unless the local player has no actor
    // or less than 1000 ms of server time have passed since the last such announcement.
    void AnnounceOpen(const std::string& name);
    // Announces the closed store (CLOSEMARKET), always when the local player has an actor.
    void AnnounceClose();

private:
    std::unique_ptr<Auction::State::None> m_pNone;
    std::unique_ptr<Auction::State::Ready> m_pReady;
    std::unique_ptr<Auction::State::Sell> m_pSell;
    std::unique_ptr<Auction::State::Buy> m_pBuy;
    IState* m_pCurrent = nullptr;
    std::uint8_t m_byAllowed = 0;
    std::uint32_t m_dwLastOpen = 0;
    Common::ConsoleWords m_Words;
};

namespace State {

class None final : public IState {
public:
    using IState::IState;
    std::uint32_t GetNumber() const override { return IAuction::kNone; }
    bool OnMessage(Framework::System::IMessage* message) override;
    void EnterStore(std::uint32_t owner) override;
    void SetUpStore() override;
    void CloseStore() override;
};

class Ready final : public IState {
public:
    using IState::IState;
    std::uint32_t GetNumber() const override { return IAuction::kReady; }
    bool OnMessage(Framework::System::IMessage* message) override;
    void OpenStore(const std::string& name) override;
    void CloseStore() override;
    void StorePlace(const Place& place) override;
    Framework::Article::IItem* FirstStoreItem() override;
    Framework::Article::IItem* NextStoreItem() override;
    bool FindStoreItem(const Framework::Article::IItem* item, Place& place) override;
    std::uint32_t GetStorePrice(const Place& place) override;
    std::uint32_t GetIncome() override;

    const Place& GetPendingPlace() const { return m_Pending; }
    std::uint32_t GetPendingPrice() const { return m_dwPrice; }

private:
    void AnswerPrice(std::uint32_t price);

    Place m_Pending;
    std::uint32_t m_dwPrice = 0;
};

class Sell final : public IState {
public:
    using IState::IState;
    std::uint32_t GetNumber() const override { return IAuction::kSell; }
    bool OnMessage(Framework::System::IMessage* message) override;
    void CloseStore() override;
    void StorePlace(const Place& place) override;
    void BuyToBag(const Place& place) override;
    Framework::Article::IItem* FirstStoreItem() override;
    Framework::Article::IItem* NextStoreItem() override;
    bool FindStoreItem(const Framework::Article::IItem* item, Place& place) override;
    std::uint32_t GetStorePrice(const Place& place) override;
    std::uint32_t GetIncome() override;

    const std::string& GetName() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }

private:
    std::string m_Name;
};

class Buy final : public IState {
public:
    using IState::IState;
    std::uint32_t GetNumber() const override { return IAuction::kBuy; }
    bool OnMessage(Framework::System::IMessage* message) override;
    void CloseStore() override;
    void StorePlace(const Place& place) override;
    void BuyToBag(const Place& place) override;
    Framework::Article::IItem* FirstStoreItem() override;
    Framework::Article::IItem* NextStoreItem() override;
    bool FindStoreItem(const Framework::Article::IItem* item, Place& place) override;
    std::uint32_t GetStorePrice(const Place& place) override;
    std::string GetStoreName() const override { return m_Name; }

    std::uint32_t GetOwner() const { return m_dwOwner; }
    void SetOwner(std::uint32_t owner) { m_dwOwner = owner; }
    void SetName(const std::string& name) { m_Name = name; }
    const Place& GetPendingPlace() const { return m_Pending; }

private:
    // CQ_BuyItem of the pending place to the destination (0 cursor, 1 bag).
    void SendBuy(std::uint8_t destination);
    void OnBuyAnswer(const Framework::System::IMessage& message);

    std::uint32_t m_dwOwner = 0;
    Place m_Pending;
    std::string m_Name;
};

} // namespace State

// What the provider and the states share.

// The chat kind of the store's lines.
constexpr std::uint32_t kStoreLine = 10;

// The player's own store, the visited store (the trade partner's); null when missing.
Framework::Article::IItem::IStore* OwnStore();
Framework::Article::IItem::IStore* VisitedStore();
// Whether the place lies in the store grid (page 0, x 0 to 9, y 0 to 4).
bool InGrid(const IAuction::Place& place);
// A chat line of the kind with text (110, code).
void StoreText(std::uint32_t kind, std::uint16_t code);
void SetGameState(std::int32_t state);
void SetInventoryMode(std::uint32_t mode);
// Posts the store window's redraw.
void PostStoreRefresh();
void RefreshChat();

} // namespace Framework::GameHandler::Auction
