#pragma once
// The stage's environment: light, fog, sky and the map, with their render units and console words.

#include "framework/common/singleton.h"

namespace Framework::System {
class IMessage;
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
};

} // namespace Framework::DollStage
