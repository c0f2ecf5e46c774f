#pragma once
// Money values (the amount that a cursor or the ground holds), their pool, and the money article
// that holds one.

#include <cstdint>

#include "framework/common/factory/ifactory.h"
#include "framework/common/singleton.h"
#include "share/logicobject/iarticle.h"

namespace Framework::Article {

// One amount of money; 0 when built.
class IMoney : public Framework::IArticle {
public:
    class IManager;
    class IFactory;

    // The address of the amount.
    virtual const std::uint32_t* Get() const = 0;
    virtual void Set(std::uint32_t amount) = 0;
};

// The money article: one money value, built and destroyed with it.
class IMoney::IManager : public Framework::IArticle::IManager {
public:
    virtual IMoney* GetMoney() = 0;
};

// The pool of money values. A value is taken with Create (1, null) and given back with
// Release (1, value); nobody deletes one.
class IMoney::IFactory : public Framework::Basis::IFactory<IMoney>, public Framework::Common::Single<IMoney::IFactory> {};

} // namespace Framework::Article
