// Quest progress (the quest instances, the book, the diary and the quest article) and the
// player-kill articles (the chaotic value, the cool-time and the three range tables).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform_fixture.h"
#include "share/logicobject/article/chaotic/manager.h"
#include "share/logicobject/article/cooltime/manager.h"
#include "share/logicobject/article/quest/manager.h"
#include "share/logicobject/article/quest/reference.h"

namespace {

namespace Quest = Framework::Article::Quest;
using Framework::Article::IQuest;

class QuestTest : public PlatformTest {
protected:
    // A started quest from the pool.
    IQuest* Started(std::uint16_t index)
    {
        IQuest* quest = pool.Create(1, nullptr);
        EXPECT_TRUE(quest->Start(index));
        return quest;
    }

    std::vector<std::uint16_t> BookOrder()
    {
        std::vector<std::uint16_t> order;
        // The walk uses the book's own cursor, so calling this restarts any walk in progress and
        // leaves the cursor at the end, where Next answers null.
        for (IQuest* quest = book.First(); quest != nullptr; quest = book.Next())
            order.push_back(quest->GetMemento()->GetRecord()->wQuest);
        return order;
    }

    // The pool is declared before the book and so outlives it: quests still in the book at the end
    // of a test never outlast the pool they came from.
    Quest::Factory pool;
    Quest::Book::Provider book;
};

TEST_F(QuestTest, TheBookWalksItsQuestsInIndexOrderAndKeepsTheFirstOfAnIndex)
{
    for (std::uint16_t index : {30, 10, 20})
        EXPECT_TRUE(book.Add(Started(index)));
    EXPECT_EQ(BookOrder(), (std::vector<std::uint16_t>{10, 20, 30}));
    EXPECT_EQ(book.Next(), nullptr);

    IQuest* first = book.Find(20);
    IQuest* second = Started(20);
    second->SetTime(99);
    // A refused quest stays with the caller, who has to release it, as done below. Its time is
    // still changed from 99 to 0, because Add resets the time before it checks whether the index
    // is taken.
    EXPECT_FALSE(book.Add(second));
    EXPECT_EQ(book.Find(20), first);
    EXPECT_EQ(second->GetTime(), 0u) << "Add sets the time first";
    pool.Release(1, second);

    // Remove gives the quest back to the pool; a quest of an index not held answers 0 and changes
    // nothing.
    const std::uint32_t live = pool.Count();
    // The answer is 0 here as well as for a quest that is not held, so it cannot tell the two
    // apart. Only the pool's count shows that the quest was given back.
    EXPECT_EQ(book.Remove(first), 0u);
    EXPECT_EQ(pool.Count(), live - 1);
    IQuest* stranger = Started(40);
    EXPECT_EQ(book.Remove(stranger), 0u);
    EXPECT_EQ(book.Count(), 2u);
    pool.Release(1, stranger);

    book.Clear();
    EXPECT_EQ(pool.Count(), 0u);
    EXPECT_EQ(book.First(), nullptr);
}

TEST_F(QuestTest, ABookHoldsMoreQuestsThanItsPairBlock)
{
    // The indexes run to 21 to go past the book's block of pairs. The order is checked afterwards
    // too, since growing must not disturb it.
    for (std::uint16_t index = 1; index <= 21; ++index)
        ASSERT_TRUE(book.Add(Started(index)));
    EXPECT_EQ(book.Count(), 21u);
    EXPECT_EQ(BookOrder().back(), 21);
}

TEST_F(QuestTest, TheMementoStartsBelowTheQuestLimitAndRefusesABadState)
{
    IQuest* quest = pool.Create(1, nullptr);
    EXPECT_TRUE(quest->Start(15999));
    IQuest::IMemento* memento = quest->GetMemento();
    // Counters are numbered 0 to 3, so this is the last one that exists.
    memento->SetCounter(3, 7);
    memento->SetCounter(4, 9); // no fifth counter: ignored
    memento->SetState(1);
    EXPECT_EQ(memento->GetRecord()->byCounter[3], 7);
    EXPECT_EQ(memento->GetRecord()->byState, 1);

    memento->SetState(2);
    EXPECT_EQ(memento->GetRecord()->byState, 1);
    // The whole list is compared, so this also shows that the ignored fifth counter wrote no
    // message. Only the refused state does.
    EXPECT_EQ(debugOutput, (std::vector<std::string>{"INVALID QUEST STATE ..... 2"}));

    // 15999 is the highest index accepted. The check comes before anything is written, so the
    // running quest keeps its index, while a Start that succeeds clears the counters and the
    // state.
    EXPECT_FALSE(quest->Start(16000));
    EXPECT_EQ(memento->GetRecord()->wQuest, 15999) << "a refused Start changes nothing";
    EXPECT_TRUE(quest->Start(5));
    EXPECT_EQ(memento->GetRecord()->byCounter[3], 0);
    EXPECT_EQ(memento->GetRecord()->byState, 0);
    pool.Release(1, quest);

    // Take gives a refused quest back to the pool.
    EXPECT_EQ(Quest::Take(16000), nullptr);
    // The test's own quest was released above, so a count of 0 means that Take kept none.
    EXPECT_EQ(pool.Count(), 0u);
}

TEST_F(QuestTest, TheDiaryHoldsEachFinishedQuestOnce)
{
    Quest::Diary::Provider diary;
    EXPECT_EQ(diary.First(), 0);
    // First and Next answer 0 when there is nothing more to give, so 0 can't be stored as a quest
    // index.
    EXPECT_FALSE(diary.Add(0));
    EXPECT_TRUE(diary.Add(5));
    EXPECT_FALSE(diary.Add(5));
    EXPECT_TRUE(diary.Add(3));
    EXPECT_EQ(diary.First(), 3);
    EXPECT_EQ(diary.Next(), 5);
    EXPECT_EQ(diary.Next(), 0);
    diary.Remove(3);
    EXPECT_FALSE(diary.Contains(3));
    EXPECT_TRUE(diary.Contains(5));
}

TEST_F(QuestTest, TheDiaryCopiesItsSmallestIndexesFirstAndLeavesItsWalkAlone)
{
    Quest::Diary::Provider diary;
    std::uint16_t out[4] = {};
    EXPECT_EQ(diary.CopyTo(out, 4), 0u);
    for (std::uint16_t quest : {40, 10, 30, 20, 50})
        diary.Add(quest);
    EXPECT_EQ(diary.First(), 10);
    // Five quests are held but there is room for four, so 50, the largest, is left out. The order
    // of adding plays no part.
    EXPECT_EQ(diary.CopyTo(out, 4), 4u);
    EXPECT_THAT(out, testing::ElementsAre(10, 20, 30, 40));
    EXPECT_EQ(diary.CopyTo(out, 1), 1u);
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(diary.CopyTo(out, 0), 0u);
    // The walk stood at 10 before the three copies and goes on to 20, so a copy may be made in the
    // middle of a walk.
    EXPECT_EQ(diary.Next(), 20);
}

TEST_F(QuestTest, TheArticleClosesItsBookAndDiary)
{
    Quest::Manager article;
    EXPECT_EQ(article.GetKind(), Framework::ArticleKind::QUEST);
    EXPECT_EQ(article.GetFamily(), Framework::ArticleFamily::QUEST);
    article.GetBook()->Add(Started(7));
    article.GetDiary()->Add(8);
    article.Close();
    EXPECT_EQ(article.GetBook()->Count(), 0u);
    EXPECT_EQ(article.GetDiary()->Count(), 0u);
    // Closing gives the started quest back to the pool as well as emptying the book.
    EXPECT_EQ(pool.Count(), 0u);
}

TEST_F(QuestTest, TextsOfferTheirLinksAndAreFoundByQuestThenText)
{
    Quest::Text::Factory textPool;
    EXPECT_EQ(textPool.Capacity(), 4096u);
    Quest::Text::Reference texts;
    Quest::IText* text = textPool.Create(1, nullptr);
    for (std::uint16_t link : {4, 5, 6, 7, 8, 9, 10})
        text->AddLink(link);
    EXPECT_EQ(text->GetLinkCount(), 6) << "a seventh link is ignored";
    EXPECT_EQ(text->GetLink(5), 9);
    // A place past the last link answers 0, not the ignored 10.
    EXPECT_EQ(text->GetLink(6), 0);
    texts.Insert({3, 1}, text);
    EXPECT_EQ(texts.Find({3, 1}), text);
    EXPECT_EQ(texts.Find({1, 3}), nullptr);

    Quest::IText* again = textPool.Create(1, nullptr);
    again->SetMessage(9);
    again->AddLink(2);
    // Insert takes the text over even when the key is already used: the first text stays and the
    // new one is released to the pool. The caller must not release it again, unlike a quest that
    // the book refuses.
    texts.Insert({3, 1}, again);
    EXPECT_EQ(texts.Find({3, 1}), text);
    EXPECT_EQ(debugOutput, (std::vector<std::string>{"[ERROR] Duplicate Index in QuestText. Quest 3, TextIndex 1\n"}));
    EXPECT_EQ(textPool.Count(), 1u) << "the text of the repeated key went back to the pool";

    // The pool hands a text out again as its last user left it: its filler starts it afresh.
    const Quest::IText* reused = textPool.Create(1, nullptr);
    // The pool gives out the text released last, with message 9 and its one link still in it.
    // Whoever fills a text must therefore overwrite the old contents, or new links are added
    // behind the old ones.
    EXPECT_EQ(reused, again);
    EXPECT_EQ(reused->GetMessage(), 9);
    EXPECT_EQ(reused->GetLinkCount(), 1);
}

// A record copied in with a link count beyond the six links a text holds offers those six: no
// link is read from beyond them.
TEST_F(QuestTest, ATextGivenTooManyLinksOffersTheSixItHolds)
{
    Quest::Text::Factory textPool;
    // 7 is the first count too high and 255 the highest a byte can hold. The count is cut to 6 in
    // the stored record itself, so readers of Get see the same limit as GetLinkCount.
    for (const std::uint8_t count : {std::uint8_t{7}, std::uint8_t{255}}) {
        SCOPED_TRACE(static_cast<int>(count));
        Quest::IText* text = textPool.Create(1, nullptr);
        text->Init(Quest::TextStock{.wMessage = 3, .byLinkCount = count, .wLink = {4, 5, 6, 7, 8, 9}});
        EXPECT_EQ(text->GetLinkCount(), 6);
        EXPECT_EQ(text->Get()->byLinkCount, 6);
        std::vector<std::uint16_t> links;
        for (std::uint8_t i = 0; i < text->GetLinkCount(); ++i)
            links.push_back(text->GetLink(i));
        EXPECT_EQ(links, (std::vector<std::uint16_t>{4, 5, 6, 7, 8, 9}));
        // This tries the first place past the links and the last place the given count claimed: 6
        // for both with a count of 7, then 6 and 254 with 255.
        for (const std::uint8_t beyond : {std::uint8_t{6}, static_cast<std::uint8_t>(count - 1)})
            EXPECT_EQ(text->GetLink(beyond), 0) << static_cast<int>(beyond);
        textPool.Release(1, text);
    }
}

TEST_F(QuestTest, QuestRowsComeFromTheirPoolAndGoBackWithTheReference)
{
    Quest::Flyweight::Factory rows;
    EXPECT_EQ(rows.Capacity(), 1024u);
    {
        Quest::Flyweight::Reference quests;
        for (std::uint16_t index : {30, 10, 20, 10}) {
            Quest::IFlyweight* row = rows.Create(1, nullptr);
            EXPECT_EQ(row->Get()->wQuest, 0) << "a row handed out starts empty";
            row->Init(Quest::Stock{index, static_cast<std::uint16_t>(index + 1), {}, 0});
            quests.Insert(row);
        }
        EXPECT_EQ(debugOutput, (std::vector<std::string>{"Quest Table 에 중복된 ID 존재 - index 10\n"}));
        // Four rows were created and one repeated an index, so three are left. As with texts,
        // Insert disposes of a refused row itself.
        EXPECT_EQ(rows.Count(), 3u) << "the row of the repeated index went back";
        EXPECT_EQ(quests.Find(10)->Get()->wGroup, 11) << "the first row of an index stays";
        std::vector<std::uint16_t> order;
        for (const Quest::IFlyweight* row = quests.First(); row != nullptr; row = quests.Next())
            order.push_back(row->Get()->wQuest);
        EXPECT_EQ(order, (std::vector<std::uint16_t>{10, 20, 30}));
    }
    EXPECT_EQ(rows.Count(), 0u) << "the reference gives every row back when it goes";
}

TEST(CoolTimeTest, StartUpdateAndFraction)
{
    Framework::Article::CoolTime::Manager article;
    Framework::Article::ICoolTime* cool = article.Get(0);
    EXPECT_EQ(article.Get(1), nullptr);
    EXPECT_EQ(cool->GetFraction(), 0.0f) << "no period before the first Start";
    cool->Start(1000, 1000);
    // The second argument is the end time, not a length. An end before the start leaves nothing to
    // wait for, so the cool-time is ready at once.
    cool->Start(2000, 1000);
    EXPECT_TRUE(cool->IsReady());
    cool->Start(1000, 4000);
    EXPECT_EQ(cool->GetRemaining(), 3000u);
    EXPECT_FLOAT_EQ(cool->GetFraction(), 1.0f);

    article.Update(2500);
    EXPECT_EQ(cool->GetRemaining(), 1500u);
    // The fraction is the part still left: 1500 of 3000 ms.
    EXPECT_FLOAT_EQ(cool->GetFraction(), 0.5f);
    article.Update(2000);
    EXPECT_EQ(cool->GetRemaining(), 1500u);
    EXPECT_EQ(article.GetLastUpdate(), 2500u);
    article.Update(5000);
    EXPECT_TRUE(cool->IsReady());

    // Across the clock's wrap.
    article.Close();
    cool->Start(0xFFFFFF00u, 0x100);
    EXPECT_EQ(cool->GetRemaining(), 0x200u);
    article.Update(0xFFFFFF80u);
    EXPECT_EQ(cool->GetRemaining(), 0x180u);
    article.Update(0x80);
    EXPECT_EQ(cool->GetRemaining(), 0x80u);
}

// The first update after construction or Close takes the server time wherever the clock stands;
// later ones only move forward.
TEST(CoolTimeTest, FirstUpdateTakesAnyServerTime)
{
    // The times lie on both sides of 2^31 and near the wrap. Measured from 0, those from
    // 0x80000000 up would count as earlier, so a first update compared with a last time of 0 would
    // be refused.
    for (const std::uint32_t start : {0u, 1000u, 0x7FFFFF00u, 0x80000000u, 0x90000000u, 0xFFFFF000u}) {
        SCOPED_TRACE(start);
        for (const bool closedFirst : {false, true}) {
            Framework::Article::CoolTime::Manager article;
            Framework::Article::ICoolTime* cool = article.Get(0);
            // This update is later than all those that follow. Unless Close forgets it, the update
            // at start + 500 would be ignored.
            if (closedFirst) {
                article.Update(start + 3000);
                article.Close();
            }
            cool->Start(start, start + 2000);
            article.Update(start + 500);
            EXPECT_EQ(cool->GetRemaining(), 1500u);
            EXPECT_EQ(article.GetLastUpdate(), start + 500);
            article.Update(start + 400);
            EXPECT_EQ(cool->GetRemaining(), 1500u) << "an earlier time changes nothing";
            article.Update(start + 2500);
            EXPECT_TRUE(cool->IsReady());
        }
    }
}

TEST(ChaoticTest, TheValueSaturatesDownAndWrapsUp)
{
    Framework::Article::Chaotic::Manager article;
    Framework::Article::IChaotic* chaotic = article.GetChaotic();
    chaotic->SetChaoticValue(3);
    chaotic->SubtractChaoticValue(5);
    EXPECT_EQ(chaotic->GetChaoticValue(), 0);
    EXPECT_FALSE(chaotic->HasChaotic());
    chaotic->SetChaoticValue(65535);
    // The answer is 1 while the value wraps from 65535 to 0, so it is not the new value.
    EXPECT_EQ(chaotic->AddChaoticValue(1), 1);
    EXPECT_EQ(chaotic->GetChaoticValue(), 0);

    chaotic->StartTimer(100);
    chaotic->StartTimer(200);
    EXPECT_TRUE(chaotic->IsTimerRunning());
    // A second start replaces the first time instead of keeping it.
    EXPECT_EQ(*chaotic->GetStartTime(), 200u);
    chaotic->StopTimer();
    EXPECT_FALSE(chaotic->IsTimerRunning());
}

TEST(ChaoticTest, RangeTablesFindTheFirstBandInIndexOrder)
{
    namespace Chaotic = Framework::Article::Chaotic;
    Chaotic::PKLevelCap::Flyweight::Container caps;
    Chaotic::PKLevelCap::Stock cap;
    cap.wIndex = 2;
    cap.nMin = -20;
    cap.nMax = 0;
    caps.Insert(cap);
    cap.wIndex = 1;
    cap.nMin = 5;
    cap.nMax = 5; // an empty band
    caps.Insert(cap);
    // The difference is the second level minus the first: 20 - 30 = -10 lies within -20 to 0.
    // Taken the other way round, 10 would match no band.
    EXPECT_EQ(caps.FindByLevelDiff(30, 20), caps.Find(2));
    // The upper bound does not belong to the band, so a band from 5 to 5 holds nothing, not even a
    // difference of 5.
    EXPECT_EQ(caps.FindByLevelDiff(0, 5), nullptr);

    Chaotic::Flyweight::Container values;
    Chaotic::Stock first;
    first.wIndex = 5;
    first.nMax = 100;
    first.byValue = 1;
    values.Insert(first);
    first.byValue = 2;
    values.Insert(first);
    // The same variable was changed to 2 and inserted again, yet 1 is found: the container keeps
    // its own copy of the first row and ignores the repeated index.
    EXPECT_EQ(values.FindByRange(99)->Get()->byValue, 1) << "the first row of an index stays";
    EXPECT_EQ(values.FindByRange(100), nullptr);
}

} // namespace
