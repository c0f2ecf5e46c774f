#pragma once
// The game field of the program: opens the current map from its map-list row (camera limits,
// system environment, far plane and terrain lines, the stage's map files, personal stores, warp
// zones), answers the map's name, text, size and id, and carries the developer words that summon
// monsters and drop items or money where the local player stands.

#include <cstdint>
#include <memory>
#include <string>

#include "module/modelcenter/model2/gamefield/igamefield.h"
#include "module/modelcenter/model2/gamefield/warp.h"
#include "share/packet/catalogue.h"

class CConsoleCommandMsg;


namespace Framework::ModelCenter::Model2::GameField {

class CGameField final : public IGameField {
public:
    static constexpr std::uint32_t kSummonOpcode = GAMEMASTERPACKETS::CQ_CallMonster;
    static constexpr std::uint32_t kItemDropOpcode = DEVELOPERPACKETS::CQ_DropItem;
    static constexpr std::uint32_t kMoneyDropOpcode = DEVELOPERPACKETS::CQ_DropMoney;
    // The most monsters one "callmonsters" and items one "dropitemcount" asks for.
    static constexpr std::int32_t kMostAtOnce = 50;

    CGameField() = default;
    // Deletes the warp zones; the system environment's flag 0; posts the default fog and the
    // stage messages that drop the map; unregisters the words it registered.
    ~CGameField() override;
    CGameField(const CGameField&) = delete;
    CGameField& operator=(const CGameField&) = delete;

    // In this order: the warp registry; the map id from the connection model; its map-list row
    // (without one only the null log's trace); the camera's limits, distance, vertical angle and
    // option; the system environment; the words ("setdaylight" always, the developer words only
    // with the privilege for them); the far-plane, environment-map and terrain lines; the stage's
    // map files with the map's size read from its map data; the personal-store flag; the warp
    // zones of the map's warp rows.
    void Open() override;
    // The warp zones first; then the developer words (taken).
    bool OnMessage(Framework::System::IMessage* message) override;
    void GetName(std::string& name) const override;
    void GetText(std::string& text) const override;
    void GetSize(std::int32_t& width, std::int32_t& height) const override;
    std::uint16_t GetMapId() const override { return m_wMapId; }

private:
    bool OnWord(const CConsoleCommandMsg& command);
    void LoadSize(const char* mapFile);
    void CreateWarps();

    std::uint16_t m_wMapId = 0;
    std::int32_t m_nWidth = 0;
    std::int32_t m_nHeight = 0;
    bool m_bDeveloperWords = false;
    bool m_bDayLightWord = false;
    std::unique_ptr<Framework::Model::Arrange::IWarp::IReference> m_pWarps;
};

} // namespace Framework::ModelCenter::Model2::GameField
