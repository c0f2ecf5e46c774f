// Speed of the game-handler chain: a tick offered to the 51 positions, each with a trivial member
// that looks at it and passes it on, against a plain loop making the same 51 virtual calls.

#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "chain_members.h"
#include "compare.h"
#include "module/controller/message/timemsg.h"
#include "module/gamehandler/process.h"
#include "module/system/message/message.h"

namespace {

namespace GameHandler = Framework::GameHandler;

// A chain member that counts what it sees and takes nothing.
template <typename Interface>
class Passing final : public ChainMembers::Registered<Interface> {
public:
    Passing(int, std::uint32_t& seen) : m_Seen(seen) {}
    bool OnMessage(Framework::System::IMessage*) override
    {
        ++m_Seen;
        return false;
    }

private:
    std::uint32_t& m_Seen;
};

// The same member behind one plain interface.
class IPlain {
public:
    virtual ~IPlain() = default;
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
};

class PlainPassing final : public IPlain {
public:
    explicit PlainPassing(std::uint32_t& seen) : m_Seen(seen) {}
    bool OnMessage(Framework::System::IMessage*) override
    {
        ++m_Seen;
        return false;
    }

private:
    std::uint32_t& m_Seen;
};

void BM_TickThroughTheChainAgainstAPlainLoop(benchmark::State& state)
{
    GameHandler::Registry::Table chainOnly;
    chainOnly.create = {GameHandler::Registry::Program().create.front()};
    chainOnly.destroy = {GameHandler::Registry::Program().destroy.front()};
    GameHandler::Registry::CreateAll(chainOnly);
    std::uint32_t seen = 0;
    const auto members = ChainMembers::InstallChain<Passing>(seen);
    GameHandler::IProcess* chain = GameHandler::IProcess::ms_pInstance;

    std::vector<std::unique_ptr<IPlain>> plain;
    for (std::size_t i = 0; i < members.size(); ++i)
        plain.push_back(std::make_unique<PlainPassing>(seen));

    CTimeMsg tick(16, 1000, 2000);
    CompareSides(
        state, 1000, "chain", [&] { benchmark::DoNotOptimize(chain->OnMessage(&tick)); }, "loop",
        [&] {
            bool taken = false;
            for (const auto& member : plain) {
                if (member->OnMessage(&tick)) {
                    taken = true;
                    break;
                }
            }
            benchmark::DoNotOptimize(taken);
        });
    benchmark::DoNotOptimize(seen);
    GameHandler::Registry::DestroyAll(chainOnly);
}

BENCHMARK(BM_TickThroughTheChainAgainstAPlainLoop);

} // namespace
