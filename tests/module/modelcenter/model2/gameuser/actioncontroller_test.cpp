// The local player's command controller: the newest ready command wins, older queued ones are
// deleted, newer ones wait; executing starts a command that is not ready at once.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "module/modelcenter/model2/gameuser/command/actioncontroller.h"
#include "module/modelcenter/model2/gameuser/command/commands.h"

namespace {

using Framework::ModelCenter::Model2::GameUser::CActionController;
using Framework::ModelCenter::Model2::GameUser::ICommand;
using Journal = std::vector<std::string>;

// A command whose readiness and update answer are set by the test; it notes its start, updates
// and deletion by name.
class ScriptedCommand final : public ICommand {
public:
    // The command writes to the caller's journal by reference, even from its destructor, so the
    // journal has to outlive the command.
    ScriptedCommand(Journal& journal, std::string name, bool startsReady)
        : m_Journal(journal), m_Name(std::move(name)), ready(startsReady)
    {
    }
    ~ScriptedCommand() override { m_Journal.push_back("~" + m_Name); }
    void Start() override { m_Journal.push_back("start " + m_Name); }
    bool IsReady() override { return ready; }
    bool Update(std::uint32_t) override
    {
        m_Journal.push_back("update " + m_Name);
        return keep;
    }
    int GetKind() const override { return kOrdinary; }

private:
    Journal& m_Journal;
    std::string m_Name;

public:
    bool ready;
    bool keep = true;
};

class ActionControllerTest : public ::testing::Test {
protected:
    // Whatever takes the command through Push or Execute also deletes it. The tests never do so
    // themselves, and a pointer they keep dangles once "~name" is in the journal.
    ScriptedCommand* Make(const char* name, bool ready) { return new ScriptedCommand(journal, name, ready); }

    Journal journal;
    // Declared after the journal so that it is destroyed first: commands it still holds note their
    // deletion while it goes.
    CActionController controller{nullptr};
};

TEST_F(ActionControllerTest, AReadyCommandWaitsForTheTickAndANewerReadyOneReplacesIt)
{
    ScriptedCommand* move = Make("move", true);
    ScriptedCommand* attack = Make("attack", false);
    controller.Execute(move);
    controller.Execute(attack);
    // The attack was not ready: it ran its start at once and is gone.
    EXPECT_EQ(journal, (Journal{"start attack", "~attack"}));
    journal.clear();

    ScriptedCommand* waiting = Make("waiting", false);
    controller.Push(waiting);
    // "waiting" is newer but not ready, so the search passes over it and takes "move", leaving one
    // command queued.
    controller.Update(100);
    EXPECT_EQ(journal, (Journal{"start move", "update move"}));
    EXPECT_EQ(controller.GetCurrent(), move);
    EXPECT_EQ(controller.GetQueued(), 1u);
    journal.clear();

    waiting->ready = true;
    // The replaced command is deleted before its successor starts, so the two never overlap in the
    // journal.
    controller.Update(116);
    EXPECT_EQ(journal, (Journal{"~move", "start waiting", "update waiting"}));
    EXPECT_EQ(controller.GetQueued(), 0u);
}

TEST_F(ActionControllerTest, TheNewestReadyCommandWinsOverOlderOnesAndNewerOnesStay)
{
    controller.Push(Make("a", true));
    controller.Push(Make("b", true));
    ScriptedCommand* c = Make("c", true);
    controller.Push(c);
    controller.Push(Make("d", false));
    // Of a, b, c and d the newest ready one is c. The older a and b are deleted without ever
    // starting, and d stays because it is newer than c.
    controller.Update(100);
    EXPECT_EQ(journal, (Journal{"~a", "~b", "start c", "update c"}));
    EXPECT_EQ(controller.GetCurrent(), c);
    EXPECT_EQ(controller.GetQueued(), 1u);
}

TEST_F(ActionControllerTest, AnUpdateAnsweringFalseEndsTheCommand)
{
    ScriptedCommand* once = Make("once", true);
    once->keep = false;
    controller.Push(once);
    controller.Update(100);
    EXPECT_EQ(journal, (Journal{"start once", "update once", "~once"}));
    EXPECT_EQ(controller.GetCurrent(), nullptr);
    journal.clear();
    // With no current command and an empty queue a tick must do nothing, least of all touch the
    // deleted "once".
    controller.Update(116);
    EXPECT_TRUE(journal.empty());
}

TEST_F(ActionControllerTest, StopQueuesACommandThatEndsWhateverRan)
{
    controller.Push(Make("walk", true));
    controller.Update(100);
    controller.Stop();
    // A null command must be accepted and leave the queued stop command in place.
    controller.Execute(nullptr);
    controller.Update(116);
    EXPECT_EQ(journal.back(), "~walk");
    ASSERT_NE(controller.GetCurrent(), nullptr);
    EXPECT_EQ(controller.GetCurrent()->GetKind(), ICommand::kOrdinary);
    EXPECT_EQ(controller.GetQueued(), 0u);
}

TEST_F(ActionControllerTest, DestroyingTheControllerDeletesTheCurrentThenTheQueued)
{
    {
        CActionController owner(nullptr);
        owner.Push(Make("current", true));
        owner.Update(100);
        owner.Push(Make("queued", false));
        // Drops the start and update lines, so that only the deletions made by the destructor are
        // compared.
        journal.clear();
    }
    EXPECT_EQ(journal, (Journal{"~current", "~queued"}));
}

} // namespace
