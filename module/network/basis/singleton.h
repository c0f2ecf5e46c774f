#pragma once
// The singleton base of the network layer: unchecked, with a virtual destructor.

#include "framework/common/singleton.h"

namespace Network::Basis {

template <typename T>
class ISingleton : public Framework::Common::Singleton<T> {
public:
    virtual ~ISingleton() = default;
};

} // namespace Network::Basis
