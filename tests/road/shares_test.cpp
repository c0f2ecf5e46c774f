// The sample data set's share tables, loaded the way the program loads them at start-up: from the
// share folder of a data installation through the model center's LoadCSV, with every loader and
// the AI readers in place. No loader reports, each table holds the rows the set writes, and every
// name a row refers to (items, sets, places, maps, texts, files, patterns) is in the set.

#include <gmock/gmock.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data_installation.h"
#include "framework/section/section.h"
#include "module/dollstage/message/dollcategory.h"
#include "module/modelcenter/modelcenter.h"
#include "module/system/util/util.h"
#include "platform_fixture.h"
#include "recording_kernel.h"
#include "sample_set.h"
#include "sampledata.h"
#include "share/logicobject/arrange/warp/iflyweight.h"
#include "share/logicobject/article/class/iflyweight.h"
#include "share/logicobject/article/istate.h"
#include "share/logicobject/article/level/iflyweight.h"
#include "share/logicobject/article/action/iflyweight.h"
#include "share/logicobject/article/item/iflyweight.h"
#include "share/logicobject/article/item/option/iflyweight.h"
#include "share/logicobject/article/item/set/iflyweight.h"
#include "share/logicobject/article/item/shop/iflyweight.h"
#include "share/logicobject/article/item/shop/set/iflyweight.h"
#include "share/logicobject/article/item/socket/iflyweight.h"
#include "share/logicobject/article/quest/iflyweight.h"
#include "share/logicobject/article/quest/itext.h"
#include "share/logicobject/article/skill/iflyweight.h"
#include "share/logicobject/article/status/effect/iflyweight.h"
#include "share/logicobject/article/status/iflyweight.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicobject/creature/monster/iflyweight.h"
#include "share/logicobject/creature/remote/iflyweight.h"
#include "share/logicobject/creature/servant/iflyweight.h"
#include "share/logicobject/support/itemupgrade/iflyweight.h"
#include "share/logicobject/support/levelcap/iflyweight.h"
#include "share/logicobject/support/location/iflyweight.h"
#include "share/logicobject/support/map/list/iflyweight.h"
#include "share/logicobject/support/teleport/iflyweight.h"
#include "share/packet/actionrecord.h"
#include "share/sequence/actor/flyweight/container.h"
#include "share/sequence/actor/pattern/provider.h"
#include "share/sequence/aisetting/provider.h"
#include "share/sequence/construct.h"
#include "tools/demo/features/combat.h"
#include "tools/demo/servers.h"

namespace {

namespace Article = Framework::Article;
namespace Support = Framework::Support;

// The pointer is read from the row type's container at each call and nothing is cached, so a call
// gives whatever instance stands at that moment. SetUp therefore has to build the tables before a
// test body asks for one. Quests, quest texts, characters and the AI containers are reached by
// their own instance pointers instead, as they don't hang on a row's IContainer.
template <typename Row>
auto* Table()
{
    return Row::IContainer::ms_pInstance;
}

// Whether the text file holds the code in the category.
bool HasText(const std::string& file, std::uint16_t category, std::uint16_t code)
{
    // The line end belongs to the search: without it category 6 would also be found at "<cate>
    // 60".
    const std::size_t at = file.find("<cate> " + std::to_string(category) + "\n");
    if (at == std::string::npos)
        return false;
    // The search starts at the category's opening, so it finds the first closing tag after it and
    // not that of an earlier category. Without a closing tag, end is npos and substr cuts the huge
    // count down to the rest of the file.
    const std::size_t end = file.find("</cate>", at);
    // Cutting the block out first keeps a code of a later category from counting. The line end
    // again makes the number exact: code 1 is written "code 1\n", which "code 14\n" doesn't
    // contain.
    return file.substr(at, end - at).find("code " + std::to_string(code) + "\n") != std::string::npos;
}

// Members are built in the order they are declared and destroyed in reverse, so the kernel and the
// AI provider exist before the center and outlive it. The loading itself waits for SetUp, which
// runs anew for every test, so no test sees tables changed by another.
class SampleSharesTest : public PlatformTest, protected SampleSet {
protected:
    // The order matters: the base set-up, then the folder and the module path, then the files, and
    // only then the center, whose LoadCSV reads what was written.
    void SetUp() override
    {
        PlatformTest::SetUp();
        data = std::make_unique<DataInstallation>(std::filesystem::temp_directory_path().string());
        // Root() is joined to the rest without a separator, so it has to end in one.
        backend->SetModulePath(data->Root() + "bin/talmire"); // files are read inside the installation only
        // Only the share files go to disk. Cutting five characters drops "Data/", so
        // "Data/share/x" is written as "share/x" below the installation's root. The strings,
        // meshes and animations stay in memory, where the tests look them up with File and Has.
        for (const auto& [name, bytes] : files)
            if (name.starts_with("Data/share/"))
                data->Write(name.substr(5), bytes);
        // Both construct calls come before the load.
        center.ConstructLogicObject();
        center.ConstructLogicProcess();
        center.LoadCSV();
    }
    void TearDown() override
    {
        // The installation goes before the base class tears down the platform. The center, the AI
        // provider and the kernel live on until the fixture object itself is destroyed, which is
        // after TearDown.
        data.reset();
        PlatformTest::TearDown();
    }

    // A name the set doesn't hold makes at() throw, which fails the test instead of handing back
    // an empty text. Tests that want a plain failure ask Has first.
    const std::string& File(const std::string& name) const { return files.at(name); }

    RecordingKernel kernel;
    std::unique_ptr<DataInstallation> data;
    Framework::Sequence::SquenceConstruct::Provider ai;
    Model::Center::Provider center;
};

TEST_F(SampleSharesTest, EveryTableLoadsWithoutAReportAndHoldsItsRows)
{
    // The loaders ran in SetUp, so their reports are already collected when the body begins.
    EXPECT_THAT(debugOutput, testing::IsEmpty());
    EXPECT_THAT(traps, testing::IsEmpty());

    for (std::uint16_t option : {11, 12, 21})
        EXPECT_NE(Table<Article::Item::Option::IFlyweight>()->Find(option), nullptr) << option;
    EXPECT_NE(Table<Article::Item::Set::IFlyweight>()->Find(1), nullptr);
    // The socket table is keyed by the stone's item index, the same number the next test looks up
    // in the item table.
    EXPECT_NE(Table<Article::Item::Socket::IFlyweight>()->Find(SampleData::kItemStone), nullptr);
    EXPECT_NE(Table<Article::Item::Shop::Set::IFlyweight>()->Find(1), nullptr);
    EXPECT_NE(Table<Article::Item::Shop::IFlyweight>()->Find(1), nullptr);
    EXPECT_NE(Article::Quest::IFlyweight::IReference::ms_pInstance->Find(1), nullptr);
    EXPECT_NE(Table<Article::Status::IFlyweight>()->Find(1), nullptr);
    EXPECT_NE(Table<Article::Status::Effect::IFlyweight>()->Find(1), nullptr);
    EXPECT_NE(Table<Framework::Creature::Servant::IFlyweight>()->Find(SampleData::kServantIndex), nullptr);
    EXPECT_NE(Table<Framework::Creature::Remote::IFlyweight>()->Find(1), nullptr);
    for (std::uint16_t warp : {1, 2})
        EXPECT_NE(Table<Framework::Arrange::Warp::IFlyweight>()->Find(warp), nullptr) << warp;
    for (std::uint16_t band : {1, 2, 3})
        EXPECT_NE(Table<Support::LevelCap::IFlyweight>()->Find(band), nullptr) << band;
    EXPECT_NE(Table<Support::Teleport::IFlyweight>()->Find(1), nullptr);
    const auto sword = static_cast<std::uint32_t>(Article::Item::STOCK::E_CODE::SWORD);
    // An upgrade row is found by two values, the item code and the step, so steps 0 and 1 are
    // separate rows of the sword.
    for (std::uint16_t step : {0, 1})
        EXPECT_NE(Table<Support::ItemUpgrade::IFlyweight>()->Find(sword, step), nullptr) << step;

    // Two skills of every class, each with its levels (after the empty level 0), the first tab and a
    // class of its own.
    using SkillRow = Article::ISkill::IFlyweight;
    int skills = 0;
    // Next takes no argument, so the container itself keeps the place of the walk. One walk has to
    // end before another starts: a second First inside this loop would move the same place.
    for (const SkillRow* row = Table<SkillRow>()->First(); row != nullptr; row = Table<SkillRow>()->Next()) {
        const SkillRow::Stock& stock = *row->Get();
        EXPECT_EQ(stock.vLevels.GetCount(), SampleData::kSkillLevels + 1u) << stock.strName.c_str();
        EXPECT_EQ(stock.byIconTab, 1) << stock.strName.c_str();
        ++skills;
    }
    EXPECT_EQ(skills, 2 * SampleData::kClasses);
    for (std::uint8_t classId = 0; classId < SampleData::kClasses; ++classId) {
        int ofClass = 0;
        // Each class walks the whole table again from First. The mask is tested by bit and not by
        // equality, so a skill that carried the bits of two classes would count for both: if a
        // skill of class 0 also had the bit of class 1, class 1 would come to 3 and fail.
        for (const SkillRow* row = Table<SkillRow>()->First(); row != nullptr; row = Table<SkillRow>()->Next())
            ofClass += (row->Get()->dwClassMask & SkillRow::ClassBit(classId)) != 0 ? 1 : 0;
        EXPECT_EQ(ofClass, 2) << int{classId};
    }

    // The AI: the patterns' rules parse to known moods and actions, the ranges and the settings.
    namespace Sequence = Framework::Sequence;
    auto* patterns = Sequence::Actor::Pattern::Flyweight::Container::ms_pInstance;
    // A rule is found by a pair, the present mood and the event, and tells the next mood and the
    // action. Here a resting monster that is attacked becomes annoyed and strikes back in melee.
    const Sequence::Actor::IPattern::Task* hog = patterns->Find(SampleData::kMonsterPattern)->Find({Sequence::REST, Sequence::UNDER_ATTACK});
    ASSERT_NE(hog, nullptr);
    EXPECT_EQ(hog->nextMood, Sequence::ANNOYED);
    EXPECT_EQ(hog->action, Sequence::ACTION_MELEE_ATTACK);
    EXPECT_NE(patterns->Find(SampleData::kServantPattern)->Find({Sequence::REST, Sequence::MASTER_UNDER_ATTACK}), nullptr);
    EXPECT_NE(patterns->Find(1000)->Find({Sequence::REST, Sequence::UNDER_ATTACK}), nullptr) << "the call pattern";
    auto* infos = Sequence::Actor::Flyweight::Container::ms_pInstance;
    for (std::uint16_t creature : {SampleData::kMonsterIndex, SampleData::kServantIndex}) {
        const Sequence::Actor::IFlyweight* info = infos->Find(creature);
        ASSERT_NE(info, nullptr);
        EXPECT_GT(info->Get()->PersuitRange, 0) << creature;
    }
    // Two lookups that aren't null could still give one shared entry; comparing the pointers shows
    // that the creatures have an entry each.
    EXPECT_NE(infos->Find(SampleData::kServantIndex), infos->Find(SampleData::kMonsterIndex));
    EXPECT_EQ(Sequence::AISetting::Provider::ms_pInstance->Setting3, 3000);
}

// Each check takes a number or name out of one loaded row and looks it up in the table or file it
// points to. Where later lines index or dereference a result, an ASSERT stands before them and
// ends the test first.
TEST_F(SampleSharesTest, EveryNameARowRefersToIsInTheSet)
{
    auto* items = Table<Article::Item::IFlyweight>();
    // The shop's tab names a shop set; the shop set and the item set name items of the item table.
    const Article::Item::Shop::Stock& shop = *Table<Article::Item::Shop::IFlyweight>()->Find(1)->Get();
    // The loop below reads stTab[0] only, so exactly one tab is required and no tab goes
    // unchecked.
    ASSERT_EQ(shop.stTab.GetCount(), 1u);
    for (std::uint32_t k = 0; k < shop.stTab[0].stToken.GetCount(); ++k) {
        const auto* shopSet = Table<Article::Item::Shop::Set::IFlyweight>()->Find(shop.stTab[0].stToken[k].wSet);
        ASSERT_NE(shopSet, nullptr);
        // An empty shop set would pass the inner loop without a single check, so it has to hold at
        // least one item.
        ASSERT_GT(shopSet->Get()->wTokenCount, 0);
        for (std::uint32_t i = 0; i < shopSet->Get()->wTokenCount; ++i)
            EXPECT_NE(items->Find(shopSet->Get()->stToken[i].wIndex), nullptr);
    }
    // The walk above shows that what is listed exists, not that a certain item is on sale. This
    // asks the shop for one item by name.
    EXPECT_TRUE(Table<Article::Item::Shop::IFlyweight>()->Find(1)->IsInShop(SampleData::kItemPotion));
    const Article::Item::Set::Stock& set = *Table<Article::Item::Set::IFlyweight>()->Find(1)->Get();
    for (std::uint32_t i = 0; i < set.wTokenCount; ++i)
        EXPECT_NE(items->Find(set.stToken[i].wIndex), nullptr);
    EXPECT_NE(items->Find(SampleData::kItemStone), nullptr) << "the socket stone";
    const auto sword = static_cast<std::uint32_t>(Article::Item::STOCK::E_CODE::SWORD);
    EXPECT_NE(items->Find(Table<Support::ItemUpgrade::IFlyweight>()->Find(sword, 0)->Get()->wMaterial), nullptr);

    // The places lie on maps of the map list; warps and the teleport name places.
    auto* places = Table<Support::Location::IFlyweight>();
    std::vector<std::uint16_t> maps;
    // The walk ends at the first index without a place, so places have to be numbered from 1
    // without a gap: with 1, 2 and 4 it would stop at 3 and never look at 4.
    for (std::uint16_t index = 1; const auto* place = places->Find(index); ++index) {
        EXPECT_NE(Table<Support::Map::List::IFlyweight>()->Find(place->Get()->wMap), nullptr) << index;
        maps.push_back(place->Get()->wMap);
    }
    // This also proves that the walk found something, since an empty list can't hold the two maps.
    // Further maps are allowed.
    EXPECT_THAT(maps, testing::IsSupersetOf({SampleData::kStartMap, SampleData::kStageMap}));
    for (std::uint16_t warp : {1, 2})
        EXPECT_NE(places->Find(Table<Framework::Arrange::Warp::IFlyweight>()->Find(warp)->Get()->wLocation), nullptr);
    const Support::Teleport::Stock& teleport = *Table<Support::Teleport::IFlyweight>()->Find(1)->Get();
    const std::string& teleportTexts = File("Data/string/teleport.txt");
    // The teleport's own index serves as the category in the text file; its title and its unit's
    // text are codes within that category.
    EXPECT_TRUE(HasText(teleportTexts, teleport.wIndex, teleport.wTitle));
    ASSERT_EQ(teleport.stUnit.GetCount(), 1u);
    EXPECT_NE(places->Find(teleport.stUnit[0].wLocation), nullptr);
    EXPECT_TRUE(HasText(teleportTexts, teleport.wIndex, teleport.stUnit[0].wText));

    // The quest's texts and their links, and their messages in the quest texts: the offer with
    // its two answers, the report with its one, and the lines the server sends.
    auto* texts = Article::Quest::IText::IReference::ms_pInstance;
    struct Linked {
        std::uint16_t message;
        std::vector<std::uint16_t> links;
    };
    // Each entry gives a message and the links it must have, in order: for the offer, link 0 is
    // the acceptance and link 1 the refusal. The last two must have no links at all.
    for (const Linked& linked : {Linked{SampleData::kQuestOffer, {SampleData::kQuestAccept, SampleData::kQuestDecline}},
                                 Linked{SampleData::kQuestReport, {SampleData::kQuestReward}}, Linked{SampleData::kQuestWaiting, {}},
                                 Linked{SampleData::kQuestCountLine, {}}}) {
        SCOPED_TRACE(linked.message);
        const Article::Quest::IText* ask = texts->Find({SampleData::kQuestIndex, linked.message});
        ASSERT_NE(ask, nullptr);
        // Equal counts keep linked.links[i] within range in the loop below.
        ASSERT_EQ(ask->GetLinkCount(), linked.links.size());
        // The list takes the message itself and then each of its answers, so the offer checks
        // three texts, the report two and the two single lines one each, seven in all.
        std::vector<const Article::Quest::IText*> said = {ask};
        for (std::uint8_t i = 0; i < ask->GetLinkCount(); ++i) {
            EXPECT_EQ(ask->GetLink(i), linked.links[i]);
            said.push_back(texts->Find({SampleData::kQuestIndex, ask->GetLink(i)}));
            // A missing answer ends the test here, so the loop over said never meets a null
            // pointer.
            ASSERT_NE(said.back(), nullptr);
        }
        for (const Article::Quest::IText* text : said)
            EXPECT_TRUE(HasText(File("Data/string/quest.txt"), SampleData::kQuestIndex, text->GetMessage()));
    }
    // The quest window's tree: the quest is a step of its title, whose name lies in the title's
    // own texts; the step names its line, its journal and what the finished list tells of it.
    auto* quests = Article::Quest::IFlyweight::IReference::ms_pInstance;
    // The title and its step are rows of one quest table and differ only by index, so both have to
    // be there before they are compared.
    ASSERT_NE(quests->Find(SampleData::kQuestGroup), nullptr);
    ASSERT_NE(quests->Find(SampleData::kQuestIndex), nullptr);
    const Article::Quest::Stock& title = *quests->Find(SampleData::kQuestGroup)->Get();
    const Article::Quest::Stock& step = *quests->Find(SampleData::kQuestIndex)->Get();
    EXPECT_EQ(title.wGroup, SampleData::kQuestGroup) << "a title is its own group";
    EXPECT_EQ(step.wGroup, SampleData::kQuestGroup);
    // The title's name is sought in the category of the group, while the step's texts below are
    // sought in the category of the quest itself.
    EXPECT_TRUE(HasText(File("Data/string/quest.txt"), SampleData::kQuestGroup, title.wValue[0]));
    // The two entries of wValue are widened so that the braced list has one element type together
    // with dwValue. HasText takes 16 bits, so the code is narrowed again for the search.
    for (const std::uint32_t code : {std::uint32_t{step.wValue[0]}, std::uint32_t{step.wValue[1]}, step.dwValue}) {
        EXPECT_NE(code, 0u);
        EXPECT_TRUE(HasText(File("Data/string/quest.txt"), SampleData::kQuestIndex, static_cast<std::uint16_t>(code))) << code;
    }

    // The servant's body and doll, and the patterns of the monster and the servant.
    const auto* servant = Table<Framework::Creature::Servant::IFlyweight>()->Find(SampleData::kServantIndex)->Get();
    // Made into a std::string, the name is compared by its characters and not by its address.
    EXPECT_EQ(std::string(servant->szText22.c_str()), SampleData::kServantModel);
    const std::string description = "Data/Property/" + SampleData::SetName(SampleData::kServantModel);
    ASSERT_TRUE(Has(description));
    const std::vector<std::string> body = SampleText::Words(File(description));
    // The words are read by position below, so a description with a word too few must end the test
    // here.
    ASSERT_EQ(body.size(), 3u) << "body, mesh and texture pack";
    EXPECT_TRUE(Has("Data/Mesh/" + body[1]));
    EXPECT_TRUE(Has("Data/TexturePack/" + body[2]));
    // The action table's key is a pair of doll category and index. The servant's doll lies under
    // the servant category; the classes' rows in the next test lie under category 0.
    EXPECT_NE(Table<Article::Action::IFlyweight>()->Find({static_cast<std::int32_t>(DollCategory::SERVANT), SampleData::kServantIndex}),
              nullptr);
    const auto* monster = Table<Framework::Creature::Monster::IFlyweight>()->Find(SampleData::kMonsterIndex)->Get();
    namespace Sequence = Framework::Sequence;
    auto* patterns = Sequence::Actor::Pattern::Flyweight::Container::ms_pInstance;
    // The same pointer from both lookups shows that the number in the creature's row leads to the
    // intended pattern.
    EXPECT_EQ(patterns->Find(monster->wPattern), patterns->Find(SampleData::kMonsterPattern));
    EXPECT_EQ(patterns->Find(servant->wPattern), patterns->Find(SampleData::kServantPattern));
    // If both patterns were missing and their lookups gave null, the two comparisons above would
    // still hold, but this one would fail.
    EXPECT_NE(patterns->Find(SampleData::kMonsterPattern), patterns->Find(SampleData::kServantPattern));

    // The skill window's tab names of every class.
    const std::string& tabs = File("Data/string/skilltabs.txt");
    for (std::uint16_t code = 1; code <= 14; ++code)
        EXPECT_TRUE(HasText(tabs, 60, code)) << code;
    // The text table lists the new text files.
    for (const char* line : {"QUEST,string/quest.txt", "TELEPORT,string/teleport.txt", "NORMAL,string/skilltabs.txt"})
        EXPECT_THAT(File("Data/string/list.txt"), testing::HasSubstr(line));
}

TEST_F(SampleSharesTest, TheCharacterScreensStandAndSpecialStandPlayTheirAnimations)
{
    // The stage plays {0, STAND, 2} and {0, STAND, 3} on every class's action row.
    const auto stand = static_cast<std::int32_t>(Packet::ActionType::STAND);
    for (std::uint16_t classId = 0; classId < SampleData::kClasses; ++classId) {
        const Article::Action::IFlyweight* row = Table<Article::Action::IFlyweight>()->Find({0, classId});
        ASSERT_NE(row, nullptr);
        for (const auto& [sub, file] : {std::pair{2u, SampleData::kStandAnimation}, std::pair{3u, SampleData::kSpecialAnimation}}) {
            // Within the class's row an animation is found by three values: 0, the stand action
            // and the sub number, 2 for the plain stand and 3 for the special one.
            const Article::Action::IFlyweight::Action* entry = row->Find({0, stand, sub});
            ASSERT_NE(entry, nullptr) << sub;
            EXPECT_STREQ(entry->strName.c_str(), file);
            // The row holds the bare file name; the set keeps the file under Data/Anim/.
            EXPECT_TRUE(Has(std::string("Data/Anim/") + file));
        }
    }
}

// Client and demo server are run side by side on the same class and level. The server's record
// goes into a client character, the client works out its state, and the server's own figures are
// then compared with that state.
TEST_F(SampleSharesTest, EveryClassAsTheDemoServerMakesItOpensWithSensibleState)
{
    // Every class at the first and the last level of the set's level table: its record from the
    // demo server, its state from the set's class and level tables a second after the opening, and
    // its maxima and recovery as the demo server reckons them.
    Framework::Section::Provider sections;
    auto* characters = Framework::Creature::IPC::IFactory::ms_pInstance;
    ASSERT_NE(characters, nullptr);
    for (std::uint8_t classId = 0; classId < SampleData::kClasses; ++classId) {
        for (std::uint16_t level : {1, 9}) {
            // The trace names the class and level in every failure below, which would otherwise
            // look alike for all turns of the loops.
            SCOPED_TRACE(std::string(SampleData::kClassNames[classId]) + " at level " + std::to_string(level));
            ASSERT_NE(Table<Article::Class::IFlyweight>()->Find(classId), nullptr);
            ASSERT_NE(Table<Article::Level::IFlyweight>()->Find(level), nullptr);
            std::vector<std::uint8_t> info = Demo::InfoPart(classId, level, SampleData::kStartMap);
            ASSERT_FALSE(info.empty());
            Framework::Creature::IPC* pc = characters->Create(1, nullptr);
            ASSERT_NE(pc, nullptr);
            // The block is handed only the size and the address of the bytes. The vector keeps
            // them, so info has to live until LoadInfoStream has read them.
            const Framework::SectionBlock block{static_cast<std::uint32_t>(info.size()), info.data()};
            ASSERT_TRUE(pc->LoadInfoStream(&block));
            const Framework::Creature::InfoRecord& record = pc->GetInfo()->stRecord;
            // The state is asked for only after the record is loaded, since it is worked out from
            // the character's class, level and points.
            const Article::IState* state = pc->GetArticleOf<Article::IState::IManager>()->GetState(1000);
            ASSERT_NE(state, nullptr);
            const Article::StateRecord& s = *state->GetRecord();
            EXPECT_GT(record.HP, 0u) << "a living character";
            EXPECT_EQ(s.fHP, s.fMaxHP) << "a character starts whole";
            // The record holds whole points and the state holds floats. Whole numbers up to 2^24
            // are exact in a float, so plain equality can be asked for here and for the maxima
            // below.
            EXPECT_EQ(static_cast<float>(record.HP), s.fMaxHP);
            EXPECT_GT(record.MP, 0u);
            EXPECT_EQ(s.fMP, s.fMaxMP);
            EXPECT_EQ(static_cast<float>(record.MP), s.fMaxMP);
            EXPECT_GT(s.fMaxShield, 0.0f);
            // The demo server reckons the same maxima and recovery as the client.
            const SampleData::ClassPoints server = SampleData::ClassPointsAt(classId, level, s.wCON, s.wSPR);
            // The server's reckoning is fed the client's own CON and SPR, so a difference here
            // lies in the formula or the class and level figures, not in the stats.
            EXPECT_EQ(s.fMaxHP, static_cast<float>(server.maxHp));
            EXPECT_EQ(s.fMaxMP, static_cast<float>(server.maxMp));
            // The rates can be fractions, so they are compared with the few rounding steps
            // EXPECT_FLOAT_EQ allows.
            EXPECT_FLOAT_EQ(s.fHPRate, server.hpPerSecond);
            EXPECT_FLOAT_EQ(s.fMPRate, server.mpPerSecond);
            // And its blows deal what the client shows.
            Demo::World world;
            // Class, level and strength are carried over from the client's character; the rest of
            // the world keeps its starting values. The blow is compared with the attack range
            // alone.
            world.player.classId = classId;
            world.player.level = level;
            world.player.stats[0] = s.wSTR;
            const Article::StateRecord::Range blow = Demo::BlowRange(world);
            EXPECT_EQ(blow.nMin, s.stDamage.stAttack.nMin);
            EXPECT_EQ(blow.nMax, s.stDamage.stAttack.nMax);
            for (const std::uint16_t stat : {s.wSTR, s.wDEX, s.wCON, s.wSPR})
                EXPECT_GT(stat, 0);
            for (const Article::StateRecord::Range& pair : {s.stDamage.stAttack, s.stDamage.stRange, s.stDamage.stMagic, s.stDefense}) {
                // With a minimum above zero and a maximum no smaller, both ends of each range are
                // positive.
                EXPECT_GT(pair.nMin, 0);
                EXPECT_GE(pair.nMax, pair.nMin);
            }
            EXPECT_GT(s.wAttackRating, 0);
            EXPECT_GT(s.stSpeeds.fMoveSpeed, 0.0f);
            // The references record and s were taken from this character, so nothing may read them
            // from here on. Release gets the same first argument as Create, and the next turn
            // starts with a character of its own.
            pc->Reset();
            characters->Release(1, pc);
        }
    }
}

} // namespace
