/*
 * Gives the item and player operations short, null-tolerant access to the local player, the item
 * table and the text table. The player readers start from Character and step through the article
 * managers, falling back to 0 at the first missing link. Nothing is cached, so each call reflects
 * the present player and tables.
 */
#include "module/gamehandler/operation/player.h"

#include "module/driverkernel/table/stringrep.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/iclass.h"
#include "share/logicobject/article/ilevel.h"
#include "share/logicobject/article/istate.h"

namespace Framework::GameHandler::Operation::Player {

Framework::Creature::IPC* Character()
{
    return Framework::ModelCenter::Model2::LocalPC();
}

// A result of 0 also stands for no player or no level value, so callers cannot tell these apart.
std::uint16_t Level()
{
    const Framework::Creature::IPC* pc = Character();
    const auto* level = pc != nullptr ? pc->GetArticleOf<Framework::Article::ILevel::IManager>() : nullptr;
    return level != nullptr && level->GetValue() != nullptr ? level->GetValue()->GetLevel() : 0;
}

std::uint8_t Class()
{
    const Framework::Creature::IPC* pc = Character();
    const auto* klass = pc != nullptr ? pc->GetArticleOf<Framework::Article::IClass::IManager>() : nullptr;
    return klass != nullptr && klass->GetValue() != nullptr ? klass->GetValue()->GetClass() : 0;
}

Stats CurrentStats()
{
    Framework::Creature::IPC* pc = Character();
    auto* states = pc != nullptr ? pc->GetArticleOf<Framework::Article::IState::IManager>() : nullptr;
    Framework::Article::IState* state = states != nullptr ? states->GetState(Clock::ServerTime()) : nullptr;
    const Framework::Article::StateRecord* record = state != nullptr ? state->GetRecord() : nullptr;
    if (record == nullptr)
        return {};
    // Filled by position, so the order here must follow the order of the members of Stats.
    return {record->wSTR, record->wDEX, record->wSPR};
}

// The result points into the table's own row and is not a copy, so it must not be kept beyond the
// life of that row.
const Framework::Article::Item::STOCK* ItemRow(std::uint16_t index)
{
    auto* table = Framework::Article::Item::IFlyweight::IContainer::ms_pInstance;
    const Framework::Article::Item::IFlyweight* row = table != nullptr ? table->Find(index) : nullptr;
    return row != nullptr ? &row->Get()->stStock : nullptr;
}

std::string Text(std::int32_t type, std::uint16_t category, std::uint16_t code)
{
    return Framework::DriverKernel::Table::FindText(type, category, code);
}

std::string Text(std::int32_t type, std::uint16_t category, std::uint16_t code,
                 const std::vector<std::pair<std::string, std::string>>& pairs)
{
    auto* texts = Framework::DriverKernel::Table::IStringRep::ms_pInstance;
    if (texts == nullptr)
        return {};
    // Category and code are packed into one key, category in the upper 16 bits: category 2 with
    // code 20 gives 0x00020014. The cast comes before the shift so that it is done in unsigned
    // 32-bit arithmetic.
    return texts->GetTextWithReplacements(type, (static_cast<std::uint32_t>(category) << 16) | code, pairs);
}

} // namespace Framework::GameHandler::Operation::Player
