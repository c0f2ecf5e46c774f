// The help walk: in the world the help window is read tab by tab, each topic page by page as the
// screen shows it, each topic under a title picture of its own; then an item of the bag is taken
// up and put back, which the game's debug trace tells of. All the while the client's terminal,
// where the trace is not asked for, shows no line of it.

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "module/gamehandler/inven.h"
#include "module/system/util/util.h"
#include "module/uihandler/handler/common/helpdialogwnd.h"
#include "module/uihandler/handler/common/invenwnd.h"
#include "platform/debug.h"
#include "player_backend.h"
#include "sampledata.h"
#include "world_walk.h"

// The names stand in a namespace of their own: the folder's tests are compiled together.
namespace HelpWalkSteps {

namespace {

using Framework::UIHandler::Handler::Common::HelpDialogWnd;
using Framework::UIHandler::Handler::Common::InvenWnd;

constexpr int kHelpKey = 'H';
constexpr int kInventoryKey = 'I';
constexpr const char* kBag = "slotbag";
constexpr int kCellSize = 32;

// What the game's debug trace writes when a bag's item is put down and the server answers.
constexpr const char* kTraceMarks[] = {"RECEIVE ----", "Call ~~~", "pTask return NULL", ", Line: "};

} // namespace

class HelpWalk : public EndToEnd::WorldWalk {
protected:
    // The play runs with the program's own debug output, the trace switch off, and the terminal
    // read.
    void SetUp() override
    {
        EndToEnd::WorldWalk::SetUp();
        Platform::SetDebugOutputHook(nullptr);
        m_Terminal.emplace(nullptr);
    }
    void TearDown() override
    {
        m_Terminal.reset();
        EndToEnd::WorldWalk::TearDown();
    }

    // Whether every line of the text shows on the screen.
    bool ShowsAll(const std::vector<std::string>& lines) const
    {
        for (const std::string& line : lines)
            if (!Screen().Shows(line))
                return false;
        return true;
    }
    void ClickCell(int x, int y)
    {
        const Framework::UI::IControl::IComposite* bag = Shown(InvenWnd::kId, kBag);
        ASSERT_NE(bag, nullptr);
        const auto& rect = bag->GetState().rect;
        m_pPlayer->Click(rect.left + x * kCellSize + kCellSize / 2, rect.top + y * kCellSize + kCellSize / 2);
    }

    // A step's poll: true once done; else, when a while has passed since the last click on the
    // first cell (it met a busy frame and was lost), clicks it again, as a player would.
    bool AgainUntil(bool done)
    {
        if (done)
            return true;
        if (!m_pPlayer->Busy() && Screen().Frames() - m_nClicked >= kFramesAClick)
            ClickFirstCell();
        return false;
    }
    void ClickFirstCell()
    {
        m_nClicked = Screen().Frames();
        ClickCell(0, 0);
    }

    // Queues the steps that open the topic, the number-th of its tab, and read its first pages
    // (pages of them): each page's lines and its counter show, and no line of earlier (the lines
    // of the pages before, to which the pages read are added). Each topic's first page is taken
    // in a picture when titles is given, whose name it gets with the topic's.
    void ThenRead(const SampleData::HelpTopic& topic, int number, std::size_t pages, std::vector<std::string>& earlier,
                  std::vector<std::pair<std::string, std::string>>* titles)
    {
        const std::string tab = "btn_tab" + std::to_string(topic.tab);
        const std::string button = "btn_sub_" + std::to_string(topic.tab) + "_" + std::to_string(number);
        Then(std::string("the tab of ") + topic.name, [tab] { return Shown(HelpDialogWnd::kId, tab) != nullptr; },
             [this, tab] { ClickOn(Shown(HelpDialogWnd::kId, tab)); });
        Then(std::string("the button of ") + topic.name, [button] { return Shown(HelpDialogWnd::kId, button) != nullptr; },
             [this, button] { ClickOn(Shown(HelpDialogWnd::kId, button)); });
        for (std::size_t page = 0; page < pages; ++page) {
            std::vector<std::string> lines = LinesOf(topic, page);
            const std::string counter = std::to_string(page + 1) + " / " + std::to_string(topic.pages.size());
            const std::string what = std::string(topic.name) + ", page " + std::to_string(page + 1);
            // Its own lines show, and none of a page before.
            Then(what, [this, lines, counter, earlier] {
                if (!ShowsAll(lines) || !Screen().Shows(counter))
                    return false;
                for (const std::string& line : earlier)
                    if (Screen().Shows(line) && std::find(lines.begin(), lines.end(), line) == lines.end())
                        return false;
                return true;
            }, [this] {
                if (const Framework::UI::IControl::IComposite* title = Shown(HelpDialogWnd::kId, "pan_title")) {
                    const auto& clip = title->GetState().clip;
                    m_TitleArea = {clip.left, clip.top, clip.right - 1, clip.bottom - 1};
                }
            });
            // A picture of the topic's first page, the first kept for the documents.
            if (page == 0 && titles != nullptr) {
                titles->push_back({titles->empty() ? "world-help" : "help-title-" + std::to_string(titles->size() + 1), topic.name});
                ThenCapture(titles->back().first, [] { return true; });
            }
            Then(what + " read", [] { return true; }, [this] { ClickOn(Shown(HelpDialogWnd::kId, "btn_rightArrow")); });
            earlier.insert(earlier.end(), lines.begin(), lines.end());
        }
    }
    static std::vector<std::string> LinesOf(const SampleData::HelpTopic& topic, std::size_t page)
    {
        std::vector<std::string> lines;
        Util::Split(topic.pages[page], lines, "\\");
        return lines;
    }
    // Queues the steps into the world and to the help.
    void ThenTheHelp()
    {
        ThenEnterTheWorld();
        Then("the game", [] { return true; }, [this] { m_pPlayer->Key(kHelpKey); });
        Then("the help", [] { return Shown(HelpDialogWnd::kId, "btn_tab1") != nullptr; });
    }
    // No line of the terminal is the trace's.
    void ExpectNoTrace()
    {
        for (const std::string& line : m_Terminal->Lines())
            for (const char* mark : kTraceMarks)
                EXPECT_EQ(line.find(mark), std::string::npos) << "a trace line on the terminal: " << line;
    }

    static constexpr std::uint64_t kFramesAClick = 90;
    // The title's letters: texels at least this light cover more than the share of its area (its
    // frame and band are darker); two topics' titles lie further apart than kTitlesApart.
    static constexpr std::uint8_t kLetterLight = 200;
    static constexpr double kLettersShare = 0.04;
    static constexpr double kTitlesApart = 8.0;
    EndToEnd::Area m_TitleArea{0, 0, 0, 0};
    std::uint64_t m_nClicked = 0;
    std::optional<EndToEnd::TerminalCapture> m_Terminal;
};

// The titles' walk: each topic's first page under its title picture, its lines and none of the
// topics' before; no two topics' titles look alike.
class HelpTitlesWalk : public HelpWalk {};

TEST_F(HelpTitlesWalk, EveryTopicShowsItsOwnFirstPageUnderATitleOfItsOwn)
{
    ThenTheHelp();
    std::map<int, int> numbers;
    std::vector<std::string> earlier;  // the lines of the pages before
    std::vector<std::pair<std::string, std::string>> titles;  // each topic's picture and name
    for (const SampleData::HelpTopic& topic : SampleData::HelpTopics()) {
        std::vector<std::string> before = earlier;
        ThenRead(topic, ++numbers[topic.tab], 1, before, &titles);
        for (std::size_t page = 0; page < topic.pages.size(); ++page) {
            const std::vector<std::string> lines = LinesOf(topic, page);
            earlier.insert(earlier.end(), lines.begin(), lines.end());
        }
    }
    Then("the last page", [] { return true; }, [this] { m_pPlayer->Key(kHelpKey); });
    Then("the help closed", [] { return Shown(HelpDialogWnd::kId, "btn_tab1") == nullptr; });
    LeaveAndCheck();
    ExpectNoTrace();

    // Each topic's title shows its name's light letters, and no two topics' titles look alike.
    std::map<std::string, EndToEnd::Picture> shots = CapturedPictures(m_Root);
    ASSERT_GT(m_TitleArea.right, m_TitleArea.left);
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const EndToEnd::Picture& shot = shots[titles[i].first];
        EXPECT_GT(EndToEnd::LitShare(shot, m_TitleArea, kLetterLight), kLettersShare) << "the letters of the title of " << titles[i].second;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_GT(EndToEnd::Difference(shot, shots[titles[j].first], m_TitleArea), kTitlesApart)
                << "the titles of " << titles[i].second << " and " << titles[j].second;
    }
}

// The pages' walk: each topic of more than a page read page by page, each page with its own lines
// and none of a page read before; then an item of the bag taken up and put back, which the
// game's trace tells of, and none of it on the terminal.
class HelpPagesWalk : public HelpWalk {};

TEST_F(HelpPagesWalk, EveryTopicShowsItsOwnPagesAndTheBagTheTerminalNoTrace)
{
    ThenTheHelp();
    std::map<int, int> numbers;
    std::vector<std::string> earlier;  // the lines of the pages read before
    for (const SampleData::HelpTopic& topic : SampleData::HelpTopics()) {
        const int number = ++numbers[topic.tab];
        if (topic.pages.size() > 1)
            ThenRead(topic, number, topic.pages.size(), earlier, nullptr);
    }
    Then("the last page", [] { return true; }, [this] { m_pPlayer->Key(kHelpKey); });
    Then("the help closed", [] { return Shown(HelpDialogWnd::kId, "btn_tab1") == nullptr; }, [this] { m_pPlayer->Key(kInventoryKey); });
    // The sword taken up from the bag and put back: the game traces both.
    Then("the bag", [] { return Shown(InvenWnd::kId, kBag) != nullptr; }, [this] { ClickFirstCell(); });
    Then("the sword held", [this] { return AgainUntil(Held() != nullptr && Held()->GetIndex() == SampleData::kItemSword); },
         [this] { ClickFirstCell(); });
    Then("the sword put back", [this] { return AgainUntil(Held() == nullptr); }, [this] { Mark(); });
    Then("the bag's answer", [this] { return MarkedFor(std::chrono::milliseconds(500)); }, [this] { m_pPlayer->Key(kInventoryKey); });
    Then("the bag closed", [] { return Shown(InvenWnd::kId, kBag) == nullptr; });
    LeaveAndCheck();
    ExpectNoTrace();
}

} // namespace HelpWalkSteps
