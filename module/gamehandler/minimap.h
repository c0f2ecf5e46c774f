#pragma once
// The minimap feature: which of the corner map and the big map are shown, the big-map units a game
// master asked the server for, and the NPC locations of the current map. Each member is a process-
// wide singleton made with the other game handlers; until the feature is made its members are
// absent, the chain passes them by and the big map stays closed. The defaults below are what an
// absent feature answers.

#include <cstdint>
#include <string>

#include "framework/common/singleton.h"
#include "framework/storage/istorage.h"
#include "module/gamehandler/entry.h"

namespace Framework::ModelCenter::Model2 {
class IActor;
}

namespace Framework::GameHandler {

class IMinimap {
public:
    class IUIHandler;
    class INetHandler;
    class INPCLocation;

    // Big-map unit kinds that are counted.
    static constexpr std::uint8_t kMonsterUnit = 0;
    static constexpr std::uint8_t kPCUnit = 1;

    // One NPC of the map's location table.
    struct NPCLocation {
        std::uint32_t dwNPC = 0;   // the NPC table's row key
        float fFacing = 0.0f;      // radians
        float fX = 0.0f;
        float fY = 0.0f;
        std::string strName;
        std::uint32_t dwIcon = 0;  // 0 none, 1 to 5 by the NPC's first job
        std::uint16_t wJob = 0;    // the first job's value
        std::string strTitle;
    };
};

// The game master's unit packets.
class IMinimap::INetHandler : public Common::MessageEntry<IMinimap::INetHandler> {};

class IMinimap::IUIHandler : public Framework::Common::Singleton<IMinimap::IUIHandler> {
public:
    virtual ~IUIHandler() = default;
    // Posts the big map's show message and marks it open.
    virtual void ShowBigmap() = 0;
    // Posts the big map's hide message and marks it closed.
    virtual void HideBigmap() = 0;
    virtual bool IsBigmapOpen() const = 0;
    // The chain's entry: the minimap's console words. Default: takes nothing.
    virtual bool OnMessage(Framework::System::IMessage* /*message*/) { return false; }
    // Posts the minimap window's show message unless shown; the minimap part becomes visible.
    virtual void Show() {}
    // Posts the hide message.
    virtual void Hide() {}
    virtual bool IsShown() const { return false; }
    // Posts the unit; kinds 0 (monsters) and 1 (player characters) are counted.
    virtual void AddBigmapUnit(std::uint8_t /*kind*/, std::uint16_t /*x*/, std::uint16_t /*y*/) {}
    virtual std::uint16_t GetPCUnitCount() const { return 0; }
    virtual std::uint16_t GetMonsterUnitCount() const { return 0; }
    // Posts the units' clearing and zeroes both counters.
    virtual void ClearBigmapUnits() {}
    // Hide or show the minimap part of the window.
    virtual void HideMinimapPart() {}
    virtual void ShowMinimapPart() {}
    virtual bool IsMinimapPartVisible() const { return false; }
    // The local player's own actor, or null.
    virtual Framework::ModelCenter::Model2::IActor* GetPlayerActor() const { return nullptr; }
    // The image of a zone kind: 111 for kinds 5, 6, 11 and 12, 110 for the others to 13, else 0.
    virtual std::uint32_t ZoneImage(std::uint32_t /*kind*/) const { return 0; }
};

// The NPC locations of the current map, read from the big map's table.
class IMinimap::INPCLocation : public Framework::Common::Singleton<IMinimap::INPCLocation> {
public:
    virtual ~INPCLocation() = default;
    // Reads the table (a header row, then rows of NPC index, facing in degrees, x, y) from the
    // source to its last row; rows with an empty first cell are skipped.
    virtual void Load(Framework::IStorage::IReader* source) = 0;
    // The first entry (the cursor goes there), or null without entries.
    virtual const NPCLocation* First() = 0;
    // The entry after the cursor, or null at the end.
    virtual const NPCLocation* Next() = 0;
};

} // namespace Framework::GameHandler
