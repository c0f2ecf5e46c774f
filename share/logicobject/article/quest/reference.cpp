/*
 * Files quest texts and quest rows under their keys, and hands a duplicate back to its pool so
 * that the entry filed first stays.
 */
#include "share/logicobject/article/quest/reference.h"

#include "module/system/runtime.h"
#include "module/system/util/util.h"

namespace Framework::Article::Quest {

void Text::Reference::Insert(const Index& key, IText* text)
{
    // A null text is ignored; File returns null when the text went in, so only a refused one goes
    // on.
    if (text == nullptr || m_Rows.File(key, text) == nullptr)
        return;
    ::System::DebugOutput(
        ::Util::Format("[ERROR] Duplicate Index in QuestText. Quest %d, TextIndex %d\n", key.wQuest, key.wText).c_str());
    Framework::Flyweight::GiveBack::GiveUp(text);
}

void Flyweight::Reference::Insert(IFlyweight* row)
{
    if (row == nullptr)
        return;
    const std::uint16_t quest = row->Get()->wQuest;
    if (m_Rows.File(quest, row) == nullptr)
        return;
    ::System::DebugOutput(::Util::Format("Quest Table 에 중복된 ID 존재 - index %d\n", quest).c_str());
    Framework::Flyweight::GiveBack::GiveUp(row);
}

} // namespace Framework::Article::Quest
