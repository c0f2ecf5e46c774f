#pragma once
// The stage's environment: light, fog, sky and the map, with their render units and console words.

#include "framework/common/singleton.h"

namespace Framework::System {
class IMessage;
}

namespace Framework::DollStage::Environment::Element {
class Map;
}

namespace Framework::DollStage {

class IEnvironment : public Framework::Common::Singleton<IEnvironment> {
public:
    virtual ~IEnvironment() = default;
    // Takes its object id, makes its render unit, map and light elements and registers its
    // console words.
    virtual void Init() = 0;
    // True when it took the message; it acts on the tick without taking it.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
    // The fog range of the last fog message (90 and 100 before the first; 990 and 1000 before
    // Init).
    virtual void GetFogRange(float& start, float& end) const = 0;
    // The value of `kind` (1 to 6) of the current map's row in the map list; 0 without a
    // connection, without a row or for another kind.
    virtual float GetMapListValue(int kind) const = 0;
    // The map element (owned by the environment); null before Init.
    virtual Environment::Element::Map* GetMap() const = 0;
};

} // namespace Framework::DollStage
