#include "module/resmanager/resource/handler.h"

namespace Framework::ResManager::Resource {

Handler::Handler() { Register(this); }

Handler::~Handler() { Unregister(); }

bool Handler::OnMessage(Framework::System::IMessage*) { return false; }

} // namespace Framework::ResManager::Resource
