/*
 * Exercises a doubly linked list of object pointers in which the same object may be held several
 * times and is matched by address. Observers count their deletions by id in a shared map, so the
 * tests can tell which calls delete and how often. Erase and Clear leave the objects to the
 * caller, whereas EraseAndRelease, ClearAndRelease and the destructor delete an object once its
 * last holding goes. The fixture reads the list in both directions, which checks the next and the
 * previous links separately.
 */
#include "framework/common/manager/dequell.h"

#include <gmock/gmock.h>

#include <map>
#include <vector>

#include "framework/common/factory/segment.h"

namespace {

using Framework::Basis::Heap;
using Framework::Common::Factory::Segment;
using Framework::Common::Manager::DequeLL;
using testing::ElementsAre;
using testing::IsEmpty;

// An observer that records its deletions by id.
class Observer {
public:
    explicit Observer(int id) : m_nId(id) {}
    // The map entry starts at 0 when first touched, so an id that is absent was not deleted and a
    // value of 2 would reveal a double deletion.
    virtual ~Observer() { ++deletions[m_nId]; }
    int Id() const { return m_nId; }
    static inline std::map<int, int> deletions;

private:
    int m_nId;
};

using List = DequeLL<Observer, Heap<Observer>, Segment<16, Observer*>>;
using ListNode = List::node;

class DequeLLTest : public testing::Test {
protected:
    // The map is static and outlives the observers. Deletions made by an earlier test's list
    // destructor would otherwise be counted here.
    void SetUp() override { Observer::deletions.clear(); }

    std::vector<int> Forward() const
    {
        std::vector<int> ids;
        for (const ListNode* n = list.First(); n != nullptr; n = list.Next(n))
            ids.push_back(n->m_pData->Id());
        return ids;
    }
    // Follows the previous links from the tail, so a link broken in one direction shows up even
    // when Forward still reads correctly.
    std::vector<int> Backward() const
    {
        std::vector<int> ids;
        for (const ListNode* n = list.Last(); n != nullptr; n = list.Prev(n))
            ids.push_back(n->m_pData->Id());
        return ids;
    }

    List list;
};

TEST_F(DequeLLTest, AnEmptyListHoldsNothing)
{
    Observer stranger(0);
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Last(), nullptr);
    EXPECT_EQ(list.Find(&stranger), nullptr);
    EXPECT_EQ(list.FindLast(&stranger), nullptr);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.Capacity(), 16u);
}

TEST_F(DequeLLTest, AppendKeepsOrderAndInsertGoesBeforeAll)
{
    for (int id : {1, 2, 3})
        EXPECT_EQ(list.Append(new Observer(id)), nullptr);
    EXPECT_EQ(list.Insert(new Observer(0)), nullptr);
    EXPECT_THAT(Forward(), ElementsAre(0, 1, 2, 3));
    EXPECT_THAT(Backward(), ElementsAre(3, 2, 1, 0));
    EXPECT_EQ(list.Count(), 4u);
    // The ends carry null links: the list is neither a ring nor closed by a sentinel node.
    EXPECT_EQ(list.First()->m_pPrev, nullptr);
    EXPECT_EQ(list.Last()->m_pNext, nullptr);
}

TEST_F(DequeLLTest, FindMatchesTheObjectItselfFromEitherEnd)
{
    auto* twice = new Observer(7);
    Observer lookalike(7); // equal contents, another object
    list.Append(new Observer(1));
    list.Append(twice);
    list.Append(new Observer(2));
    list.Append(twice);
    list.Append(new Observer(3));

    // The list reads 1, 7, 2, 7, 3. Find must stop at the second node and FindLast at the fourth,
    // though both hold the same object.
    const ListNode* nearHead = list.Find(twice);
    const ListNode* nearTail = list.FindLast(twice);
    ASSERT_NE(nearHead, nullptr);
    ASSERT_NE(nearTail, nullptr);
    EXPECT_EQ(nearHead, list.Next(list.First()));
    EXPECT_EQ(nearTail, list.Prev(list.Last()));
    EXPECT_EQ(list.Find(&lookalike), nullptr);
    EXPECT_EQ(list.FindLast(&lookalike), nullptr);
}

TEST_F(DequeLLTest, EraseUnlinksAndReturnsTheFollowingNode)
{
    auto* only = new Observer(1);
    list.Append(only);
    EXPECT_EQ(list.Erase(list.First()), nullptr);
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Last(), nullptr);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_THAT(Observer::deletions, IsEmpty()); // Erase leaves the object with the caller
    delete only;

    for (int id : {1, 2, 3, 4})
        list.Append(new Observer(id));
    // Erase takes the node away but not the object, so the pointers are saved before the calls and
    // deleted at the end.
    std::vector<Observer*> taken;
    taken.push_back(list.Last()->m_pData);
    EXPECT_EQ(list.Erase(list.Last()), nullptr);
    taken.push_back(list.First()->m_pData);
    const ListNode* after = list.Erase(list.First());
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->m_pData->Id(), 2);
    EXPECT_THAT(Forward(), ElementsAre(2, 3));
    EXPECT_THAT(Backward(), ElementsAre(3, 2));
    EXPECT_EQ(list.Erase(nullptr), nullptr);
    for (Observer* observer : taken)
        delete observer;
}

TEST_F(DequeLLTest, EraseAndReleaseDeletesTheObjectOnce)
{
    for (int id : {1, 2, 3})
        list.Append(new Observer(id));
    // Removing the middle node answers its follower, 3, and leaves 1 and 3 linked to each other.
    const ListNode* after = list.EraseAndRelease(list.Next(list.First()));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->m_pData->Id(), 3);
    EXPECT_THAT(Observer::deletions, ElementsAre(std::pair(2, 1)));
    EXPECT_THAT(Forward(), ElementsAre(1, 3));
}

TEST_F(DequeLLTest, AWalkThatErasesGoesOnWithTheReturnedNode)
{
    for (int id = 0; id < 10; ++id)
        list.Append(new Observer(id));
    // The loop header has no step, because the next node depends on the branch. An erased node
    // must not be passed to Next, so the node answered by EraseAndRelease carries the walk on.
    for (ListNode* n = list.First(); n != nullptr;)
        n = n->m_pData->Id() % 2 == 0 ? list.EraseAndRelease(n) : list.Next(n);
    EXPECT_THAT(Forward(), ElementsAre(1, 3, 5, 7, 9));
    EXPECT_EQ(Observer::deletions.size(), 5u);
}

TEST_F(DequeLLTest, MoreThanSixteenNodesComeFromTheHeap)
{
    for (int id = 0; id < 40; ++id)
        list.Append(new Observer(id));
    EXPECT_EQ(list.Count(), 40u);
    // Capacity counts just the block of 16 and does not grow with the 24 further nodes.
    EXPECT_EQ(list.Capacity(), 16u);
    list.ClearAndRelease();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(Observer::deletions.size(), 40u);
}

TEST_F(DequeLLTest, ClearLeavesTheObjectsWithTheCaller)
{
    Observer kept(5);
    list.Append(&kept);
    list.Insert(&kept);
    // Clear has to come before the list is destroyed: the destructor deletes what is still held,
    // and this observer lives on the stack.
    list.Clear();
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_THAT(Observer::deletions, IsEmpty());
}

TEST(DequeLLReleaseTest, AnObjectHeldTwiceIsDeletedOnceByEveryReleasePath)
{
    struct Case {
        const char* name;
        void (*release)(List& list);
    };
    // The destructor case does nothing itself, since the end of the scope below releases the list.
    // The others empty it first and leave the destructor nothing to delete.
    const Case cases[] = {
        {"destructor", [](List&) {}},
        {"ClearAndRelease", [](List& list) { list.ClearAndRelease(); }},
        {"EraseAndRelease each", [](List& list) {
             while (list.First() != nullptr)
                 list.EraseAndRelease(list.First());
         }},
        {"EraseAndRelease from the tail", [](List& list) {
             while (list.Last() != nullptr)
                 list.EraseAndRelease(list.Last());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The preceding case left its own counts in the shared map.
        Observer::deletions.clear();
        {
            // The list lives in an inner scope so that its destructor has run before the deletions
            // are compared.
            List list;
            auto* twice = new Observer(1);
            auto* thrice = new Observer(2);
            // The holdings are two of observer 1, three of observer 2 and one of observer 3, mixed
            // so that equal ones are not all neighbours.
            for (Observer* observer : {twice, thrice, twice, static_cast<Observer*>(new Observer(3)), thrice, thrice})
                list.Append(observer);
            // Releasing one of several holdings keeps the object for the others.
            list.EraseAndRelease(list.Find(twice));
            EXPECT_THAT(Observer::deletions, IsEmpty());
            // One holding is left, so the searches from both ends meet at the same node.
            EXPECT_EQ(list.Find(twice), list.FindLast(twice));
            c.release(list);
        }
        EXPECT_THAT(Observer::deletions, ElementsAre(std::pair(1, 1), std::pair(2, 1), std::pair(3, 1)));
    }
}

} // namespace
