#pragma once
// The game field: the map the game is played on, opened when the game starts, with its warp zones.
// A process-wide singleton while the game model lives; the game model manager makes it when absent
// and deletes it.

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
};

} // namespace Framework::ModelCenter::Model2
