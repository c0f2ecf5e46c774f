#pragma once
// The status instance and the status pool.

#include <cstdint>

#include "framework/common/factory/segment.h"
#include "share/logicobject/article/istatus.h"

namespace Framework::Article::Status {

class Provider final : public IStatus {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::STATUS; }
    const IMemento* GetMemento() const override { return &m_Memento; }
    IMemento* GetMemento() override { return &m_Memento; }
    const IFlyweight* GetFlyweight() const override { return m_pRow; }
    void SetFlyweight(const IFlyweight* row) override { m_pRow = row; }

private:
    Memento::Provider m_Memento;
    const IFlyweight* m_pRow = nullptr;
};

// The pool: one block of kBlock instances, built with it, so that starting a status allocates
// nothing; further instances take a node of their own. Large: create it on the heap.
namespace Factory {

class Provider final : public Status::IFactory {
public:
    static constexpr std::uint32_t kBlock = 32768;

    // Builds the block; registers the instance.
    Provider() { Register(this); }
    // Clears the instance, then destroys every instance.
    ~Provider() override { Unregister(); }

    std::uint32_t Capacity() const override { return m_Pool.Capacity(); }
    std::uint32_t Count() const override { return m_Pool.Count(); }
    IStatus* Create(std::uint32_t count, IStatus* existing) override
    {
        return m_Pool.Create(count, static_cast<Status::Provider*>(existing));
    }
    std::uint32_t Release(std::uint32_t count, IStatus* status) override
    {
        return m_Pool.Release(count, static_cast<Status::Provider*>(status));
    }

private:
    Framework::Common::Factory::Segment<kBlock, Status::Provider> m_Pool;
};

} // namespace Factory

} // namespace Framework::Article::Status
