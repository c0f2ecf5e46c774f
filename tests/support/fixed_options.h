#pragma once
// An option table whose current record the test sets; it registers as the instance while it lives.

#include <string>

#include "module/driverkernel/table/optiontable.h"

class FixedOptions final : public Framework::DriverKernel::Table::IOptionTable {
public:
    FixedOptions() { Register(this); }
    ~FixedOptions() override { Unregister(); }
    void Load(const std::string&) override {}
    Framework::DriverKernel::Table::OptionRecord GetCurrent() const override { return record; }
    Framework::DriverKernel::Table::OptionRecord GetSaved() const override { return record; }
    void SetCurrent(const Framework::DriverKernel::Table::OptionRecord& value) override { record = value; }
    void Save() override {}

    Framework::DriverKernel::Table::OptionRecord record;
};
