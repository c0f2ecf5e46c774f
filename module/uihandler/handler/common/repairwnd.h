#pragma once
// The repair window (id 42), open while the repair feature is: the player's bag and worn
// equipment (items chosen for repair shaded), the chosen items in their own grid, the repair cost
// and the money. A pick on a bag or worn item chooses it, a pick in the chosen grid un-chooses it,
// and the repair button asks for the repair of the chosen items.

#include <cstdint>
#include <string>
#include <vector>

#include "module/gamehandler/repair.h"
#include "module/uihandler/handler/common/itemwnd.h"

namespace Framework::UIHandler::Handler::Common {

// Built from "UI/Game2/ui_repairwnd.txt".
class RepairWnd final : public ItemWnd {
public:
    static constexpr std::int32_t kId = 42;

    RepairWnd();

    // The tick runs the bag's cool-time display; the repair's redraw message refreshes; nothing is
    // taken.
    bool OnMessage(Framework::System::IMessage* message) override;
    void Show(bool) override {}
    // Asks the repair to close; true.
    bool OnClose() override;
    // Only the stack box answered 1 acts (the split of the pending place); the window's boxes are
    // taken.
    bool OnModalResult(std::int32_t owner, std::uint8_t subCode, std::int32_t result, const std::string& text) override;
    // "btn_slotRepair", "btn_exit", picks on the equipment, the bag and the chosen grid, the stack
    // split and hover of bag cells, and the tabs. The bag grid's own click is not taken.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;

    // Rereads the cost, the chosen grid, the money, the bag, the equipment and the tabs.
    void Refresh();

    const std::vector<Framework::GameHandler::IRepair::RepairEntry>& GetChosen() const { return m_Chosen; }

protected:
    bool IsChosen(const Framework::Article::IItem* item) const override { return item != nullptr && item->IsRepair(); }
    void OnPageShown() override { Refresh(); }

private:
    std::vector<Framework::GameHandler::IRepair::RepairEntry> m_Chosen;
};

} // namespace Framework::UIHandler::Handler::Common
