#pragma once
// The minimap feature's singletons as the registry makes them: the window logic (also an observer
// whose notice does nothing), the unit packets and the NPC locations.

#include <cstdint>
#include <vector>

#include "module/gamehandler/consolewords.h"
#include "module/gamehandler/minimap.h"
#include "module/gamehandler/observer.h"

namespace Framework::GameHandler::Minimap {

class UIHandler final : public IMinimap::IUIHandler, public Common::IObserver {
public:
    // Registers the console words "show_minimapwnd" and "hide_minimapwnd".
    UIHandler();
    ~UIHandler() override;
    UIHandler(const UIHandler&) = delete;
    UIHandler& operator=(const UIHandler&) = delete;

    // Takes the two console words.
    bool OnMessage(Framework::System::IMessage* message) override;
    void Show() override;
    void Hide() override;
    bool IsShown() const override { return m_bShown; }
    void ShowBigmap() override;
    void HideBigmap() override;
    bool IsBigmapOpen() const override { return m_bBigmapShown; }
    void AddBigmapUnit(std::uint8_t kind, std::uint16_t x, std::uint16_t y) override;
    std::uint16_t GetPCUnitCount() const override { return m_wPCUnits; }
    std::uint16_t GetMonsterUnitCount() const override { return m_wMonsterUnits; }
    void ClearBigmapUnits() override;
    void HideMinimapPart() override;
    void ShowMinimapPart() override;
    bool IsMinimapPartVisible() const override { return m_bMinimapPart; }
    Framework::ModelCenter::Model2::IActor* GetPlayerActor() const override;
    std::uint32_t ZoneImage(std::uint32_t kind) const override;
    void Notify() override {}

private:
    Common::ConsoleWords m_Words;
    bool m_bShown = false;
    bool m_bBigmapShown = false;
    bool m_bMinimapPart = true;
    std::uint16_t m_wMonsterUnits = 0;
    std::uint16_t m_wPCUnits = 0;
};

class NetHandler final : public IMinimap::INetHandler {
public:
    NetHandler() { Register(this); }
    ~NetHandler() override { Unregister(); }
    NetHandler(const NetHandler&) = delete;
    NetHandler& operator=(const NetHandler&) = delete;

    // Takes the monster and player-character unit packets; one too short for its y is dropped.
    bool OnMessage(Framework::System::IMessage* message) override;
};

class NPCLocation final : public IMinimap::INPCLocation {
public:
    NPCLocation() { Register(this); }
    ~NPCLocation() override { Unregister(); }
    NPCLocation(const NPCLocation&) = delete;
    NPCLocation& operator=(const NPCLocation&) = delete;

    void Load(Framework::IStorage::IReader* source) override;
    const IMinimap::NPCLocation* First() override;
    const IMinimap::NPCLocation* Next() override;

private:
    std::vector<IMinimap::NPCLocation> m_Entries;
    std::size_t m_Cursor = 0;
};

} // namespace Framework::GameHandler::Minimap
