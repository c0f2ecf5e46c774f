#pragma once
// Statistics of the packets that pass the network event source.

#include "framework/common/singleton.h"

namespace Framework::System::Support::Analysis {

class INetwork : public Framework::Common::Singleton<INetwork> {
public:
    virtual ~INetwork() = default;
};

} // namespace Framework::System::Support::Analysis

namespace Framework::System::Support::Analysis::Network {

class Provider : public INetwork {
public:
    Provider() { Register(this); }
    ~Provider() override { Unregister(); }
};

} // namespace Framework::System::Support::Analysis::Network
