#pragma once
// The storage family's singletons, as the registry makes them.

#include <cstdint>
#include <vector>

#include "module/gamehandler/observer.h"
#include "module/gamehandler/storage.h"

namespace Framework::GameHandler::Storage {

class Reference final : public IStorage::IReference {
public:
    // Registers the instance; no observers.
    Reference() { Register(this); }
    ~Reference() override { Unregister(); }

    void NotifyAll() override { m_Observers.NotifyAll(); }
    // Posts the show message (the storage window opens beside the inventory).
    void ShowWindow() override;
    void HideWindow() override;
    void AddObserver(Common::IObserver* observer) override { m_Observers.Add(observer); }
    void RemoveObserver(Common::IObserver* observer) override { m_Observers.Remove(observer); }
    // The walk reads the storage once at FirstItem, so that it never sees a grid changing under it.
    IStorage::StorageEntry FirstItem() override;
    IStorage::StorageEntry NextItem() override;

private:
    Common::Observers m_Observers;
    std::vector<IStorage::StorageEntry> m_Walk;
    std::size_t m_Next = 0;
};

class UIHandler final : public IStorage::IUIHandler, public Common::IObserver {
public:
    // Registers the console word "show_storagewnd" and itself with the reference.
    UIHandler();
    // Unregisters both.
    ~UIHandler() override;

    // "show_storagewnd" posts the show message only; other messages are not taken.
    bool OnMessage(Framework::System::IMessage* message) override;
    void Refresh() override;
    void ShowWindow() override;
    void HideWindow() override;
    bool IsShown() const override { return m_byShown != 0; }
    IStorage::StorageEntry FirstItem() override;
    IStorage::StorageEntry NextItem() override;
    std::uint32_t GetMoney() override;
    std::uint8_t GetPage() const override { return m_byPage; }
    void SetPage(std::uint8_t page) override;
    IStorage::Pending GetPending() const override { return m_Pending; }
    void CQ_Change(const IStorage::StoragePlace& place) override;
    void CQ_SaveMoney(std::uint32_t amount) override;
    void CQ_LOADMONEY(std::uint32_t amount) override;
    void CQ_Close() override;
    void Notify() override { Refresh(); }

private:
    std::uint8_t m_byShown = 0;
    IStorage::Pending m_Pending;
    std::uint8_t m_byPage = 0;
};

class NetHandler final : public IStorage::INetHandler {
public:
    NetHandler() { Register(this); }
    ~NetHandler() override { Unregister(); }

    // Takes SN_Open, SA_Change, SA_SaveMoney, SA_LoadMoney and SA_Close; an answer shorter than
    // its result is reported and changes nothing but still releases the item wait.
    bool OnMessage(Framework::System::IMessage* message) override;
};

} // namespace Framework::GameHandler::Storage
