// The model center's logic roots and its loading of every table file: the files are opened in
// their fixed order, each fills its container, and listed names stay inside their folder.

#include <gmock/gmock.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sheet_grid.h"
#include "item_sheets.h"
#include "module/driverkernel/data/buffer.h"
#include "module/driverkernel/data/loader.h"
#include "module/driverkernel/data/wholefile.h"
#include "module/modelcenter/modelcenter.h"
#include "module/modelcenter/reader/reader.h"
#include "module/modelcenter/server/serverlist.h"
#include "platform_fixture.h"
#include "program_loop.h"
#include "share/logicobject/arrange/warp/iflyweight.h"
#include "share/logicobject/article/action/iflyweight.h"
#include "share/logicobject/article/class/iflyweight.h"
#include "share/logicobject/article/item/iflyweight.h"
#include "share/logicobject/article/item/option/iflyweight.h"
#include "share/logicobject/article/item/set/iflyweight.h"
#include "share/logicobject/article/item/shop/iflyweight.h"
#include "share/logicobject/article/item/shop/set/iflyweight.h"
#include "share/logicobject/article/item/socket/iflyweight.h"
#include "share/logicobject/article/level/iflyweight.h"
#include "share/logicobject/article/peerage/iflyweight.h"
#include "share/logicobject/article/quest/iflyweight.h"
#include "share/logicobject/article/quest/itext.h"
#include "share/logicobject/article/skill/iflyweight.h"
#include "share/logicobject/article/status/effect/iflyweight.h"
#include "share/logicobject/article/status/iflyweight.h"
#include "share/logicobject/creature/monster/iflyweight.h"
#include "share/logicobject/creature/npc/iflyweight.h"
#include "share/logicobject/creature/remote/iflyweight.h"
#include "share/logicobject/creature/servant/iflyweight.h"
#include "share/logicobject/iarticle.h"
#include "share/logicobject/support/direction/iflyweight.h"
#include "share/logicobject/support/iconfig.h"
#include "share/logicobject/support/itemupgrade/iflyweight.h"
#include "share/logicobject/support/iversion.h"
#include "share/logicobject/support/levelcap/iflyweight.h"
#include "share/logicobject/support/location/iflyweight.h"
#include "share/logicobject/support/map/list/iflyweight.h"
#include "share/logicobject/support/startpoint/iflyweight.h"
#include "share/logicobject/support/teleport/iflyweight.h"
#include "share/logicprocess/parser/iparser.h"
#include "share/logicprocess/loader/creature/ifacade.h"
#include "share/logicprocess/loader/filelist/filelists.h"
#include "share/sequence/construct.h"
#include "skill_sheet_writer.h"

namespace {

using Framework::DriverKernel::IData;
using Framework::DriverKernel::DataTypeId;
using testing::ElementsAreArray;

// The data loader over files held in memory by the names the program asks for; it records every
// name asked for, in order.
class MemoryFiles final : public Framework::DriverKernel::Data::ILoader {
public:
    // LoadCSV takes no loader argument, so the program reaches this object through its
    // registration. The registration lasts exactly as long as the object, so a MemoryFiles has to
    // exist before a model center loads.
    MemoryFiles() { Register(this); }
    ~MemoryFiles() override { Unregister(); }

    // A name is recorded before it is looked up, so missing files show up in asked as well. A
    // missing name gives nullptr, while a file stored as "" still gives a data object of zero
    // bytes; the tests tell these two cases apart. The requested type is ignored and the result is
    // a Binary.
    std::unique_ptr<IData> Load(const std::string& name, DataTypeId) override
    {
        asked.push_back(name);
        const auto found = files.find(name);
        if (found == files.end())
            return nullptr;
        auto data = std::make_unique<Framework::DriverKernel::Data::Binary>();
        // The length comes from the string, not from a terminator, so an empty text or one with
        // zero bytes inside keeps its true size.
        Framework::DriverKernel::Data::Buffer buffer(found->second.data(),
                                                     static_cast<std::uint32_t>(found->second.size()));
        data->Load(buffer);
        return data;
    }
    // Load is the one call that yields data here. Save refuses, EnablePack changes nothing and
    // Request returns no object, so code that came to depend on them would see a failure rather
    // than stored files.
    bool Save(const std::string&, const IData&) override { return false; }
    void EnablePack() override {}
    std::unique_ptr<Framework::DriverKernel::Data::Loader::IRequest> Request(const std::string&, DataTypeId) override
    {
        return nullptr;
    }
    // EnablePack does not touch the flag, so it changes only when a test sets pack itself.
    bool IsPackEnabled() const override { return pack; }

    // A file of the shared data folder.
    void Share(const std::string& name, const std::string& text) { files["share\\" + name] = text; }

    // Keys are compared character by character, including case and the kind of slash:
    // "share\Action/list.csv" and "share\Action\list.csv" would be two different files. A name
    // must be stored just as the program spells it.
    std::map<std::string, std::string> files;
    // Grows by one entry per Load call and is never cleared, so a test that loads twice sees both
    // runs in it.
    std::vector<std::string> asked;
    bool pack = false;
};

std::string Rows(const std::vector<std::vector<std::string>>& rows) { return SheetWriter().Rows(rows).Text(); }

// A minimal complete share folder: one row or more in every table the client loads; the action
// list also names a file outside its folder.
void WriteShareFolder(MemoryFiles& files)
{
    files.Share("formula.ini", Rows({{"fItemRatio", "0.75"}}));
    // The second row climbs out of the folder. It has to produce an error line and must not reach
    // Load, while wolf.csv from the row before it is still read.
    files.Share("Action/list.csv", Rows({{"wolf.csv"}, {"../../secret.csv"}}));
    // Fifteen cells, matching the two title rows of fifteen that stand between the head of the
    // action file and its first entry.
    std::vector<std::string> entry = {"1", "MOVE", "0", "text", "1.5", "2", "3", "260", "8", "9.5", "1", "0", "12", "-13", "14"};
    // The creature word and the index together form the key: the load test finds this file as {1,
    // 4464}, so MONSTER has to read as 1.
    files.Share("Action/wolf.csv", Rows({{"Creature", "MONSTER"}, {"Index", "4464"}, {"Name", "wolf"},
                                         std::vector<std::string>(15, "Title"), std::vector<std::string>(15, "Title"),
                                         entry}));
    files.Share("Item\\item.csv", ItemSheets::ItemText());
    files.Share("Item\\itemoption.csv", ItemSheets::OptionText());
    files.Share("Item\\itemset.csv", ItemSheets::SetText());
    files.Share("Item\\itemsocket.csv", ItemSheets::SocketText());
    files.Share("Item\\shopset.csv", ItemSheets::ShopSetText());
    files.Share("PC\\exp.csv", Rows({{"Level", "Exp"}, {"10", "1500"}}));
    files.Share("Quest\\questtable.csv", Rows({{"Index", "Group", "A", "B", "C"}, {"7", "1", "2", "3", "70000"}}));
    // This table is laid out on its side: the field names stand in the first column and the class
    // in the second, so a further class would be a further column.
    files.Share("PC\\PCClass.csv", Rows({{"class", "1"}, {"size", "3"}, {"name_eng", "Swordsman"}}));
    files.Share("Item\\Shop.csv", ItemSheets::ShopText());
    files.Share("Skill\\statuseffect.csv", Rows({{"Code", "A", "B", "C", "D", "E", "F", "G", "H", "I"},
                                                 {"5", "1", "2", "3", "4", "5", "6", "7", "8", "9"}}));
    files.Share("Skill\\status.csv",
                Rows({{"Code", "Name", "Icon", "Count", "Option0", "Value0", "Option1", "Value1", "Option2", "Value2", "Show"},
                      {"7", "Might", "12", "1", "STAT_STR_ADD", "5", "NONE", "0", "NONE", "0", "2"}}));
    files.Share("Creature\\monster.csv", CreatureSheets::Vertical(CreatureSheets::kMonsterRows, {1}).Text());
    files.Share("Creature\\Servant.csv", CreatureSheets::Vertical(CreatureSheets::kServantRows, {2}).Text());
    // Another sideways table, ten rows by two columns. The NPC sits in column 1, and the 11 in its
    // row 0 is the id the load test looks up.
    files.Share("Creature\\npc.csv", SheetGrid(10, 2).Set(0, 1, 11).Set(1, 1, "Smith").Set(5, 1, 0).Text());
    files.Share("Creature\\remote.csv", Rows({{"Index", "A", "B", "C", "Name", "E", "F", "G", "H", "Charge", "Byte"},
                                              {"1", "5", "0", "0", "Arrow", "0", "0", "0", "0", "3", "9"}}));
    // The first row leads to q15999.csv, which is read right after this list. The second carries a
    // drive prefix and is refused, so it adds an error line but no entry in asked.
    files.Share("Quest\\QuestFileList.csv", Rows({{"Number", "File"}, {"15999", "q15999.csv"}, {"1", "C:q1.csv"}}));
    // The quest number in the first row and the 1 that opens the last row make up the key {15999,
    // 1} under which the text is found.
    files.Share("Quest\\q15999.csv", Rows({{"QuestIndex", "15999"}, {"Title"}, {"Title"}, {"1", "11", "0", "5", "0", "6", "0"}}));
    files.Share("Arrange\\warp.csv", Rows({{"Index"}, {"12", "4", "30", "40", "-7"}}));
    files.Share("Arrange\\Location.csv", Rows({{"Index"}, {"4", "Harbour Gate", "2", "100", "200", "9"}}));
    files.Share("PC/LevelCap.csv", Rows({{"Index", "Low", "High", "Value", "F1", "F2", "R", "G", "B"},
                                         {"1", "-5", "5", "7", "1", "0", "255", "128", "0"}}));
    // The class is written as a word but looked up as a number: the load test finds this row with
    // Find(1025, 3), so SWORD has to be turned into 1025.
    files.Share("Item/ItemUpgrade.csv", Rows({{"Class", "Value", "Material", "A", "B", "C"},
                                              {"SWORD", "3", "700", "-5", "1", "257"}}));
    // All 33 cells start as "0" so that the row has its full width, and the first is then set to
    // the map id 7.
    std::vector<std::string> map(33, "0");
    map[0] = "7";
    files.Share("maplist.csv", Rows({std::vector<std::string>(33, "Title"), map}));
    files.Share("version.ini", Rows({{"Version", "1.2.3"}}));
    files.Share("Arrange\\Teleport.csv", Rows({{"Index"}, {"4", "11", "0", "x"}}));
    // Three rows of seven empty cells. File names are set in the third row alone, so the two rows
    // above and the other cells name no file. Of the two names, whirl.csv is read and the absolute
    // path is refused.
    std::vector<std::vector<std::string>> skillList(3, std::vector<std::string>(7));
    skillList[2][3] = "whirl.csv";
    skillList[2][6] = "/etc/passwd";
    files.Share("Skill\\SkillTable.csv", Rows(skillList));
    files.Share("Skill\\whirl.csv", SkillSheets::CastSkill().Text());
    // The server list lives beside the program, not in the shared folder, so it is stored under
    // its full name without the "share\" prefix that Share would add.
    files.files[Framework::DriverKernel::Data::Loader::ExecutableFolder() + "Server.Config"] =
        Rows({{"Id", "Name", "ListGroup"}, {"3", "Aster", ""}});
    // The login and channel rows repeat the server's id 3 as their list group. The lookups
    // PickServer(3) and Find({3, 2}) depend on that match, so the three tables have to be changed
    // together.
    files.Share("Loginlist.csv", Rows({{"ListGroup", "Id", "Address", "Port"}, {"3", "1", "10.0.0.1", "5000"}}));
    files.Share("channellist.csv", Rows({{"ListGroup", "Channel", "Address", "Port", "Name"},
                                         {"3", "2", "10.0.0.3", "6000", "One"}}));
}

// Fixture for tests in which the three server lists exist before the model center does. The center
// then fills these objects, and a test can query them directly instead of going through the
// instance pointers.
class ModelCenterLoadTest : public PlatformTest {
protected:
    // Lines of the diagnostic output that end in the text.
    std::vector<std::string> LinesEndingIn(const std::string& tail) const
    {
        // The size check has to come first: for a line shorter than the tail the subtraction would
        // wrap round to a huge position and compare would throw. Matches keep the order in which
        // they were printed.
        std::vector<std::string> lines;
        for (const std::string& line : diagnostics)
            if (line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
                lines.push_back(line);
        return lines;
    }

    // Declared ahead of the server lists, so it is registered before they are built and outlives
    // them.
    MemoryFiles files;
    Framework::Model::Server::Group::Provider groups;
    Framework::Model::Server::Login::Provider logins;
    Framework::Model::Server::Channel::Provider channels;
};

TEST_F(ModelCenterLoadTest, TheRootsAreMadeOnceAndAreGoneAfterTeardown)
{
    // Held by pointer so that the test can destroy the center midway and look at the instance
    // pointers afterwards.
    auto center = std::make_unique<Model::Center::Provider>();
    center->ConstructLogicObject();
    Framework::IArticle::IFactory* factory = Framework::IArticle::IFactory::ms_pInstance;
    ASSERT_NE(factory, nullptr);
    center->ConstructLogicObject();
    EXPECT_EQ(Framework::IArticle::IFactory::ms_pInstance, factory) << "a second call creates nothing";
    EXPECT_EQ(traps, std::vector<std::string>{}) << "no singleton was made twice";
    // The process roots are made after the object roots, the order kept wherever these tests call
    // the two steps separately.
    center->ConstructLogicProcess();
    Framework::IParser* parser = Framework::IParser::ms_pInstance;
    ASSERT_NE(parser, nullptr);
    center->ConstructLogicProcess();
    EXPECT_EQ(Framework::IParser::ms_pInstance, parser);

    // Destroying the center has to clear the pointers of both groups of roots. A pointer left
    // behind would dangle and would also disturb the next test that builds a center.
    center.reset();
    EXPECT_EQ(Framework::IArticle::IFactory::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::Article::Item::IFlyweight::IContainer::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::IParser::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::Loader::Creature::IFacade::ms_pInstance, nullptr);
    EXPECT_EQ(traps, std::vector<std::string>{});
}

TEST_F(ModelCenterLoadTest, AMinimalShareFolderLoadsInOrderAndFillsEveryLoadedTable)
{
    WriteShareFolder(files);
    Model::Center::Provider center;
    center.ConstructLogicObject();
    center.ConstructLogicProcess();
    center.LoadCSV();

    const std::string bin = Framework::DriverKernel::Data::Loader::ExecutableFolder();
    // The 32 names in exact order. A file named by a list follows directly after that list:
    // wolf.csv after Action/list.csv, q15999.csv after QuestFileList.csv, whirl.csv after
    // SkillTable.csv. The mix of slashes is part of each name.
    const std::vector<std::string> order = {
        "share\\formula.ini",           "share\\Action/list.csv",       "share\\Action/wolf.csv",
        "share\\Item\\item.csv",        "share\\Item\\itemoption.csv",  "share\\Item\\itemset.csv",
        "share\\Item\\itemsocket.csv",  "share\\Item\\shopset.csv",     "share\\PC\\exp.csv",
        "share\\Quest\\questtable.csv", "share\\PC\\PCClass.csv",       "share\\Item\\Shop.csv",
        "share\\Skill\\statuseffect.csv", "share\\Skill\\status.csv",   "share\\Creature\\monster.csv",
        "share\\Creature\\Servant.csv", "share\\Creature\\npc.csv",     "share\\Creature\\remote.csv",
        "share\\Quest\\QuestFileList.csv", "share\\Quest\\q15999.csv",  "share\\Arrange\\warp.csv",
        "share\\Arrange\\Location.csv", "share\\PC/LevelCap.csv",       "share\\Item/ItemUpgrade.csv",
        "share\\maplist.csv",           "share\\version.ini",           "share\\Arrange\\Teleport.csv",
        "share\\Skill\\SkillTable.csv", "share\\Skill\\whirl.csv",      bin + "Server.Config",
        "share\\Loginlist.csv",         "share\\channellist.csv"};
    // Compares length as well as order, so a refused name that was still asked for, or a table
    // read twice, fails here.
    EXPECT_THAT(files.asked, ElementsAreArray(order));

    // The trace lines around the action files, and the item shapes right after the item table.
    const std::vector<std::string> loading = LinesEndingIn(" Loading...\n");
    // Taken as a second list so that the counts can be compared below: as many loads must report
    // their end as reported their start.
    const std::vector<std::string> loaded = LinesEndingIn(" Loading OK\n");
    // Guards the fixed indexes up to 4 that follow.
    ASSERT_GE(loading.size(), 5u);
    EXPECT_EQ(loading[1], "Action/list.csv Loading...\n");
    EXPECT_EQ(loading[2], "Action/wolf.csv Loading...\n");
    EXPECT_EQ(loading[3], "Item\\item.csv Loading...\n");
    // The item shapes have a trace line of their own but no entry in the file order above, since
    // this step asks the loader for no file.
    EXPECT_EQ(loading[4], "ItemShape Loading...\n");
    EXPECT_EQ(loading.size(), loaded.size());
    // One line for each of the three ways out of the folder: climbing with "..", a drive prefix
    // and an absolute path. They appear in load order, and the folder is joined in front of the
    // name as the table wrote it.
    EXPECT_EQ(LinesEndingIn("lies outside the shared data folder\n"),
              (std::vector<std::string>{"<< error >> Action/../../secret.csv lies outside the shared data folder\n",
                                        "<< error >> Quest\\C:q1.csv lies outside the shared data folder\n",
                                        "<< error >> Skill\\/etc/passwd lies outside the shared data folder\n"}));

    namespace Article = Framework::Article;
    namespace Support = Framework::Support;
    // From here each lookup uses a key written by WriteShareFolder or its sheet helpers. The
    // containers are used without a null check because ConstructLogicObject has to have made them.
    EXPECT_FLOAT_EQ(Support::Constants().fItemRatio, 0.75f);
    EXPECT_NE(Article::Action::IFlyweight::IContainer::ms_pInstance->Find({1, 4464}), nullptr);
    EXPECT_NE(Article::Item::IFlyweight::IContainer::ms_pInstance->Find(Items::kSword), nullptr);
    EXPECT_NE(Article::Item::Option::IFlyweight::IContainer::ms_pInstance->Find(11), nullptr);
    EXPECT_NE(Article::Item::Set::IFlyweight::IContainer::ms_pInstance->Find(1), nullptr);
    EXPECT_NE(Article::Item::Socket::IFlyweight::IContainer::ms_pInstance->Find(Items::kStone), nullptr);
    EXPECT_NE(Article::Item::Shop::Set::IFlyweight::IContainer::ms_pInstance->Find(1), nullptr);
    EXPECT_NE(Article::Item::Shop::IFlyweight::IContainer::ms_pInstance->Find(1), nullptr);
    EXPECT_NE(Article::Level::IFlyweight::IContainer::ms_pInstance->Find(10), nullptr);
    EXPECT_NE(Article::Quest::IFlyweight::IReference::ms_pInstance->Find(7), nullptr);
    EXPECT_NE(Article::Class::IFlyweight::IContainer::ms_pInstance->Find(1), nullptr);
    EXPECT_NE(Article::Status::Effect::IFlyweight::IContainer::ms_pInstance->Find(5), nullptr);
    EXPECT_NE(Article::Status::IFlyweight::IContainer::ms_pInstance->Find(7), nullptr);
    EXPECT_NE(Framework::Creature::Monster::IFlyweight::IContainer::ms_pInstance->Find(1), nullptr);
    EXPECT_NE(Framework::Creature::Servant::IFlyweight::IContainer::ms_pInstance->Find(2), nullptr);
    EXPECT_NE(Framework::Creature::NPC::IFlyweight::IContainer::ms_pInstance->Find(11), nullptr);
    EXPECT_NE(Framework::Creature::Remote::IFlyweight::IContainer::ms_pInstance->Find(1), nullptr);
    EXPECT_NE(Article::Quest::IText::IReference::ms_pInstance->Find({15999, 1}), nullptr);
    EXPECT_NE(Framework::Arrange::Warp::IFlyweight::IContainer::ms_pInstance->Find(12), nullptr);
    EXPECT_NE(Support::Location::IFlyweight::IContainer::ms_pInstance->Find(4), nullptr);
    EXPECT_NE(Support::LevelCap::IFlyweight::IContainer::ms_pInstance->Find(1), nullptr);
    EXPECT_NE(Support::ItemUpgrade::IFlyweight::IContainer::ms_pInstance->Find(1025, 3), nullptr);
    EXPECT_NE(Support::Map::List::IFlyweight::IContainer::ms_pInstance->Find(7), nullptr);
    // Zeroed first, so the text has a defined content even if Get were to write nothing, and the
    // comparison then fails plainly.
    Support::IVersion::Text version{};
    Support::IVersion::ms_pInstance->Get(version);
    EXPECT_STREQ(version.data(), "1.2.3");
    EXPECT_NE(Support::Teleport::IFlyweight::IContainer::ms_pInstance->Find(4), nullptr);
    EXPECT_NE(Article::ISkill::IFlyweight::IContainer::ms_pInstance->Find(7), nullptr);
    EXPECT_NE(groups.Find(3), nullptr);
    // The login list holds a single row for group 3, so the outcome does not depend on how a
    // server is picked among several.
    EXPECT_NE(logins.PickServer(3), nullptr);
    EXPECT_NE(channels.Find({3, 2}), nullptr);

    // The tables the client never loads stay empty.
    EXPECT_EQ(Support::StartPoint::IFlyweight::IContainer::ms_pInstance->Find(1), nullptr);
    // The lookup goes through the instance pointer, so these containers have to exist even though
    // no file fills them.
    EXPECT_EQ(Support::Direction::IFlyweight::IContainer::ms_pInstance->Find(1), nullptr);
    EXPECT_EQ(Article::Peerage::IFlyweight::IContainer::ms_pInstance->Find(5), nullptr);
}

// Fixture without server lists of its own, so that the model center has to make them and, on
// teardown, remove them again.
class ModelCenterStartTest : public PlatformTest {
protected:
    MemoryFiles files;
    NoTables tables; // the driver-kernel tables are not the subject here
};

TEST_F(ModelCenterStartTest, BuildingTheModelCenterMakesTheServerListsAndRootsAndLoadsTheTables)
{
    WriteShareFolder(files);
    auto center = std::make_unique<Model::Center::Provider>(&tables);
    // One call does what the other tests do in steps: it makes the server lists and both groups of
    // roots, then loads the tables.
    center->Construct();
    ASSERT_NE(Framework::Model::Server::IGroup::ms_pInstance, nullptr);
    EXPECT_NE(Framework::Model::Server::IGroup::ms_pInstance->Find(3), nullptr);
    EXPECT_NE(Framework::Model::Server::IChannel::ms_pInstance->Find({3, 2}), nullptr);
    EXPECT_NE(Framework::Article::Item::IFlyweight::IContainer::ms_pInstance->Find(Items::kSword), nullptr);
    // The same 32 names as in the full order checked above; a table added to the load changes both
    // places.
    EXPECT_EQ(files.asked.size(), 32u);

    // Here the server lists belong to the center, so their pointers must be cleared along with the
    // roots.
    center.reset();
    EXPECT_EQ(Framework::Model::Server::IGroup::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::Model::Server::ILogin::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::Model::Server::IChannel::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::Article::Item::IFlyweight::IContainer::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::IParser::ms_pInstance, nullptr);
}

TEST_F(ModelCenterLoadTest, ServerListsThatExistAreKeptAndLoaded)
{
    WriteShareFolder(files);
    {
        // The inner scope ends the center's life before the last check, which is about what its
        // destructor leaves alone.
        Model::Center::Provider center;
        center.Construct();
        // The address is compared, since a second list made by the center could hold the same
        // group 3 and pass a lookup.
        EXPECT_EQ(Framework::Model::Server::IGroup::ms_pInstance, &groups);
        EXPECT_NE(groups.Find(3), nullptr);
    }
    EXPECT_EQ(Framework::Model::Server::IGroup::ms_pInstance, &groups) << "the model center did not make it";
}

TEST_F(ModelCenterLoadTest, AMissingOrEmptyServerListIsToldInABox)
{
    WriteShareFolder(files);
    const std::string serverList = Framework::DriverKernel::Data::Loader::ExecutableFolder() + "Server.Config";
    // The cast gives both elements the type const char*; a bare nullptr next to "" would leave the
    // list without a common type and would not compile.
    for (const char* contents : {static_cast<const char*>(nullptr), ""}) {
        SCOPED_TRACE(contents == nullptr ? "missing" : "empty");
        // Erasing the entry makes Load return nullptr, while storing "" makes it return data of
        // size zero. Both have to end in the same box.
        if (contents == nullptr)
            files.files.erase(serverList);
        else
            files.files[serverList] = contents;
        // The fixture lives through both passes, so the box from the first would otherwise be
        // counted in the second. The center is built afresh in each pass.
        boxes.clear();
        Model::Center::Provider center;
        center.ConstructLogicObject();
        center.ConstructLogicProcess();
        center.LoadCSV();
        // Stops the test before boxes[0] is read from an empty list, and also shows that no other
        // table raised a box.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_THAT(boxes[0], testing::HasSubstr(serverList + " is missing or empty"));
        EXPECT_EQ(groups.Find(3), nullptr);
    }
}

TEST_F(ModelCenterLoadTest, ReadersSeekWithinTheFileAndAMissingFileReadsEmpty)
{
    files.Share("seek.bin", "abcd");
    Framework::Model::Center::ShareReader reader("seek.bin");
    char byte = 0;
    // The first argument is the origin and the second the offset. Origin 2 counts from the end of
    // the four bytes: 4 - 1 = 3.
    EXPECT_EQ(reader.Seek(2, -1), 3);
    // Four bytes are asked for but one is left, so one is copied. The single char is a large
    // enough target only because the position is 3; from an earlier position this call would write
    // past it.
    EXPECT_EQ(reader.Read(4, &byte), 1u);
    EXPECT_EQ(byte, 'd');
    EXPECT_EQ(reader.Read(1, &byte), 0u) << "at the end";
    // Positions 0 to 3 can be reached by a seek. Reading may leave the position at 4, but seeking
    // there fails.
    EXPECT_EQ(reader.Seek(0, 4), -1) << "the size itself lies outside";
    // Origin 1 counts from the current position, which the read left at 4 and the failed seek did
    // not move: 4 + 0 is outside again.
    EXPECT_EQ(reader.Seek(1, 0), -1) << "the position stays at the end";
    EXPECT_EQ(reader.Seek(0, 1), 1);
    // From position 1 the target would be 1 - 2 = -1, before the start, so this -1 reports failure
    // and is not a position.
    EXPECT_EQ(reader.Seek(1, -2), -1);
    // The offset 3 is dropped along with the unknown origin, so the result is 0 and not 3.
    EXPECT_EQ(reader.Seek(9, 3), 0) << "an unknown origin is the start";
    // Moves off the start, so that the read after the failed seek can tell a kept position ('b')
    // from one reset to 0 ('a').
    EXPECT_EQ(reader.Seek(0, 1), 1);
    EXPECT_EQ(reader.Seek(0, 4), -1);
    EXPECT_EQ(reader.Read(1, &byte), 1u);
    EXPECT_EQ(byte, 'b') << "a failed seek keeps the position";

    // Load returns nullptr for this name, and the reader has to treat that as a file of size zero.
    Framework::Model::Center::ShareReader missing("none.csv");
    EXPECT_EQ(missing.GetSize(), 0u);
    EXPECT_EQ(missing.Read(4, &byte), 0u);
    EXPECT_EQ(files.asked.back(), "share\\none.csv");
}

TEST_F(ModelCenterLoadTest, TablesLeftOutLoadEmptyAndTheNextLoadsAndTheAIFilesComeBeforeTheServerLists)
{
    WriteShareFolder(files);
    // Each of the three is followed in the load order by a table that stays, so the checks at the
    // end can show that a gap does not stop the loading.
    for (const char* name : {"Item\\itemoption.csv", "Creature\\monster.csv", "Quest\\QuestFileList.csv"})
        files.files.erase(std::string("share\\") + name);
    // The header row and a row without an id name no pattern file.
    files.Share("AI\\PatternInfo.csv", Rows({{"Id", "File"}, {"", "unnamed.csv"}, {"3", "p3.csv"}}));
    // Present but empty, unlike AI\Info.csv and AI\AISetting.csv, which are not stored at all. All
    // three names still have to be asked for.
    files.Share("AI\\p3.csv", "");
    // The pack is on and holds a server list of its own: the one beside the program is read.
    files.pack = true;
    // A decoy with group 9 in the shared folder. Finding 3 and not 9 below proves which of the two
    // lists was read.
    files.Share("Server.Config", Rows({{"Id", "Name", "ListGroup"}, {"9", "Packed", ""}}));
    // The AI files are asked for when this object exists; the minimal load above has none and its
    // order holds no AI names. It has to be there before LoadCSV runs.
    Framework::Sequence::SquenceConstruct::Provider ai;
    Model::Center::Provider center;
    center.ConstructLogicObject();
    center.ConstructLogicProcess();
    center.LoadCSV();

    const std::string bin = Framework::DriverKernel::Data::Loader::ExecutableFolder();
    const std::vector<std::string> tail = {"share\\Skill\\SkillTable.csv", "share\\Skill\\whirl.csv",
                                           "share\\AI\\PatternInfo.csv",   "share\\AI\\p3.csv",
                                           "share\\AI\\Info.csv",          "share\\AI\\AISetting.csv",
                                           bin + "Server.Config",            "share\\Loginlist.csv",
                                           "share\\channellist.csv"};
    // Keeps the iterator arithmetic on the next line from reaching before the start of the list.
    ASSERT_GE(files.asked.size(), tail.size());
    EXPECT_THAT(std::vector<std::string>(files.asked.end() - static_cast<std::ptrdiff_t>(tail.size()), files.asked.end()),
                ElementsAreArray(tail));
    // The 32 names of the full load, less q15999.csv, whose list is gone, plus the four AI files:
    // 32 - 1 + 4 = 35.
    EXPECT_EQ(files.asked.size(), 35u) << "every name is asked for, the missing ones too";
    EXPECT_NE(groups.Find(3), nullptr);
    EXPECT_EQ(groups.Find(9), nullptr);

    namespace Article = Framework::Article;
    EXPECT_EQ(Article::Item::Option::IFlyweight::IContainer::ms_pInstance->Find(11), nullptr);
    EXPECT_NE(Article::Item::Set::IFlyweight::IContainer::ms_pInstance->Find(1), nullptr) << "the next file loads";
    EXPECT_EQ(Framework::Creature::Monster::IFlyweight::IContainer::ms_pInstance->Find(1), nullptr);
    EXPECT_NE(Framework::Creature::Servant::IFlyweight::IContainer::ms_pInstance->Find(2), nullptr);
    // The file q15999.csv is still stored, but with its list missing nothing names it, so its text
    // is not loaded.
    EXPECT_EQ(Article::Quest::IText::IReference::ms_pInstance->Find({15999, 1}), nullptr);
    EXPECT_NE(Framework::Arrange::Warp::IFlyweight::IContainer::ms_pInstance->Find(12), nullptr);
}

} // namespace
