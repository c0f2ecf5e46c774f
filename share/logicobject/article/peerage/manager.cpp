/*
 * Moves a peerage and the article's AdvPoint total up and down, holding both at the ends of their
 * ranges instead of wrapping, and works out how far the owner may rise. A change returns false,
 * after a debug line, when the end value had to be put in place of the result. The promotion
 * queries compare the stored peerage with Reachable, which is worked out anew on each call, and
 * change nothing.
 */
#include "share/logicobject/article/peerage/manager.h"

#include <limits>

#include "module/system/runtime.h"
#include "share/logicobject/article/iclass.h"
#include "share/logicobject/article/ilevel.h"
#include "share/logicobject/icreature.h"

namespace Framework::Article::Peerage {

bool Provider::RaisePeerage(std::uint8_t amount)
{
    constexpr std::uint8_t kMost = std::numeric_limits<std::uint8_t>::max();
    // From 250, an amount of 4 stores 254 and returns true; 5 fails this test, stores 255 and
    // returns false.
    if (m_byPeerage < kMost - amount) {
        m_byPeerage = static_cast<std::uint8_t>(m_byPeerage + amount);
        return true;
    }
    m_byPeerage = kMost;
    System::DebugOutput("[[[ WARNING ]]] Peerage Overflow\n");
    return false;
}

bool Provider::LowerPeerage(std::uint8_t amount)
{
    if (m_byPeerage < amount) {
        m_byPeerage = 0;
        System::DebugOutput("[[[ WARNING ]]] Peerage Underflow\n");
        return false;
    }
    m_byPeerage = static_cast<std::uint8_t>(m_byPeerage - amount);
    return true;
}

bool Manager::AddAdvPoint(std::uint32_t amount)
{
    constexpr std::uint32_t kMost = std::numeric_limits<std::uint32_t>::max();
    // Written as a subtraction because m_dwAdvPoint + amount could wrap in 32 bits and pass the
    // test.
    if (m_dwAdvPoint < kMost - amount) {
        m_dwAdvPoint += amount;
        return true;
    }
    m_dwAdvPoint = kMost;
    System::DebugOutput("[[[ WARNING ]]] AdvPoint Overflow.\n");
    return false;
}

bool Manager::SubAdvPoint(std::uint32_t amount)
{
    if (m_dwAdvPoint < amount) {
        m_dwAdvPoint = 0;
        System::DebugOutput("[[[ WARNING ]]] AdvPoint Underflow.\n");
        return false;
    }
    m_dwAdvPoint -= amount;
    return true;
}

std::uint8_t Manager::Reachable() const
{
    const IPeerage::IRule* rules = IPeerage::IRule::ms_pInstance;
    const Framework::ICreature* owner = GetOwner();
    if (rules == nullptr || owner == nullptr || owner->GetCreatureKind() != Framework::CreatureKind::PC)
        return 0;
    const IClass::IManager* classes = owner->GetArticleOf<IClass::IManager>();
    const ILevel::IManager* levels = owner->GetArticleOf<ILevel::IManager>();
    // An owner without the article counts as class 0 or level 0; the rules are still asked.
    const std::uint8_t classNumber = classes != nullptr ? classes->GetValue()->GetClass() : 0;
    const std::uint16_t level = levels != nullptr ? levels->GetValue()->GetLevel() : 0;
    return rules->GetReachable(classNumber, level, m_dwAdvPoint);
}

bool Manager::CanPromote() const { return m_Value.GetPeerage() < Reachable(); }

std::uint8_t Manager::GetPromotion() const
{
    const std::uint8_t reachable = Reachable();
    const std::uint8_t peerage = m_Value.GetPeerage();
    // A reach of 5 with peerage 2 gives 3; a peerage at or past the reach gives 0, so the
    // difference cannot wrap.
    return reachable > peerage ? static_cast<std::uint8_t>(reachable - peerage) : 0;
}

} // namespace Framework::Article::Peerage
