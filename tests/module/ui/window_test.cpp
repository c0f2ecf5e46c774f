// The window registry's walk and the window handler's shortcuts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/controller/message/inputmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/ui/window.h"
#include "ui_windows.h"

namespace {

using Framework::UI::IWindow;

TEST(WindowReferenceTest, WalksInRegistrationOrderAndARegistrationEndsTheWalk)
{
    std::vector<std::string> log;
    FakeWindow first("first", 3, false, log);
    FakeWindow second("second", 1, false, log);
    FakeWindow third("third", 2, false, log);
    // Declared after the windows, so it is destroyed before the objects whose addresses it was
    // given.
    Framework::UI::Window::Reference windows;
    EXPECT_EQ(IWindow::IReference::ms_pInstance, &windows);
    EXPECT_EQ(windows.First(), nullptr);
    EXPECT_EQ(windows.Next(), nullptr);
    // The walk follows the order of this list and not the numbers 3, 1 and 2 the windows were made
    // with.
    for (IWindow* window : {static_cast<IWindow*>(&first), static_cast<IWindow*>(&second), static_cast<IWindow*>(&third)})
        EXPECT_TRUE(windows.Register(window));

    std::vector<IWindow*> walked;
    for (IWindow* window = windows.First(); window != nullptr; window = windows.Next())
        walked.push_back(window);
    EXPECT_EQ(walked, (std::vector<IWindow*>{&first, &second, &third}));

    // A new walk is begun and the list changed in the middle of it. Next then answers null instead
    // of going on from an entry that may be gone, and First has to start again.
    EXPECT_EQ(windows.First(), &first);
    EXPECT_TRUE(windows.Unregister(&second));
    EXPECT_EQ(windows.Next(), nullptr) << "a change of the list ends the walk";
    EXPECT_FALSE(windows.Unregister(&second));
    EXPECT_EQ(windows.First(), &first);
    EXPECT_EQ(windows.Next(), &third);
    EXPECT_EQ(windows.Next(), nullptr);
    // Past the end Next keeps answering null and does not begin anew.
    EXPECT_EQ(windows.Next(), nullptr);
}

class Shortcut final : public IWindow::IHandler::IShortcut {
public:
    Shortcut(const char* name, bool takes, std::vector<std::string>& log) : m_name(name), m_bTakes(takes), m_log(log) {}
    bool OnMessage(Framework::System::IMessage*) override
    {
        // The name is logged before the answer, so the log shows who was asked and not just who
        // took the message.
        m_log.push_back(m_name);
        return m_bTakes;
    }

private:
    const char* m_name;
    bool m_bTakes;
    std::vector<std::string>& m_log;
};

TEST(WindowHandlerTest, OffersEveryMessageToTheShortcutsInOrderUntilOneTakesIt)
{
    std::vector<std::string> log;
    Shortcut refusing("refusing", false, log);
    Shortcut taking("taking", true, log);
    Shortcut last("last", true, log);
    // Built after the shortcuts and so destroyed before them. With none added, a message is not
    // taken.
    Framework::UI::Window::Handler handler;
    EXPECT_EQ(IWindow::IHandler::ms_pInstance, &handler);
    CKeyDownMsg key(65);
    EXPECT_FALSE(handler.OnMessage(&key));

    handler.AddShortcut(&refusing);
    handler.AddShortcut(&taking);
    handler.AddShortcut(&last);
    // A time message goes the same way as a key. In both rounds the second shortcut ends the
    // offer, so "last" is absent from the log.
    CTimeMsg tick(16, 0, 0);
    EXPECT_TRUE(handler.OnMessage(&key));
    EXPECT_TRUE(handler.OnMessage(&tick));
    EXPECT_EQ(log, (std::vector<std::string>{"refusing", "taking", "refusing", "taking"}));

    log.clear();
    handler.RemoveShortcut(&taking);
    // Removing a shortcut that is no longer listed does nothing, and the others keep their order.
    handler.RemoveShortcut(&taking);
    EXPECT_TRUE(handler.OnMessage(&key));
    EXPECT_EQ(log, (std::vector<std::string>{"refusing", "last"}));
}

} // namespace
