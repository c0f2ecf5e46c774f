#pragma once
// The second player: a scripted character of another player standing near the start. It enters
// with the player, whispers a greeting, answers whispers, joins the player's party, trades with
// the player, keeps a stall the player can buy from and joins the guild the player founds. Its
// rules are demonstration rules: it accepts every invitation and every trade the player offers.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "share/logicobject/article/itemrecord.h"
#include "tools/demo/servers.h"
#include "tools/demo/world.h"

namespace Demo {

class SecondPlayer final : public Feature {
public:
    // Who it is and where it stands (cells), a few from the start, ahead and to the left of the
    // player so that the camera behind the player sees it.
    static constexpr std::uint32_t kId = 0x0100003C;
    static constexpr std::uint16_t kX = kStartX - 2;
    static constexpr std::uint16_t kY = kStartY - 3;
    static constexpr const char* kName = "Rowan";
    static constexpr std::uint8_t kClass = 0;
    static constexpr std::uint16_t kLevel = 3;
    static constexpr std::int32_t kHp = 180;
    static constexpr std::int32_t kMp = 60;
    static constexpr std::uint32_t kPurse = 5000;
    // The times (ms) of its script: the greeting after the entry, its consent to a trade, the
    // settling once both sides agreed, the opening of its stall after a trade.
    static constexpr std::uint32_t kGreetAfter = 1500;
    static constexpr std::uint32_t kTradeConsentAfter = 600;
    static constexpr std::uint32_t kSettleAfter = 800;
    static constexpr std::uint32_t kStallAfter = 1000;
    static constexpr std::uint32_t kPurchaseAfter = 1500;
    // What it offers in a trade: three tonics and some money.
    static constexpr std::uint8_t kOfferedTonics = 3;
    static constexpr std::uint32_t kOfferedMoney = 250;
    // The stall's name; it opens once a trade with the player has ended.
    static constexpr const char* kStallName = "Rowan's Stall";
    // The fee of founding a guild.
    static constexpr std::uint32_t kGuildFee = 100;
    // The word of a whisper that asks it to help found a guild.
    static constexpr const char* kGuildWord = "guild";
    // The whisper of its greeting.
    static std::string Greeting(const std::string& player);

    // A ware of a store: its cell, the item and its price.
    struct Ware {
        std::uint8_t x = 0;
        std::uint8_t y = 0;
        Framework::Article::ItemRecord item;
        std::uint32_t price = 0;
    };

    std::vector<std::pair<std::uint32_t, std::uint16_t>> Requests() const override;
    void Handle(World& world, const Network::PacketBuffer& request) override;
    void Enter(World& world) override;
    void Tick(World& world) override;
    // The wares left in the player's own store go back to the player (the bag's first free
    // places, else the free cursor, else the ground where it stands) and the income not taken
    // into its money; the store is closed.
    void Leave(World& world) override;

    // The wares its stall opens with.
    static std::vector<Ware> StallWares();

private:
    // A moment of the script still to come; 0 for none.
    struct Timer {
        std::uint32_t at = 0;
        bool Due(std::uint32_t now) const { return at != 0 && static_cast<std::int32_t>(now - at) >= 0; }
    };

    void SendEntry(World& world) const;
    void Whisper(World& world, const std::string& text) const;
    void OnWhisper(World& world, const Network::PacketBuffer& request);
    void OnStatPoint(World& world, const Network::PacketBuffer& request);

    // Party (second_player_party.cpp).
    void OnParty(World& world, const Network::PacketBuffer& request);
    void PartyInvite(World& world, const Network::PacketBuffer& request);
    void SendMember(World& world, std::uint32_t id) const;
    void LeaveParty();

    // Trade (second_player_trade.cpp).
    void OnTrade(World& world, const Network::PacketBuffer& request);
    void TickTrade(World& world);
    void OpenTrade(World& world);
    void EndTrade(World& world, std::uint32_t outcome);
    void ResetAgreement();
    bool Offer(bool worn, std::uint8_t from, const Framework::Article::ItemRecord& item);
    void Settle(World& world);

    // Personal stores (second_player_store.cpp).
    void OnStore(World& world, const Network::PacketBuffer& request);
    void TickStore(World& world);
    void OpenStall(World& world);
    void SendStall(World& world) const;
    void OnOwnStore(World& world, const Network::PacketBuffer& request);

    // Guild (second_player_guild.cpp).
    void OnGuild(World& world, const Network::PacketBuffer& request);
    void SendGuildList(World& world) const;
    void SendLogon(World& world, const std::string& name, std::uint8_t classId, std::uint8_t grade) const;
    void OfferGuild(World& world);

    std::uint32_t m_dwMoney = kPurse;
    Timer m_Greet;
    // The player it has greeted: a scene built anew (after a respawn) is not greeted again.
    std::string m_strGreeted;

    // The party: its members besides the player (only this player can be one), the leader, the
    // free count the client keeps (6 minus the filled places) and its name and item rule.
    bool m_bInParty = false;       // the player is in a party
    bool m_bMember = false;        // this player is in the player's party
    std::uint32_t m_dwLeader = 0;
    std::uint8_t m_byFree = 6;
    std::uint8_t m_byItemWay = 0;
    std::string m_strParty;

    // The trade: asked for, open; each side's offer and agreement.
    bool m_bTradeAsked = false;
    bool m_bTrading = false;
    Timer m_TradeConsent;
    Timer m_Settle;
    std::uint32_t m_dwPlayerMoney = 0;  // offered by the player
    // An item the player offered: where it lay when offered (a worn place, or the packed bag
    // place of its top left cell) and what it was.
    struct Offered {
        bool worn = false;
        std::uint8_t from = 0;
        Framework::Article::ItemRecord item;
    };
    // The items the player offered, by the packed place of their top left cell in the trade
    // window, where the client lays them.
    std::map<std::uint8_t, Offered> m_Offered;
    bool m_bPlayerOk = false;
    bool m_bOwnOk = false;
    std::uint32_t m_dwTonics = 0;  // tonics it holds besides its offer

    // The stall and the player's own store.
    std::vector<Ware> m_Wares;
    bool m_bStallOpen = false;
    bool m_bVisiting = false;  // the player visits the stall
    Timer m_Stall;
    bool m_bOwnStoreOpen = false;
    std::vector<Ware> m_OwnWares;  // the player's store: the items laid out from the cursor
    std::uint32_t m_dwIncome = 0;
    Timer m_Purchase;  // when it buys from the player's open store

    // The founding window is open (the guild itself is the player's, World::Player::guild).
    bool m_bFounding = false;
};

} // namespace Demo
