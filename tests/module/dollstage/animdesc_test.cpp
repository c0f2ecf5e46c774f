// The animation descriptions: entries found by animation key in the category's row of the action
// table (a style without an entry taking the bare-handed one), one description per category, and
// the linked-body factory's lookup.

#include <gtest/gtest.h>

#include <string>

#include "action_rows.h"
#include "module/dollstage/doll/linked/animdesc.h"
#include "module/dollstage/doll/linked/factory.h"
#include "share/logicobject/article/action/flyweight/container.h"

namespace AnimDescTesting {

namespace Action = Framework::Article::Action;
using Framework::DollStage::Doll::Linked::IAnimDesc;
using Framework::DollStage::Doll::Linked::AnimDesc::Factory;

// The action table with the row "warrior" of player class 3: its stand and walk entries, and a
// variant-200 attack.
class AnimDescTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The row answers to the category {PC, 3} in the tests below. Each entry is a key of
        // style, kind and value, then a file and two numbers. release() passes the row on as a raw
        // pointer, so the fixture itself never deletes it.
        table.Insert(TestFiles::ActionRowOf(0, 3, "warrior",
                                            {{{0, 1, 0}, "warrior_stand.ani", 4, 5},
                                             {{0, 2, 0}, "warrior_walk.ani", 6, -1},
                                             {{200, 6, 1}, "warrior_attack.ani", 0, 0}})
                         .release());
    }

    // Declared before the factory, so it is constructed first and destroyed last. The factory is
    // never handed the table, yet its descriptions find their rows in it.
    Action::Flyweight::Container table;
    Factory factory;
};

TEST_F(AnimDescTest, ADescriptionFindsItsEntriesWithTheFirstKeyWordAsAByte)
{
    IAnimDesc* warrior = factory.Get({DollCategory::PC, 3});
    ASSERT_NE(warrior, nullptr);
    EXPECT_EQ(warrior->GetName(), "warrior");
    ASSERT_NE(warrior->GetCategory(), nullptr);

    const Framework::DollStage::Doll::Linked::AnimRecord* walk = warrior->Find({0, 2, 0});
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->file, "warrior_walk.ani");
    EXPECT_EQ(walk->value1, 6u);
    // The row holds -1 here, which reads back as the unsigned value with all 32 bits set.
    EXPECT_EQ(walk->value2, 0xFFFFFFFFu);

    const auto* attack = warrior->Find({0x1C8, 6, 1});  // 0x1C8 cut to a byte is 200
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->file, "warrior_attack.ani");
    ASSERT_NE(warrior->FindEntry({200, 6, 1}), nullptr);
    // Wrapping the expected name in std::string makes this a comparison of text; two bare
    // character pointers would be compared by address.
    EXPECT_EQ(warrior->FindEntry({200, 6, 1})->strName.c_str(), std::string("warrior_attack.ani"));

    // Three ways to miss: kind 19 is in no entry; kind 6 with value 1 exists only under style 200,
    // which is not a style that others fall back to; and kind 2 exists only with value 0, so the
    // value has to match exactly.
    EXPECT_EQ(warrior->Find({0, 19, 0}), nullptr);
    EXPECT_EQ(warrior->Find({0, 6, 1}), nullptr);
    EXPECT_EQ(warrior->FindEntry({0, 2, 1}), nullptr);
}

TEST(AnimDescMotionTest, AStyleWithoutAnEntryTakesTheBareHandedOneThenTheOneInNoStyle)
{
    // Bare handed (1) the category walks and strikes; in no style (0) it stands and falls; the
    // sword (3) has only its own blow.
    Action::Flyweight::Container table;
    table.Insert(TestFiles::ActionRowOf(0, 3, "warrior",
                                        {{{1, 2, 0}, "bare_walk.ani"},
                                         {{1, 6, 0}, "bare_blow.ani"},
                                         {{0, 1, 0}, "free_stand.ani"},
                                         {{0, 7, 2}, "free_fall.ani"},
                                         {{3, 6, 0}, "sword_blow.ani"}})
                     .release());
    Factory factory;
    IAnimDesc* warrior = factory.Get({DollCategory::PC, 3});
    // The search tries the key's own style, then 1, then 0, with kind and value fixed throughout.
    // {3, 2, 0} misses under the sword and stops at style 1, {3, 1, 0} misses twice and ends at
    // style 0, and {0, 2, 0} goes from style 0 to style 1. {3, 6, 1} finds nothing although kind 6
    // is there under styles 3 and 1, because both hold it with value 0 only.
    const struct {
        TDoll::AnimationKey key;
        const char* file;  // null: nothing found
    } cases[] = {
        {{3, 6, 0}, "sword_blow.ani"}, {{3, 2, 0}, "bare_walk.ani"}, {{3, 1, 0}, "free_stand.ani"},
        {{3, 7, 2}, "free_fall.ani"},  {{1, 1, 0}, "free_stand.ani"}, {{0, 2, 0}, "bare_walk.ani"},
        {{3, 6, 1}, nullptr},          {{3, 2, 1}, nullptr},          {{0, 6, 1}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key.style << " " << c.key.kind << " " << c.key.value);
        // The two lookups are asked separately because they return different types for one key,
        // and they have to agree on both hits and misses.
        const Framework::DollStage::Doll::Linked::AnimRecord* record = warrior->Find(c.key);
        const IAnimDesc::Entry* entry = warrior->FindEntry(c.key);
        if (c.file == nullptr) {
            EXPECT_EQ(record, nullptr);
            EXPECT_EQ(entry, nullptr);
            continue;
        }
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->file, c.file);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->strName.c_str(), std::string(c.file));
    }
}

TEST_F(AnimDescTest, ACategoryWithoutARowFindsNothing)
{
    // The number 3 is the one the warrior's row uses, so only the kind of doll keeps this category
    // from finding that row. The description itself still exists, and its lookups answer null.
    IAnimDesc* monster = factory.Get({DollCategory::MONSTER, 3});
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->GetCategory(), nullptr);
    EXPECT_EQ(monster->GetName(), "");
    EXPECT_EQ(monster->Find({0, 1, 0}), nullptr);
    EXPECT_EQ(monster->FindEntry({0, 1, 0}), nullptr);
}

TEST_F(AnimDescTest, TheFactoryMakesOneDescriptionPerCategoryAndKeepsIt)
{
    IAnimDesc* first = factory.Get({DollCategory::PC, 3});
    // Giving a description back does not end its life: the next request for the category returns
    // the same pointer, and the name is still readable through the old one further down.
    factory.GiveBack(first);
    EXPECT_EQ(factory.Get({DollCategory::PC, 3}), first);
    IAnimDesc* other = factory.Get({DollCategory::PC, 4});
    // This shares its number with the first category and differs in kind alone, so both parts have
    // to count when descriptions are told apart.
    IAnimDesc* otherKind = factory.Get({DollCategory::NPC, 3});
    EXPECT_NE(other, first);
    EXPECT_NE(otherKind, first);
    EXPECT_NE(otherKind, other);
    EXPECT_EQ(first->GetName(), "warrior") << "a description given back stays usable";

    // The linked-body factory hands out the same descriptions.
    Framework::DollStage::Doll::Linked::Factory::CFactory linked;
    // The linked factory was given no reference to the description factory, so an equal pointer
    // shows that it reaches the one already alive instead of making its own.
    EXPECT_EQ(linked.GetAnimDesc({DollCategory::PC, 3}), first);
}

TEST_F(AnimDescTest, ABindingOverridesTheRowUntilItIsUndone)
{
    IAnimDesc* warrior = factory.Get({DollCategory::PC, 3});
    EXPECT_TRUE(warrior->IsKnown());
    EXPECT_EQ(warrior->GetSkeleton(), "warrior") << "a row's bodies are posed on the skeleton its name gives";

    // Bound to a skeleton without an action resource: no key is answered, not even the row's.
    factory.Bind({DollCategory::PC, 3}, "other.skel", "");
    // The description was fetched before the binding was made and shows it all the same, so
    // callers that hold the pointer need not ask for it again.
    EXPECT_TRUE(warrior->IsKnown());
    EXPECT_EQ(warrior->GetSkeleton(), "other.skel");
    EXPECT_EQ(warrior->Find({0, 2, 0}), nullptr);
    EXPECT_EQ(warrior->FindEntry({0, 2, 0}), nullptr);

    // This call undoes the binding. The row stayed in the table meanwhile, so its skeleton name
    // and its walk entry are found again.
    factory.Bind({DollCategory::PC, 3}, "", "");
    EXPECT_EQ(warrior->GetSkeleton(), "warrior");
    ASSERT_NE(warrior->Find({0, 2, 0}), nullptr);
    EXPECT_EQ(warrior->Find({0, 2, 0})->file, "warrior_walk.ani");

    // With neither a row nor a binding the factory still returns a description, so callers have to
    // ask IsKnown() and cannot rely on a null pointer to spot such a category.
    IAnimDesc* unknown = factory.Get({DollCategory::NONE, 0});
    EXPECT_FALSE(unknown->IsKnown());
    EXPECT_EQ(unknown->GetSkeleton(), "");
}

TEST(AnimDescFactoryTest, WithoutAnActionTableOrAFactoryThereIsNothingToFind)
{
    // Made before any description factory exists, this object first answers null and then succeeds
    // once one is alive, so the lookup happens at each call and not at construction.
    Framework::DollStage::Doll::Linked::Factory::CFactory linked;
    EXPECT_EQ(linked.GetAnimDesc({DollCategory::PC, 3}), nullptr);
    Factory factory;
    IAnimDesc* description = linked.GetAnimDesc({DollCategory::PC, 3});
    ASSERT_NE(description, nullptr);
    // No action table exists in this test, so the description has no row to point to and its
    // search ends in null.
    EXPECT_EQ(description->GetCategory(), nullptr);
    EXPECT_EQ(description->Find({0, 1, 0}), nullptr);
}

} // namespace AnimDescTesting
