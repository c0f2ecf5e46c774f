#include "share/logicobject/article/quest/reference.h"

#include "module/system/runtime.h"
#include "module/system/util/util.h"

namespace Framework::Article::Quest {

void Text::Reference::Insert(const Index& key, IText* text)
{
    if (text == nullptr || m_Rows.File(key, text) == nullptr)
        return;
    ::System::DebugOutput(
        ::Util::Format("[ERROR] Duplicate Index in QuestText. Quest %d, TextIndex %d\n", key.wQuest, key.wText).c_str());
    delete text;
}

void Flyweight::Reference::Insert(const Stock& stock)
{
    if (m_Rows.Insert(stock.wQuest, stock) != nullptr)
        ::System::DebugOutput(::Util::Format("Quest Table 에 중복된 ID 존재 - index %d\n", stock.wQuest).c_str());
}

} // namespace Framework::Article::Quest
