#pragma once
// The face of a game handler that the dispatch chain reaches: the process-wide singleton of the
// interface T together with its message entry. A family's member interface derives from
// MessageEntry<itself>; the families share no base class.

#include "framework/common/singleton.h"

namespace Framework::System {
class IMessage;
}

namespace Framework::GameHandler::Common {

template <typename T>
class MessageEntry : public Framework::Common::Singleton<T> {
public:
    virtual ~MessageEntry() = default;
    // True when the member took the message; a message it only looks at is passed on.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
};

} // namespace Framework::GameHandler::Common
