#pragma once
// Data objects (a game file in memory) and the factory that makes them by type id.

#include "framework/common/singleton.h"

namespace Framework::DriverKernel {

class IData {
public:
    virtual ~IData() = default;
    class IFactory;
};

class IData::IFactory : public Framework::Common::Singleton<IData::IFactory> {
public:
    virtual ~IFactory() = default;
};

} // namespace Framework::DriverKernel

namespace Framework::DriverKernel::Data::Factory {

class FactoryImpl : public IData::IFactory {
public:
    FactoryImpl() { Register(this); }
    ~FactoryImpl() override { Unregister(); }
};

} // namespace Framework::DriverKernel::Data::Factory
