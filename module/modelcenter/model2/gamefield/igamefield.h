#pragma once
// The game field: the map the game is played on, opened when the game starts, with its warp zones.
// A process-wide singleton while the game model lives; the game model manager makes it when absent
// and deletes it.

#include <cstdint>
#include <string>

#include "framework/common/singleton.h"

namespace Framework::System {
class IMessage;
}

namespace Framework::ModelCenter::Model2 {

class IGameField : public ISingleton<IGameField> {
public:
    ~IGameField() override = default;
    // Opens the current character's map: its tables, map files, light and sound.
    virtual void Open() = 0;
    // True when the field took the message.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
    // The map's name; "no name" without a map-list row.
    virtual void GetName(std::string& name) const = 0;
    // The map's description text; empty without a row.
    virtual void GetText(std::string& text) const = 0;
    // The map's size in cells, from its map data; 0 and 0 before it is known.
    virtual void GetSize(std::int32_t& width, std::int32_t& height) const = 0;
    // The id of the open map.
    virtual std::uint16_t GetMapId() const = 0;
};

} // namespace Framework::ModelCenter::Model2
