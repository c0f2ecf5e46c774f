#pragma once
// The pattern of every game table: immutable row records (stocks), each held by a row object
// behind the table's row interface, and a container that keeps the rows in a splay tree by key
// with a pool for the tree's key pairs. The tables differ only in their record, key, block size N,
// the operations they offer and what Insert does with a key already present; each table's
// container offers its operations over the Rows below.

#include <cstdint>

#include "framework/common/catalogue.h"
#include "framework/common/check.h"

namespace Framework::Flyweight {

// The row interface of a table whose record is StockT.
template <typename StockT>
class IRow {
public:
    using Stock = StockT;

    virtual ~IRow() = default;
    // The row record, read only; valid as long as the container lives.
    virtual const Stock* Get() const = 0;
    // Copies a record into the row.
    virtual void Init(const Stock& stock) = 0;
};

// The row object: one copy of the record behind the table's row interface IFlyweight.
template <typename IFlyweight>
class Provider final : public IFlyweight {
public:
    using Stock = typename IFlyweight::Stock;

    const Stock* Get() const override { return &m_Stock; }
    void Init(const Stock& stock) override { m_Stock = stock; }

    // The pool hooks of the tables whose rows come from a pool: a row handed out afresh holds an
    // empty record.
    void OnPoolCreate() { m_Stock = Stock{}; }
    void OnPoolRelease() {}

private:
    Stock m_Stock{};
};

// How Rows gives up the rows it holds when it goes: deletes them.
struct Delete {
    template <typename IFlyweight>
    static void GiveUp(IFlyweight* row)
    {
        delete row;
    }
};

// How Rows gives up rows taken from the table's row pool (IFlyweight::IFactory): gives them back.
// Without the pool there is nothing to give back, since its rows went with it.
struct GiveBack {
    template <typename IFlyweight>
    static void GiveUp(IFlyweight* row)
    {
        if (auto* pool = IFlyweight::IFactory::ms_pInstance)
            pool->Release(1, row);
    }
};

// The rows of one table by key, and the cursor of a walk. Rows are only added; each is given up
// with the Rows, as Owner says (Delete or GiveBack). N is a block size, not a limit: rows beyond it
// cost one allocation each. Row is the row object that Insert builds: Provider, or a class of the
// table's own where the row interface has operations beyond Get and Init; Insert is for tables
// whose Owner is Delete.
template <typename Key, typename IFlyweight, std::uint32_t N, typename Row = Provider<IFlyweight>,
          typename Owner = Delete>
class Rows {
public:
    using Stock = typename IFlyweight::Stock;

    Rows() : m_Tree(&m_Pairs) {}
    // Gives up every row from the first on in key order, and gives its pair back.
    ~Rows()
    {
        for (auto* n = m_Tree.First(); n != nullptr; n = m_Tree.EraseAndRelease(n))
            Owner::GiveUp(n->m_pData->m_Value);
    }
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;

    // Builds a row holding a copy of the record and files it under the key. Null when it went in;
    // else the row already filed under the key, and the new row is deleted at once.
    const IFlyweight* Insert(const Key& key, const Stock& stock)
    {
        auto* row = new Row();
        row->Init(stock);
        const IFlyweight* existing = File(key, row);
        if (existing != nullptr)
            delete row;
        return existing;
    }

    // Files a row object built by the caller under the key. Null when it went in (the Rows own it
    // from then on); else the row already filed under the key, and the caller keeps the new one.
    const IFlyweight* File(const Key& key, IFlyweight* row)
    {
        auto* pair = m_Pairs.Create(1, nullptr);
        pair->m_Key = key;
        pair->m_Value = row;
        if (auto* existing = m_Tree.Insert(pair)) {
            m_Pairs.Release(1, pair);
            return existing->m_pData->m_Value;
        }
        return nullptr;
    }

    // Insert for the containers that report a key already filed: the report names the container's
    // source and line, and the row filed first stays.
    void InsertOrReport(const Key& key, const Stock& stock, const char* source, int line)
    {
        if (Insert(key, stock) != nullptr)
            Framework::Common::ReportCheck(source, line);
    }

    // The row filed under the key, or null.
    const IFlyweight* Find(const Key& key)
    {
        typename Table::Pair probe;
        probe.m_Key = key;
        const auto* found = m_Tree.Find(&probe);
        return found != nullptr ? found->m_pData->m_Value : nullptr;
    }

    // The row of the smallest key, or null when there is none; the walk's cursor stands on it.
    const IFlyweight* First() { return At(m_pCursor = m_Tree.First()); }
    // The row after the cursor in key order, or null (also without a cursor); moves the cursor.
    const IFlyweight* Next() { return m_pCursor == nullptr ? nullptr : At(m_pCursor = m_Tree.Next(m_pCursor)); }

    std::uint32_t Count() const { return m_Tree.Count(); }

    // The first row in key order whose record the predicate accepts, or null; the cursor stays.
    template <typename Predicate>
    const IFlyweight* FindFirst(Predicate accepts) const
    {
        for (const auto* n = m_Tree.First(); n != nullptr; n = m_Tree.Next(n)) {
            if (accepts(*n->m_pData->m_Value->Get()))
                return n->m_pData->m_Value;
        }
        return nullptr;
    }

private:
    using Table = Framework::Common::Catalogue::SplayTable<Key, IFlyweight*, N>;
    using Node = typename Table::Tree::node;

    static const IFlyweight* At(const Node* n) { return n != nullptr ? n->m_pData->m_Value : nullptr; }

    typename Table::Pool m_Pairs;
    typename Table::Tree m_Tree;
    Node* m_pCursor = nullptr;
};

// The band test of the level-difference and range lookups: low <= value < high.
inline bool InBand(std::int32_t low, std::int32_t high, std::int32_t value) { return low <= value && value < high; }

// The difference of two levels taken as unsigned 16-bit values: b - a, signed.
inline std::int32_t LevelDifference(std::uint16_t a, std::uint16_t b)
{
    return static_cast<std::int32_t>(b) - static_cast<std::int32_t>(a);
}

} // namespace Framework::Flyweight
