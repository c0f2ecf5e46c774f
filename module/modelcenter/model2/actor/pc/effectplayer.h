#pragma once
// The effect player of a PC-like actor: skill effects, effects by their id in the effect table,
// and the removal of a cancelled skill's effects; and the parts of a skill's row that the actors
// play.

#include <cstdint>

#include "module/modelcenter/model2/actor/pc/body.h"

namespace Framework::Article {
class ISkill;
}

namespace Framework::ModelCenter::Model2::Actor::PC {

// The model effect keys of skill effects: kSkillEffectBase + the effect number.
constexpr std::uint32_t kSkillEffectBase = 0x00640000;

// One part of a skill that plays on its actor: the two effect numbers and their value, the motion
// value and the time (ms).
struct SkillPart {
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    std::uint32_t c = 0;
    std::uint32_t motion = 0;
    std::uint32_t time = 0;
};

// The skill's parts by its number, through the skill game handler. False when the handler or the
// skill is missing.
bool FindCastPart(std::uint16_t skill, bool second, SkillPart& part);
// The action entry of the skill for the action index; false when the skill is missing or the index
// lies beyond its entries.
bool FindActionPart(std::uint16_t skill, std::uint32_t index, SkillPart& part);

class EffectPlayer {
public:
    explicit EffectPlayer(Body& body) : m_Body(body) {}

    // Plays the model effect kSkillEffectBase + a on the actor with the values b, c and flag, when
    // a and b are both non-zero.
    void PlaySkillEffect(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t flag);
    // Plays the effect table's model of the id on the actor; an id the table does not hold writes
    // three debug lines.
    void PlayEffectById(std::uint32_t id);
    // Removes the skill's effects of the stage (1 casting: both cast parts' effects; 2 acting: the
    // action entry's); nothing for another stage or a skill that is not found.
    void CancelSkill(std::uint16_t skill, std::uint32_t stage, std::uint8_t actionIndex);

private:
    Body& m_Body;
};

} // namespace Framework::ModelCenter::Model2::Actor::PC
