#pragma once
// The repair family's singletons, as the registry makes them.

#include <cstdint>
#include <vector>

#include "module/gamehandler/repair.h"

namespace Framework::GameHandler::Repair {

class Reference final : public IRepair::IReference {
public:
    Reference() { Register(this); }
    ~Reference() override { Unregister(); }

    std::uint32_t GetCount() const override { return static_cast<std::uint32_t>(m_Entries.size()); }
    // An index at or past the count is reported ("invalid vector<T> subscript").
    std::uint64_t GetEntry(std::uint32_t index) const override;

private:
    std::vector<std::uint64_t> m_Entries;
};

class UIHandler final : public IRepair::IUIHandler {
public:
    UIHandler() { Register(this); }
    ~UIHandler() override { Unregister(); }

    void RefreshAll() override;
    void Open() override;
    void Close() override;
    std::uint8_t IsOpen() const override { return m_byOpen; }
    void RequestClearMarks() override;
    void RequestMarkSuit(std::uint8_t place, std::uint8_t mark) override;
    void RequestMarkBag(const IRepair::RepairPlace& place, std::uint8_t mark) override;
    void Unmark(const IRepair::RepairPlace& place) override;
    void RequestRepairMarked() override;
    void RequestRepairSuit() override;
    void RequestRepairAll() override;
    void RequestClose() override;
    std::uint32_t GetRepairCost() override;
    // The walk reads the repair selection once at FirstRepairItem.
    IRepair::RepairEntry FirstRepairItem() override;
    IRepair::RepairEntry NextRepairItem() override;
    // The pending item must still be where it was chosen, with the same serial number; otherwise
    // the choice is dropped and nothing changes.
    void ApplyMark() override;
    bool CanMark(const Framework::Article::IItem* item, std::uint8_t mark) override;

    // The choice in flight: the item, where it was (an equipment place, or a bag place), its
    // serial number and the mark asked for.
    struct Choice {
        Framework::Article::IItem* pItem = nullptr;
        bool bWorn = false;
        std::uint8_t bySuit = 0;
        IRepair::RepairPlace stBag;
        std::uint32_t dwSerial = 0;
        std::uint8_t byMark = 0;
    };
    const Choice& GetPending() const { return m_Pending; }

private:
    // Sends the choice unless the item wait is blocked or CanMark refuses; the choice is then the
    // pending one.
    void SendChoice(const Choice& choice);

    std::uint8_t m_byOpen = 0;
    Choice m_Pending;
    std::vector<IRepair::RepairEntry> m_Walk;
    std::size_t m_Next = 0;
};

class NetHandler final : public IRepair::INetHandler {
public:
    NetHandler() { Register(this); }
    ~NetHandler() override { Unregister(); }

    // Takes the repair answers and notices; one shorter than its last field is reported and
    // changes nothing, an answer still releasing the item wait.
    bool OnMessage(Framework::System::IMessage* message) override;
};

} // namespace Framework::GameHandler::Repair
