// Speed of the path finder: FindPath on a 512 x 512 grid with scattered blocked cells (fixed
// seed), over start and goal pairs whose straight line is blocked, against a textbook A* over the
// same grid and pairs (four neighbours, the same Euclidean estimate and the same order among equal
// estimates, a binary-heap open list, per-cell cost and closed arrays). The counter
// "findpath/astar" is the finder's time per query over the textbook search's.
//
// Why the finder's lists are a heap and arrays stamped per run, and its grid two arrays: on this
// benchmark the counter read 1.4 with them, 6.4 with the open, closed and candidate lists as
// red-black trees of pooled nodes (6.7 with the grid as one array of whole cells as well), and 1.9
// with the grid alone as one array of whole cells.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <tuple>
#include <vector>

#include <benchmark/benchmark.h>

#include "compare.h"
#include "share/navigator/construct.h"
#include "share/navigator/map.h"
#include "share/navigator/pathfinder.h"

namespace {

constexpr int kSide = 512;

struct CellPair {
    int fromX, fromY, toX, toY;
};

// A* as a textbook writes it: the open list a binary heap ordered by f, then x, then y; the best
// cost and the closed flag of every cell in arrays stamped with the run, so no run clears them.
class TextbookAStar {
public:
    explicit TextbookAStar(std::vector<std::uint8_t> movable)
        : m_Movable(std::move(movable)), m_Cost(kSide * kSide), m_Parent(kSide * kSide), m_Seen(kSide * kSide),
          m_Closed(kSide * kSide)
    {
    }

    // The cells from start to goal, both included; empty when the goal cannot be reached.
    const std::vector<std::uint32_t>& Find(int fromX, int fromY, int toX, int toY)
    {
        ++m_Run;
        m_Open.clear();
        m_Path.clear();
        const std::uint32_t start = Index(fromX, fromY), goal = Index(toX, toY);
        m_Cost[start] = 0.0f;
        m_Seen[start] = m_Run;
        m_Parent[start] = start;
        Push({Estimate(fromX, fromY, toX, toY), static_cast<std::uint16_t>(fromX), static_cast<std::uint16_t>(fromY), 0.0f});
        while (!m_Open.empty()) {
            std::pop_heap(m_Open.begin(), m_Open.end(), Later{});
            const Entry top = m_Open.back();
            m_Open.pop_back();
            const std::uint32_t cell = Index(top.x, top.y);
            if (m_Closed[cell] == m_Run || top.g > m_Cost[cell])
                continue;
            m_Closed[cell] = m_Run;
            if (cell == goal) {
                for (std::uint32_t c = goal; c != start; c = m_Parent[c])
                    m_Path.push_back(c);
                m_Path.push_back(start);
                std::reverse(m_Path.begin(), m_Path.end());
                return m_Path;
            }
            const int x = top.x, y = top.y;
            const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& [nx, ny] : around) {
                if (nx < 0 || ny < 0 || nx >= kSide || ny >= kSide)
                    continue;
                const std::uint32_t next = Index(nx, ny);
                if (m_Movable[next] != 1 || m_Closed[next] == m_Run)
                    continue;
                const float g = top.g + 1.0f;
                if (m_Seen[next] == m_Run && g >= m_Cost[next])
                    continue;
                m_Seen[next] = m_Run;
                m_Cost[next] = g;
                m_Parent[next] = cell;
                Push({g + Estimate(nx, ny, toX, toY), static_cast<std::uint16_t>(nx), static_cast<std::uint16_t>(ny), g});
            }
        }
        return m_Path;
    }

private:
    struct Entry {
        float f;
        std::uint16_t x, y;
        float g;
    };

    static std::uint32_t Index(int x, int y) { return static_cast<std::uint32_t>(y * kSide + x); }
    static float Estimate(int x, int y, int toX, int toY)
    {
        const int dx = x - toX, dy = y - toY;
        return std::sqrt(static_cast<float>(dx * dx + dy * dy));
    }
    // The heap keeps the entry that comes first on top.
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const { return std::tie(a.f, a.x, a.y) > std::tie(b.f, b.x, b.y); }
    };
    void Push(const Entry& entry)
    {
        m_Open.push_back(entry);
        std::push_heap(m_Open.begin(), m_Open.end(), Later{});
    }

    std::vector<std::uint8_t> m_Movable;
    std::vector<float> m_Cost;
    std::vector<std::uint32_t> m_Parent;
    std::vector<std::uint32_t> m_Seen;
    std::vector<std::uint32_t> m_Closed;
    std::uint32_t m_Run = 0;
    std::vector<Entry> m_Open;
    std::vector<std::uint32_t> m_Path;
};

Framework::Navigator::PosFloat Centre(int x, int y) { return {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}; }

void BM_FindPathAgainstTextbookAStar(benchmark::State& state)
{
    using Framework::Navigator::IMap;
    using Framework::Navigator::IPathFinder;
    Framework::Navigator::Construct::Provider navigator;
    IMap& map = *IMap::ms_pInstance;
    IPathFinder& finder = *IPathFinder::ms_pInstance;
    map.Initialize({kSide, kSide});

    // One cell in five blocked, scattered.
    std::mt19937 random(38);
    std::vector<std::uint8_t> movable(kSide * kSide, 1);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            if (random() % 5 == 0) {
                movable[static_cast<std::size_t>(y * kSide + x)] = 0;
                map.SetCell({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)}, {0, 0});
            }
        }
    }
    TextbookAStar textbook(movable);

    // Pairs 20 to 60 cells apart whose straight line is blocked (from cell centres the finder's
    // answer then keeps a way point between) and that both searches solve.
    std::vector<CellPair> pairs;
    std::uniform_int_distribution<int> place(64, kSide - 65), offset(-45, 45);
    Framework::Navigator::Path path;
    while (pairs.size() < 64) {
        CellPair candidate{place(random), place(random), 0, 0};
        candidate.toX = candidate.fromX + offset(random);
        candidate.toY = candidate.fromY + offset(random);
        const int dx = candidate.toX - candidate.fromX, dy = candidate.toY - candidate.fromY;
        if (dx * dx + dy * dy < 20 * 20)
            continue;
        if (!finder.FindPath(Centre(candidate.fromX, candidate.fromY), Centre(candidate.toX, candidate.toY), path) ||
            path.GetCount() < 3)
            continue;
        if (textbook.Find(candidate.fromX, candidate.fromY, candidate.toX, candidate.toY).empty())
            throw std::logic_error("the textbook search misses a path the finder finds");
        pairs.push_back(candidate);
    }

    std::size_t finderNext = 0, textbookNext = 0;
    CompareSides(
        state, static_cast<int>(pairs.size()), "findpath",
        [&] {
            const CellPair& pair = pairs[finderNext++ % pairs.size()];
            benchmark::DoNotOptimize(finder.FindPath(Centre(pair.fromX, pair.fromY), Centre(pair.toX, pair.toY), path));
        },
        "astar",
        [&] {
            const CellPair& pair = pairs[textbookNext++ % pairs.size()];
            benchmark::DoNotOptimize(textbook.Find(pair.fromX, pair.fromY, pair.toX, pair.toY).size());
        });
}
BENCHMARK(BM_FindPathAgainstTextbookAStar)->Unit(benchmark::kMicrosecond);

} // namespace
