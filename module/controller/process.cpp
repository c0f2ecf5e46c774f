#include "module/controller/process.h"

#include "module/driverkernel/idriverkernel.h"

namespace Framework::Controller::Process {

Provider::~Provider() = default;

void Provider::Init() {}

void Provider::Run()
{
    while (!m_bQuit)
        RunOnce();
}

void Provider::RunOnce()
{
    if (IDriverKernel::ms_pInstance == nullptr || IDriverKernel::ms_pInstance->PumpMessages())
        m_bQuit = true;
}

} // namespace Framework::Controller::Process
