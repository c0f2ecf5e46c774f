#pragma once
// The personal store window (id 41): the owner names, opens and closes his store, puts items into
// it and takes the income; a visitor sees another player's store and buys from it. What it shows
// follows the store's state (None, Buy, Ready, Sell); its price and buy boxes answer the store.

#include <cstdint>
#include <string>
#include <vector>

#include "module/gamehandler/auction.h"
#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::Auction {

// Built from "UI/Game2/Auction/ui_auctionwnd.txt".
class PCStoreWnd final : public Base {
public:
    static constexpr std::int32_t kId = 41;
    // The box family of the store's boxes, and their sub-codes.
    static constexpr std::uint8_t kBoxFamily = 12;
    static constexpr std::uint8_t kPriceBox = 0;
    static constexpr std::uint8_t kBuyBox = 1;

    // Builds the window, then Refresh.
    PCStoreWnd();

    // The store's redraw refreshes, its price and buy questions open their boxes; each of these
    // is taken, nothing else.
    bool OnMessage(Framework::System::IMessage* message) override;
    // The store's CloseStore; true.
    bool OnClose() override;
    // A box of this window answered 1: the price box posts the price (the box text's leading
    // digits, 0 without any; nothing above 1,000,000,000), the buy box the agreement; true. False
    // otherwise.
    bool OnModalResult(std::int32_t owner, std::uint8_t subCode, std::int32_t result, const std::string& text) override;
    // "btn_exit", "btn_close", "btn_open", "btn_get", a click on the item list with an item held
    // and a click on a store cell "itemlist_X_Y" (inside the store grid).
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;

    // Shows the store's state, the income and the store's items.
    void Refresh();

    struct Entry {
        Framework::Article::IItem* item = nullptr;
        Framework::GameHandler::IAuction::Place place;
        std::uint8_t chosen = 0;
    };
    const std::vector<Entry>& GetItems() const { return m_Items; }

private:
    std::vector<Entry> m_Items;
};

} // namespace Framework::UIHandler::Handler::Auction
