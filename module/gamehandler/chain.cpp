/*
 * Keeps one registered chain object and replaces it on request, numbering each one made.
 */
#include "module/gamehandler/chain.h"

namespace Framework::GameHandler {

namespace {

std::uint32_t g_dwChains = 0;

class Chain final : public IChain {
public:
    Chain() : m_dwGeneration(++g_dwChains) { Register(this); }
    ~Chain() override { Unregister(); }
    std::uint32_t GetGeneration() const override { return m_dwGeneration; }

private:
    std::uint32_t m_dwGeneration;
};

} // namespace

void ConstructAll() { Framework::Common::CreateIfAbsent<IChain, Chain>(); }

void RecreateAll()
{
    // The old chain must go first, since ConstructAll makes nothing while one exists.
    Framework::Common::DestroyIfPresent<IChain>();
    ConstructAll();
}

} // namespace Framework::GameHandler
