#include "module/driverkernel/data/loader.h"

namespace Framework::DriverKernel::Data::Loader::Blocked {

Provider::Provider() { Register(this); }

Provider::~Provider() { Unregister(); }

void Provider::EnablePack() { m_packEnabled = true; }

} // namespace Framework::DriverKernel::Data::Loader::Blocked
