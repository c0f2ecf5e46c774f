#pragma once
// The face of the long-lived models that the model center owns and offers every message to, ahead
// of the windows, the connection model and the game handlers. Kept apart from the open-console
// face so that the models' own headers bring in no Framework::Model name.

#include <cstdint>

namespace Framework::System {
class IMessage;
}

// A system model: background sound, effect events, system information, input manager, 3-D
// environment, producer, environment and the tool UI manager. The model center owns each one.
class ISystemModel {
public:
    virtual ~ISystemModel() = default;
    // The model's small fixed id (-1 where it has none).
    virtual std::int32_t GetId() const = 0;
    // True when the model took the message; the walk then ends.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
};
