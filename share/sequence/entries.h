#pragma once
// The AI's tables of owned entries by unsigned 32-bit id (monster kinds, pattern ids): a red-black
// tree of {id, entry} pairs from a pool of block 1000, made holding a default entry under id 0.

#include <cstdint>

#include "framework/common/catalogue.h"

namespace Framework::Sequence {

template <typename Entry>
class Entries {
public:
    // Files the default entry under id 0.
    explicit Entries(Entry* fallback) : m_Tree(&m_Pairs) { Insert(0, fallback); }
    // Deletes every entry.
    ~Entries()
    {
        for (auto* n = m_Tree.First(); n != nullptr; n = m_Tree.EraseAndRelease(n))
            delete n->m_pData->m_Value;
    }
    Entries(const Entries&) = delete;
    Entries& operator=(const Entries&) = delete;

    // Files the entry under the id and owns it; an id already present keeps its entry and the new
    // one is deleted. True when it went in.
    bool Insert(std::uint32_t id, Entry* entry)
    {
        auto* pair = m_Pairs.Create(1, nullptr);
        pair->m_Key = id;
        pair->m_Value = entry;
        if (m_Tree.Insert(pair) != nullptr) {
            m_Pairs.Release(1, pair);
            delete entry;
            return false;
        }
        return true;
    }

    // The entry of the id, or the default entry (the one of the smallest id) when it is absent.
    Entry* Find(std::uint32_t id)
    {
        typename Table::Pair probe;
        probe.m_Key = id;
        auto* found = m_Tree.Find(&probe);
        if (found == nullptr)
            found = m_Tree.First();
        return found != nullptr ? found->m_pData->m_Value : nullptr;
    }

    std::uint32_t Count() const { return m_Tree.Count(); }

private:
    using Table = Framework::Common::Catalogue::ColorTable<std::uint32_t, Entry*, 1000>;

    typename Table::Pool m_Pairs;
    typename Table::Tree m_Tree;
};

} // namespace Framework::Sequence
