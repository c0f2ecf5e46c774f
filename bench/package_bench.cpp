// Speed of the inventory grid's searches: CheckRandomInsert and FindStackPlace of a 2 x 2 item on
// the storage's grid of 2 pages of 10 x 10 cells, filled to nine tenths in a fixed pattern, against
// a plain scan that tests the same footprints in the same order against an array of 200 occupied
// flags and finds the same place. The counters give the time of each and their ratio (grid time /
// plain time).

#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/compare.h"
#include "share/logicobject/article/item/flyweight/container.h"
#include "share/logicobject/article/item/package.h"
#include "share/logicobject/article/item/provider.h"

namespace {

namespace Item = Framework::Article::Item;
using Framework::Article::IItem;
using Place = IItem::IPackage::Place;

constexpr int kPages = 2;
constexpr int kSide = 10;
constexpr int kCells = kPages * kSide * kSide;
constexpr int kBatch = 100;
constexpr std::uint16_t kFiller = 1;
constexpr std::uint16_t kStack = 2;

// The storage: 1 x 1 fillers everywhere but a free 2 x 2 block at page 1 (0, 8), one free cell in
// each of the other rows of that page and a 2 x 2 stack at page 1 (8, 8): 180 cells covered.
class Storage {
public:
    Storage() : m_Grid(kPages, kSide, kSide)
    {
        AddRow(kFiller, 1, 1, 0);
        AddRow(kStack, 2, 2, 50);
        for (int i = 0; i < kCells; ++i)
            m_Occupied[i] = true;
        Free(1, 0, 8);
        Free(1, 1, 8);
        Free(1, 0, 9);
        Free(1, 1, 9);
        for (int y = 0; y < 8; ++y) {
            Free(1, (y * 3) % kSide, y);
            Free(1, (y * 3 + 5) % kSide, y);
        }
        m_pStack = Make(kStack, 10);
        m_Grid.PutItem({1, 8, 8}, m_pStack);
        for (int i = 0; i < kCells; ++i) {
            const Place place = PlaceOf(i);
            if (m_Occupied[i] && m_Grid.GetItem(place) == nullptr)
                m_Grid.PutItem(place, Make(kFiller, 1));
        }
        m_pArriving = Make(kStack, 5);
    }
    ~Storage()
    {
        m_Grid.Clear();
        m_Pool.Release(1, m_pArriving);
    }

    Item::Package& Grid() { return m_Grid; }
    const IItem* Arriving() const { return m_pArriving; }

    // The first place, pages, rows, then columns, where a 2 x 2 footprint lies inside the page
    // and over free cells only; false when there is none.
    bool PlainInsert(Place& place) const
    {
        for (int page = 0; page < kPages; ++page) {
            for (int y = 0; y < kSide; ++y) {
                for (int x = 0; x < kSide; ++x) {
                    if (Fits(page, x, y, false)) {
                        place = {static_cast<std::uint8_t>(page), static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
                        return true;
                    }
                }
            }
        }
        return false;
    }

    // The same order over every cell: the footprint of each covered one is tested, and the last
    // that lies inside the page and over covered cells only is answered (the stack's anchor in this
    // fill, the place the grid's search finds).
    bool PlainStack(Place& place) const
    {
        bool found = false;
        for (int i = 0; i < kCells; ++i) {
            if (!m_Occupied[i])
                continue;
            const Place at = PlaceOf(i);
            if (Fits(at.byPage, at.byX, at.byY, true)) {
                place = at;
                found = true;
            }
        }
        return found;
    }

private:
    void AddRow(std::uint16_t index, std::uint8_t width, std::uint8_t height, std::uint8_t stack)
    {
        Item::Stock stock;
        stock.wIndex = index;
        stock.stStock.byWidth = width;
        stock.stStock.byHeight = height;
        stock.stStock.byMaxStackCount = stack;
        stock.stStock.bStack = stack != 0 ? 1 : 0;
        m_Items.Insert(stock);
    }

    IItem* Make(std::uint16_t index, std::uint8_t stack)
    {
        Framework::Article::ItemRecord record;
        record.wIndex = index;
        record.byStackCount = stack;
        record.bStackable = index == kStack ? 1 : 0;
        IItem* item = m_Pool.Create(1, nullptr);
        item->Open(record);
        return item;
    }

    void Free(int page, int x, int y) { m_Occupied[x + kSide * (y + kSide * page)] = false; }

    static Place PlaceOf(int index)
    {
        const int inPage = index % (kSide * kSide);
        return {static_cast<std::uint8_t>(index / (kSide * kSide)), static_cast<std::uint8_t>(inPage % kSide),
                static_cast<std::uint8_t>(inPage / kSide)};
    }

    bool Fits(int page, int x, int y, bool occupied) const
    {
        if (x + 2 > kSide || y + 2 > kSide)
            return false;
        for (int dx = 0; dx < 2; ++dx) {
            for (int dy = 0; dy < 2; ++dy) {
                if (m_Occupied[x + dx + kSide * (y + dy + kSide * page)] != occupied)
                    return false;
            }
        }
        return true;
    }

    Item::Flyweight::Container m_Items;
    Item::Factory m_Pool;
    Item::Package m_Grid;
    bool m_Occupied[kCells];
    IItem* m_pStack = nullptr;
    IItem* m_pArriving = nullptr;
};

bool SamePlace(const Place& a, const Place& b) { return a.byPage == b.byPage && a.byX == b.byX && a.byY == b.byY; }

void BM_CheckRandomInsert(benchmark::State& state)
{
    Storage storage;
    Place found;
    Place plain;
    if (!storage.Grid().CheckRandomInsert(storage.Arriving(), found) || !storage.PlainInsert(plain) ||
        !SamePlace(found, plain))
        state.SkipWithError("the two searches disagree");
    CompareSides(
        state, kBatch, "grid",
        [&] { benchmark::DoNotOptimize(storage.Grid().CheckRandomInsert(storage.Arriving(), found)); }, "flags",
        [&] { benchmark::DoNotOptimize(storage.PlainInsert(found)); });
}
BENCHMARK(BM_CheckRandomInsert);

void BM_FindStackPlace(benchmark::State& state)
{
    Storage storage;
    Place found;
    Place plain;
    if (!storage.Grid().FindStackPlace(storage.Arriving(), found) || !storage.PlainStack(plain) ||
        !SamePlace(found, plain))
        state.SkipWithError("the two searches disagree");
    CompareSides(
        state, kBatch, "grid",
        [&] { benchmark::DoNotOptimize(storage.Grid().FindStackPlace(storage.Arriving(), found)); }, "flags",
        [&] { benchmark::DoNotOptimize(storage.PlainStack(found)); });
}
BENCHMARK(BM_FindStackPlace);

} // namespace
