#pragma once
// The object events that controls raise for their ancestors and their window's handler.

#include <cstdint>
#include <string>
#include <utility>

#include "module/ui/control.h"

namespace Framework::UI::Control::Event {

// The event kinds, GetKind's values.
enum Kind : std::int32_t {
    kClick = 0,
    kSkill = 1,
};

// A click on a clickable control: its type id, its composite's name and the position relative to
// the composite's top-left corner.
class Click final : public IControl::IEvent {
public:
    Click(std::int32_t type, std::string name, std::int32_t x, std::int32_t y)
        : m_nType(type), m_strName(std::move(name)), m_nX(x), m_nY(y)
    {
    }

    std::int32_t GetKind() const override { return kClick; }
    std::int32_t GetType() const { return m_nType; }
    const std::string& GetName() const { return m_strName; }
    void GetPosition(std::int32_t& x, std::int32_t& y) const
    {
        x = m_nX;
        y = m_nY;
    }

private:
    std::int32_t m_nType;
    std::string m_strName;
    std::int32_t m_nX;
    std::int32_t m_nY;
};

// A skill tree node's button: the skill id and the action (0 its level-up button, 1 its button).
class Skill final : public IControl::IEvent {
public:
    Skill(std::uint16_t skillId, std::int32_t action) : m_dwSkillId(skillId), m_nAction(action) {}

    std::int32_t GetKind() const override { return kSkill; }
    void Get(std::uint32_t& skillId, std::int32_t& action) const
    {
        skillId = m_dwSkillId;
        action = m_nAction;
    }

private:
    std::uint32_t m_dwSkillId; // 16 bits used
    std::int32_t m_nAction;
};

} // namespace Framework::UI::Control::Event
