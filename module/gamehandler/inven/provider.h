/*
 * Declares four singletons that register themselves when constructed and unregister when
 * destroyed. A user action enters UIHandler, which hands it to the current mode object; the place
 * it concerns is kept in UIHandler until the answer arrives. NetHandler then reads that place
 * back, changes the player's articles and has Reference tell the observers. UIHandler is itself
 * such an observer, so a change made by a packet comes back to it as a Refresh.
 */
#pragma once
// The inventory family's singletons, as the registry makes them.

#include <cstdint>
#include <memory>

#include "module/gamehandler/inven.h"
#include "module/gamehandler/observer.h"

namespace Framework::GameHandler::Inven {

class Reference final : public IInven::IReference {
public:
    // Registers the instance; no observers.
    Reference() { Register(this); }
    ~Reference() override { Unregister(); }

    void NotifyAll() override { m_Observers.NotifyAll(); }
    void RefreshCursor() override;
    // Takes a plain pointer, so an observer has to be removed before it is destroyed; UIHandler
    // does this in its destructor.
    void AddObserver(Common::IObserver* observer) override { m_Observers.Add(observer); }
    void RemoveObserver(Common::IObserver* observer) override { m_Observers.Remove(observer); }
    IInven::BagEntry FirstBagItem() override;
    IInven::BagEntry NextBagItem() override;
    std::uint32_t GetMoney() override;
    Framework::Article::IItem* GetSuitItem(std::uint32_t place) override;
    Framework::Article::IItem* GetBagItem(const IInven::BagPlace& place) override;
    Framework::Article::IItem* GetCursorItem() override;

private:
    Common::Observers m_Observers;
};

class Handler final : public IInven::IHandler {
public:
    Handler() { Register(this); }
    ~Handler() override { Unregister(); }

    bool PlaceItem(Framework::Article::IItem* item) override;
    void DiscardCursorItem() override;
    void SetCursorItem(Framework::Article::IItem* item) override;
    Framework::Article::IItem* GetCursorItem() override;
    void AddMoney(std::uint32_t amount) override;
};

class UIHandler final : public IInven::IUIHandler, public Common::IObserver {
public:
    // One window mode: which request, if any, a user action sends. Modes hold no data.
    class IState {
    public:
        // Must stay virtual, because UIHandler deletes its mode through a pointer to this base.
        virtual ~IState() = default;
        virtual std::uint32_t GetState() const = 0;
        virtual void CQPick_Inven(const IInven::BagPlace& place) = 0;
        virtual void CQUse_InvenItem(const IInven::BagPlace& place) = 0;
        virtual void CQPick_Suit(std::uint32_t place) = 0;
        // The set asked for is kept with the request for its answer.
        virtual void CQSwap_Weapon(std::uint8_t set) = 0;
        virtual void CQDrop_Item(float x, float y) = 0;
        virtual void CQDrop_Money(std::uint32_t amount) = 0;
        virtual void CQPick_Item(std::uint8_t destination, std::uint32_t actor) = 0;
        virtual void CQPick_Stack(const IInven::BagPlace& place, std::uint8_t count) = 0;
        virtual void CQPick_Money(std::uint32_t actor) = 0;
        virtual void ShowWindow() = 0;
        virtual bool HideWindow() = 0;
    };

    // Registers the console words and itself with the reference; mode Normal, all else 0.
    UIHandler();
    // Unregisters both, deletes the mode.
    ~UIHandler() override;

    // This and the other forwarding calls use m_pState without a test, so a mode must be set for
    // the handler's whole life. CreateState gives null for a number such as 7, and a null mode
    // stored here would break the next user action.
    void CQPick_Inven(const IInven::BagPlace& place) override { m_pState->CQPick_Inven(place); }
    void CQUse_InvenItem(const IInven::BagPlace& place) override { m_pState->CQUse_InvenItem(place); }
    void CQPick_Suit(std::uint32_t place) override { m_pState->CQPick_Suit(place); }
    void CQSwap_Weapon(std::uint8_t set) override { m_pState->CQSwap_Weapon(set); }
    void CQDrop_Item(float x, float y) override { m_pState->CQDrop_Item(x, y); }
    void CQPick_Item(std::uint8_t destination, std::uint32_t actor) override { m_pState->CQPick_Item(destination, actor); }
    void CQPick_Stack(const IInven::BagPlace& place, std::uint8_t count) override;
    void ShowWindow() override;
    bool HideWindow() override { return m_pState->HideWindow(); }
    void CQDrop_Money(std::uint32_t amount) override { m_pState->CQDrop_Money(amount); }
    void CQPick_Money(std::uint32_t actor) override { m_pState->CQPick_Money(actor); }
    void SetBagPage(std::uint8_t page) override;
    bool IsSocketInsertion(const IInven::BagPlace& place) override;
    IInven::BagEntry FirstBagItem() override;
    IInven::BagEntry NextBagItem() override;
    std::uint32_t GetMoney() override;
    Framework::Article::IItem* GetSuitItem(std::uint32_t place) override;
    Framework::Article::IItem* GetCursorItem() override;
    // Returned by reference, so the place can be written through it when a request is made;
    // NetHandler copies it when the answer comes. There is a single slot: a second request written
    // before the first is answered would make that answer act on the wrong place.
    IInven::PendingPlace& GetPendingPlace() override { return m_Pending; }
    std::uint8_t GetBagPage() const override { return m_byBagPage; }
    std::uint8_t GetWeaponSet() const override { return m_byWeaponSet; }
    // Read when a bag answer carries 5 in byte 17, as the number of pieces to split from the stack
    // at the kept place.
    std::uint8_t GetPendingCount() const override { return m_byPendingCount; }
    std::uint8_t IsWindowShown() const override { return m_byShown; }
    void SetState(std::uint32_t mode) override;
    std::uint32_t GetState() const override { return m_pState->GetState(); }
    void SetWindowShown(std::uint8_t shown) override { m_byShown = shown; }
    void Refresh() override;
    bool OnMessage(Framework::System::IMessage* message) override;
    // Called once the swap is agreed, with the set kept in the pending place. Until then
    // m_byWeaponSet still names the old set, so a refused swap leaves it right.
    void SetWeaponSet(std::uint8_t set) override { m_byWeaponSet = set; }
    void Notify() override { Refresh(); }

private:
    IInven::PendingPlace m_Pending;
    std::uint8_t m_byPendingCount = 0;
    std::uint8_t m_byBagPage = 0;
    std::uint8_t m_byShown = 0;
    // Owns the mode: storing another one deletes the former, so no pointer to a mode may be kept
    // across a change.
    std::unique_ptr<IState> m_pState;
    std::uint8_t m_byWeaponSet = 0;
};

class NetHandler final : public IInven::INetHandler {
public:
    NetHandler() { Register(this); }
    ~NetHandler() override { Unregister(); }

    // Returns true for a packet dealt with here, even a malformed one of a known opcode, and false
    // for other messages. The ammunition notice is the exception: it is applied and still gives
    // false, so that later handlers see it too.
    bool OnMessage(Framework::System::IMessage* message) override;
};

// The window mode of the number (IInven::Mode), new and owned by the caller; null for a number
// outside 0 to 6.
UIHandler::IState* CreateState(std::uint32_t mode);

} // namespace Framework::GameHandler::Inven
