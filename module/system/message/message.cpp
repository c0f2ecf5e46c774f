#include "module/system/message/message.h"

namespace Framework::System::Message {

Allocator::Allocator() { Register(this); }

Allocator::~Allocator() { Unregister(); }

} // namespace Framework::System::Message
