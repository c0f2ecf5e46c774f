/*
 * Loads the client's data tables in one fixed sequence, handing each file as a reader to the
 * loader or service that takes its content. Facade loaders are told by an index which table is
 * meant, while services take the reader alone. The lists for actions, quests and skills are each
 * loaded just before the files they name are walked. An absent loader or service leaves its table
 * unloaded but does not stop the sequence, which ends by compacting the tables.
 */
#include "module/modelcenter/modelcenter.h"

#include <memory>
#include <string>

#include "module/driverkernel/data/loader.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/itemshapetable/itemshapetable.h"
#include "module/modelcenter/reader/reader.h"
#include "module/modelcenter/server/iserverlist.h"
#include "module/system/util/util.h"
#include "platform/debug.h"
#include "share/logicobject/article/skill/iflyweight.h"
#include "share/logicobject/support/iconfig.h"
#include "share/logicobject/support/itable.h"
#include "share/logicobject/support/iversion.h"
#include "share/logicprocess/loader/arrange/ifacade.h"
#include "share/logicprocess/loader/article/ifacade.h"
#include "share/logicprocess/loader/creature/ifacade.h"
#include "share/logicprocess/loader/filelist/filelists.h"
#include "share/logicprocess/loader/filelist/ifacade.h"
#include "share/logicprocess/loader/support/ifacade.h"
#include "share/sequence/construct.h"

namespace Model::Center {

namespace {

using Framework::IStorage;
using Framework::Model::Center::ShareReader;

// Hands a reader over the shared data file to the load, between the file's trace lines.
template <typename Load>
void LoadShared(const std::string& name, Load load)
{
    // Written before the reader is made, so a load that never returns leaves this line in the
    // trace without its OK line.
    Util::FormatDebug("%s Loading...\n", name.c_str());
    // The reader ends with this call, so a loader has to take what it needs before it returns.
    ShareReader reader(name);
    load(&reader);
    // Says only that the load returned. The line also appears when the facade or service was
    // absent.
    Util::FormatDebug("%s Loading OK\n", name.c_str());
}

// The shared data file to the loader of the facade's index; nothing without the facade.
template <typename Facade>
void LoadInto(const std::string& name, typename Facade::Index index)
{
    // The index is captured by value, and the facade is looked up when the load runs, inside the
    // pair of trace lines.
    LoadShared(name, [index](IStorage::IReader* reader) {
        if (Facade::ms_pInstance != nullptr)
            Facade::ms_pInstance->Load(index, reader);
    });
}

// The shared data file to the service's Load; nothing without the service.
template <typename Service>
void LoadService(const std::string& name)
{
    LoadShared(name, [](IStorage::IReader* reader) {
        if (Service::ms_pInstance != nullptr)
            Service::ms_pInstance->Load(reader);
    });
}

// A file named by a list: folder + name, when the name stays inside the folder.
template <typename Facade>
void LoadListed(const char* folder, const char* name, typename Facade::Index index)
{
    // The names come out of data files, so each is tested before it is joined to the folder. A
    // refused name costs only its own file; the caller's loop goes on with the next.
    if (!Framework::DriverKernel::Data::Loader::IsRelativeName(name)) {
        Util::FormatDebug("<< error >> %s%s lies outside the shared data folder\n", folder, name);
        return;
    }
    // Plain joining: the folder has to bring its own trailing separator, as "Action/" does.
    LoadInto<Facade>(std::string(folder) + name, index);
}

} // namespace

// Returns nothing and checks no single load, so it runs on to the end whatever one file brings.
// The order of the calls is the order of loading: a table whose loader looks into another one must
// stay below it.
void Provider::LoadCSV()
{
    using Article = Framework::Loader::Article::IFacade;
    using Creature = Framework::Loader::Creature::IFacade;
    using FileList = Framework::Loader::FileList::IFacade;
    using Support = Framework::Loader::Support::IFacade;
    using Arrange = Framework::Loader::Arrange::IFacade;

    LoadService<Framework::Support::IConfig>("formula.ini");

    LoadInto<FileList>("Action/list.csv", FileList::Index::Action);
    // Asked for after the list is loaded, since the entries walked here are the file names to
    // load. An empty list makes the loop run zero times.
    if (const auto* actions = Framework::Loader::FileList::Action::ms_pInstance) {
        for (std::uint32_t i = 0; i < actions->GetCount(); ++i)
            LoadListed<Article>("Action/", actions->GetEntry(i), Article::Index::Action);
    }

    LoadInto<Article>("Item\\item.csv", Article::Index::Item);
    Util::FormatDebug("ItemShape Loading...\n");
    // The shape table's Load takes no reader, so this step cannot go through the helpers and
    // writes its trace lines itself.
    if (IDriverKernel::ms_pInstance != nullptr && IDriverKernel::ms_pInstance->GetItemShapeTable() != nullptr)
        IDriverKernel::ms_pInstance->GetItemShapeTable()->Load();
    Util::FormatDebug("ItemShape Loading OK\n");

    LoadInto<Article>("Item\\itemoption.csv", Article::Index::ItemOption);
    LoadInto<Article>("Item\\itemset.csv", Article::Index::ItemSet);
    LoadInto<Article>("Item\\itemsocket.csv", Article::Index::ItemSocket);
    LoadInto<Article>("Item\\shopset.csv", Article::Index::ShopSet);
    LoadInto<Article>("PC\\exp.csv", Article::Index::Level);
    LoadInto<Article>("Quest\\questtable.csv", Article::Index::Quest);
    LoadInto<Article>("PC\\PCClass.csv", Article::Index::PCClass);
    LoadInto<Article>("Item\\Shop.csv", Article::Index::Shop);
    LoadInto<Article>("Skill\\statuseffect.csv", Article::Index::StatusEffect);
    LoadInto<Article>("Skill\\status.csv", Article::Index::Status);

    LoadInto<Creature>("Creature\\monster.csv", Creature::Index::Monster);
    LoadInto<Creature>("Creature\\Servant.csv", Creature::Index::Servant);
    LoadInto<Creature>("Creature\\npc.csv", Creature::Index::NPC);
    LoadInto<Creature>("Creature\\remote.csv", Creature::Index::Remote);

    LoadInto<FileList>("Quest\\QuestFileList.csv", FileList::Index::Quest);
    if (const auto* quests = Framework::Loader::FileList::Quest::ms_pInstance) {
        // A quest entry is a record that carries the file name in strName, whereas an action entry
        // is passed on as the name itself.
        for (std::uint32_t i = 0; i < quests->GetCount(); ++i)
            LoadListed<Article>("Quest\\", quests->GetEntry(i)->strName.c_str(), Article::Index::QuestText);
    }

    LoadInto<Arrange>("Arrange\\warp.csv", Arrange::Index::Warp);

    LoadInto<Support>("Arrange\\Location.csv", Support::Index::Location);
    LoadInto<Support>("PC/LevelCap.csv", Support::Index::LevelCap);
    LoadInto<Support>("Item/ItemUpgrade.csv", Support::Index::ItemUpgrade);
    LoadInto<Support>("maplist.csv", Support::Index::Map);
    LoadService<Framework::Support::IVersion>("version.ini");

    LoadInto<Support>("Arrange\\Teleport.csv", Support::Index::Teleport);

    LoadInto<FileList>("Skill\\SkillTable.csv", FileList::Index::Skill);
    using SkillFiles = Framework::Article::ISkill::IFlyweight::IContainer;
    // The container keeps the position of the walk itself. CurrentFile is asked only after
    // FirstFile or NextFile has answered true, and a loader called from this loop must not start a
    // walk of its own on the same container.
    if (SkillFiles* skills = SkillFiles::ms_pInstance) {
        for (bool more = skills->FirstFile(); more; more = skills->NextFile())
            LoadListed<Article>("Skill\\", skills->CurrentFile(), Article::Index::Skill);
    }

    // LoadTables picks the file names and calls back for a reader to each. The reader is handed
    // over as a unique_ptr because it has to outlive the callback; for the same reason only the
    // opening is traced here, not the end of the load.
    Framework::Sequence::SquenceConstruct::Provider::LoadTables(
        [](const std::string& name) -> std::unique_ptr<IStorage::IReader> {
            Util::FormatDebug("%s Loading...\n", name.c_str());
            return std::make_unique<ShareReader>(name);
        });

    Util::FormatDebug("Server.Config Loading...\n");
    {
        // Written out instead of using LoadService because it needs another reader type and looks
        // at the reader's size after the load.
        Framework::Model::Center::BinReader reader("Server.Config");
        if (Framework::Model::Server::IGroup::ms_pInstance != nullptr)
            Framework::Model::Server::IGroup::ms_pInstance->Load(&reader);
        // Tested whether or not the group service exists. The message does not end the loading:
        // the login and channel lists still follow.
        if (reader.GetSize() == 0) {
            // Without the list the server window offers no group: the player is told why.
            const std::string text = Framework::DriverKernel::Data::Loader::ExecutableFolder() +
                                     "Server.Config is missing or empty: no server can be chosen.";
            Platform::MessageBox(text.c_str(), "Talmire", Platform::BoxKind::Information);
        }
    }
    Util::FormatDebug("Server.Config Loading OK\n");
    LoadService<Framework::Model::Server::ILogin>("Loginlist.csv");
    LoadService<Framework::Model::Server::IChannel>("channellist.csv");

    // Stays behind all the loads above, so that none of them adds to a table after it has been
    // compacted.
    if (Framework::Support::ITable::IBuilder::ms_pInstance != nullptr)
        Framework::Support::ITable::IBuilder::ms_pInstance->Compact();
}

} // namespace Model::Center
