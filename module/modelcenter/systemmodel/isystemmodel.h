#pragma once
// The faces of the long-lived models that the model center owns and offers every message to, ahead
// of the windows, the connection model and the game handlers: the system model and the objects of
// the open-console list.

#include "module/modelcenter/systemmodel/systemmodel.h"

namespace Framework::Model {

// An object of the model center's open-console list.
class ISystem {
public:
    virtual ~ISystem() = default;
    // True when the object took the message.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
};

} // namespace Framework::Model
