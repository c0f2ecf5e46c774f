#pragma once
// The storage window (id 12), beside the inventory while the storage is open: the stored items of
// the page shown (two pages), the page buttons and the stored money. A click on a storage cell
// moves the cursor's item or the stored item there through the storage's window logic; the payment
// button opens the withdrawal box.

#include <cstdint>
#include <string>
#include <vector>

#include "module/gamehandler/storage.h"
#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::Common {

// Built from "UI/Game2/ui_storagewnd.txt".
class StorageWnd final : public Base {
public:
    static constexpr std::int32_t kId = 12;
    // The withdrawal box: family 7, sub-code 1.
    static constexpr std::uint8_t kWithdrawFamily = 7;
    static constexpr std::uint8_t kWithdraw = 1;

    // Builds the window and shows the storage.
    StorageWnd();

    // The storage's redraw message refreshes the window; nothing is taken.
    bool OnMessage(Framework::System::IMessage* message) override;
    void Show(bool) override {}
    // Asks the storage to close when it is open: true then, else false.
    bool OnClose() override;
    // The withdrawal box answered 1 withdraws the amount of its text; the window's boxes are taken.
    bool OnModalResult(std::int32_t owner, std::uint8_t subCode, std::int32_t result, const std::string& text) override;
    // "btn_exit", the page buttons, "btn_payment" (not taken), the storage grid clicked with the
    // cursor's item (not taken) and a pick of a storage cell "slotitem_X_Y".
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;

    // Rereads both pages, the page shown with its button and the money.
    void Refresh();

    struct Entry {
        Framework::Article::IItem* item = nullptr;
        std::uint8_t x = 0;
        std::uint8_t y = 0;
    };
    const std::vector<Entry>& GetPage(std::uint8_t page) const { return m_Pages[page & 1]; }
    std::uint8_t GetShownPage() const { return m_byPage; }

private:
    std::vector<Entry> m_Pages[2];
    std::uint8_t m_byPage = 0;
};

} // namespace Framework::UIHandler::Handler::Common
