#include "module/driverkernel/table/optiontable.h"

namespace Framework::DriverKernel::Table::OptionTable {

Provider::Provider(const std::string& fileName)
{
    Load(fileName);
    Register(this);
}

Provider::~Provider() { Unregister(); }

void Provider::Load(const std::string&)
{
    // The option file is read through the data loader, which reads no files yet: defaults stay.
    m_current = m_saved;
}

void Provider::Save() { m_saved = m_current; }

} // namespace Framework::DriverKernel::Table::OptionTable
