/*
 * Fills the quest, skill and action slots with new loaders owned by the facade, then registers it
 * for use.
 */
#include "share/logicprocess/loader/filelist/facade.h"

#include "share/logicprocess/loader/filelist/filelists.h"

namespace Framework::Loader::FileList::Facade {

Provider::Provider()
{
    m_Loaders.Set(Index::Quest, new Quest);
    m_Loaders.Set(Index::Skill, new Skill);
    m_Loaders.Set(Index::Action, new Action);
    Register(this);
}

} // namespace Framework::Loader::FileList::Facade
