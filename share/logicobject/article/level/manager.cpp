/*
 * Moves a creature's level up and down and turns experience into levels. The article holds the
 * experience, the value holds the level and its table row, and the row says how much experience
 * passes the level. Upward moves stop at the game constants' highest level, and Lower stops at 1.
 */
#include "share/logicobject/article/level/manager.h"

#include <optional>

#include "framework/common/check.h"
#include "share/logicobject/mediator/imediator.h"
#include "share/logicobject/support/iconfig.h"

namespace Framework::Article::Level {

namespace {

// The game constants' highest level; none, with a report, without the game constants.
std::optional<std::uint16_t> MaxLevel()
{
    const Framework::Support::IConfig* config = Framework::Support::IConfig::ms_pInstance;
    if (config == nullptr) {
        REPORT_CHECK();
        return std::nullopt;
    }
    return config->Get()->wMaxLevel;
}

} // namespace

std::uint16_t Provider::RaiseLevel(std::uint16_t amount)
{
    const std::uint16_t gained = Raise(amount);
    Changed();
    return gained;
}

std::uint16_t Provider::LowerLevel(std::uint16_t amount)
{
    const std::uint16_t lost = Lower(amount);
    Changed();
    return lost;
}

void Provider::Changed() const
{
    // The value has no creature of its own, so it asks its article for the owner at each call.
    Framework::Mediator::Tell(m_pArticle->GetOwner(), &Framework::IMediator::OnLevelChanged);
}

std::uint16_t Provider::Raise(std::uint16_t amount)
{
    const std::optional<std::uint16_t> most = MaxLevel();
    // Refuses a raise whose sum would reach 0xFFFF, and any raise at or above the highest level.
    if (!most || amount == 0 || m_wLevel >= 0xFFFF - amount || m_wLevel >= *most)
        return 0;
    const std::uint16_t before = m_wLevel;
    const std::uint32_t raised = static_cast<std::uint32_t>(m_wLevel) + amount;
    // With a highest level of 100, raising 98 by 5 gives 100 and returns 2.
    m_wLevel = raised < *most ? static_cast<std::uint16_t>(raised) : *most;
    return static_cast<std::uint16_t>(m_wLevel - before);
}

std::uint16_t Provider::Lower(std::uint16_t amount)
{
    const std::uint16_t before = m_wLevel;
    // Adding 1 in 32 bits keeps the comparison from wrapping. Level 3 lowered by 5 becomes 1, and
    // 2 is returned.
    m_wLevel = m_wLevel < static_cast<std::uint32_t>(amount) + 1 ? 1 : static_cast<std::uint16_t>(m_wLevel - amount);
    return static_cast<std::uint16_t>(before - m_wLevel);
}

void Manager::RefreshRow()
{
    IFlyweight::IContainer* levels = IFlyweight::IContainer::ms_pInstance;
    m_Value.SetRow(levels != nullptr ? levels->Find(m_Value.GetLevel()) : nullptr);
}

void Manager::SetExp(std::uint32_t exp)
{
    m_dwExp = exp;
    RefreshRow();
}

std::uint16_t Manager::AddExp(std::uint32_t exp)
{
    m_dwExp += exp;
    if (m_Value.GetRow() == nullptr)
        RefreshRow();
    const std::optional<std::uint16_t> most = MaxLevel();
    const std::uint16_t before = m_Value.GetLevel();
    // Each pass pays for one level and keeps the rest: 250 experience against rows of 100 and then
    // 120 gains two levels and leaves 30, if the next row asks for more.
    while (most && m_Value.GetLevel() < *most) {
        const IFlyweight* row = m_Value.GetRow();
        if (row == nullptr) {
            REPORT_CHECK();
            break;
        }
        const std::uint32_t toPass = row->Get()->dwExp;
        if (m_dwExp < toPass)
            break;
        m_Value.SetLevel(static_cast<std::uint16_t>(m_Value.GetLevel() + 1));
        m_dwExp -= toPass;
        // The next pass must compare with the new level's row, not the one just paid for.
        RefreshRow();
    }
    return static_cast<std::uint16_t>(m_Value.GetLevel() - before);
}

std::uint32_t Manager::SubExp(std::uint32_t exp)
{
    // Stops at 0 instead of wrapping, and leaves the level as it is.
    m_dwExp = m_dwExp >= exp ? m_dwExp - exp : 0;
    return m_dwExp;
}

} // namespace Framework::Article::Level
