#pragma once
// The job article that NPCs carry, its job value and the pool of job values.

#include <cstdint>

#include "framework/common/factory/ifactory.h"
#include "framework/common/singleton.h"
#include "share/logicobject/iarticle.h"

namespace Framework::Article {

// One job value.
class IJob : public Framework::IArticle {
public:
    class IManager;
    class IFactory;

    // Copies the value; true.
    virtual bool Load(const std::uint32_t* value) = 0;
    // The address of the value.
    virtual const std::uint32_t* Get() const = 0;
    virtual void Set(std::uint32_t value) = 0;
};

// The job article: besides its owner it holds one flag, 0 after construction and after Close.
class IJob::IManager : public Framework::IArticle::IManager {
public:
    virtual std::uint8_t GetFlag() const = 0;
};

// The pool of job values.
class IJob::IFactory : public Framework::Basis::IFactory<IJob>, public Framework::Common::Single<IJob::IFactory> {};

} // namespace Framework::Article
