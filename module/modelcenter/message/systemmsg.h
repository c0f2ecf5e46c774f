#pragma once
// The requests of the developer tools to the model center.

#include "module/system/message/message.h"

namespace Framework::Model::Message::System {

// Open the developer console window ("/dev openconsole"). The model center makes the console on
// the first one; the console itself takes every later one.
class OpenConsole final : public Framework::System::Message::Pooled<OpenConsole, 0x50060001> {
};

} // namespace Framework::Model::Message::System
