#pragma once
// The array of a loader facade: one owned loader per index, or none where no loader stands, and
// the lookup every facade makes before it hands a reader on; and the implementation that the
// facades of table loaders share.

#include <cstdint>
#include <utility>

#include "framework/common/array.h"
#include "framework/common/check.h"
#include "framework/storage/istorage.h"
#include "share/logicprocess/iloader.h"

namespace Framework::Loader {

// Index: the facade's enumeration of its indexes, ending with MAX. Loader: ILoader or IIndexLoader.
template <typename Index, typename Loader>
class Slots {
public:
    static constexpr std::uint32_t kCount = static_cast<std::uint32_t>(Index::MAX);

    Slots() = default;
    // Deletes the loaders, index 0 first.
    ~Slots()
    {
        for (std::uint32_t i = 0; i < kCount; ++i)
            delete m_Loaders[i];
    }
    Slots(const Slots&) = delete;
    Slots& operator=(const Slots&) = delete;

    // Owns the loader from now on.
    void Set(Index index, Loader* loader) { m_Loaders[index] = loader; }

    // The loader of the index; an index outside the array, or one where no loader stands, is
    // reported (naming the facade's source and line) and answers null.
    Loader* At(Index index, const char* source, int line) const
    {
        const auto slot = static_cast<std::uint32_t>(index);
        Loader* loader = slot < kCount ? m_Loaders[slot] : nullptr;
        if (loader == nullptr)
            Framework::Common::ReportCheck(source, line);
        return loader;
    }

    // Hands the arguments to the loader of the index and answers what it answers; with no loader
    // there (reported as At does), loads nothing and answers the default of the loader's answer.
    template <typename... Args>
    auto Load(Index index, const char* source, int line, Args&&... args) const
    {
        using Answer = decltype(std::declval<Loader&>().Load(std::forward<Args>(args)...));
        if (Loader* loader = At(index, source, line))
            return loader->Load(std::forward<Args>(args)...);
        return Answer();
    }

private:
    Framework::Basis::ArrayEnum<Index, Loader*> m_Loaders;
};

// The implementation of a facade interface IFacade of table loaders (an enumeration Index and
// Load (index, reader)): the implementing class fills m_Loaders and registers the instance in its
// constructor. The destructor clears the instance, then deletes the loaders.
template <typename IFacade>
class FacadeOf : public IFacade {
public:
    using Index = typename IFacade::Index;

    ~FacadeOf() override { this->Unregister(); }

    void Load(Index index, Framework::IStorage::IReader* reader) override
    {
        m_Loaders.Load(index, __FILE__, __LINE__, reader);
    }

protected:
    Slots<Index, Framework::ILoader> m_Loaders;
};

} // namespace Framework::Loader
