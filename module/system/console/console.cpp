#include "module/system/console/console.h"

namespace Framework::System::Support::Console {

Provider::Provider() { Register(this); }

Provider::~Provider() { Unregister(); }

void Provider::Print(const std::string&) {}

void Provider::Execute(const std::string&) {}

} // namespace Framework::System::Support::Console
