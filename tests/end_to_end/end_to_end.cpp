/*
 * Plays the program by script and judges what it showed and said. Tests queue steps, each a
 * readiness test with an optional act; PlayToTheEnd runs the application, whose backend calls Poll
 * to take at most one step and Presented after a frame is shown. A screenshot is settled between
 * these two through the shared m_pShot, and the file list of the screenshot folder must stay in
 * step with captures, as the two are matched by position. InstallPlayer must come before
 * PlayToTheEnd, and the checks on pictures and logged lines come after it. Free functions around
 * this lay out root copies, capture the terminal and measure pictures.
 */
#include "end_to_end.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/quorinapp.h"
#include "module/modelcenter/connect/memento.h"
#include "module/system/console/console.h"
#include "module/uihandler/handler/wndtools.h"
#include "module/uihandler/handlers.h"
#include "platform/audio_backend.h"
#include "platform/debug.h"
#include "platform/image.h"
#include "platform/window.h"
#include "missing_text.h"
#include "player_backend.h"
#include "road_driver.h"

namespace EndToEnd {

namespace fs = std::filesystem;

std::string InstalledRoot(const std::string& program)
{
    const char* root = std::getenv("TALMIRE_ROOT");
    // An unset variable and a root without the program both give an empty string, so callers have
    // one case to test. The slash added below lets them append relative paths directly.
    if (root == nullptr || !std::filesystem::exists(std::filesystem::path(root) / program))
        return "";
    return std::string(root) + "/";
}

std::string NoRootMessage(const std::string& program)
{
    const char* root = std::getenv("TALMIRE_ROOT");
    return std::string("TALMIRE_ROOT (") + (root != nullptr ? root : "unset") + ") names no installed root holding " + program +
           ": run the test through ctest (ctest --preset test -R <entry>), which lays the root out";
}

TerminalCapture::TerminalCapture(const char* traceSwitch)
{
    // The former value is kept before it is changed, along with whether there was one, since an
    // unset variable and an empty one must be restored differently.
    if (const char* value = std::getenv(Platform::kTraceVariable)) {
        m_bHadSwitch = true;
        m_strSwitch = value;
    }
    if (traceSwitch != nullptr)
        setenv(Platform::kTraceVariable, traceSwitch, 1);
    else
        unsetenv(Platform::kTraceVariable);
    testing::internal::CaptureStderr();
}

TerminalCapture::~TerminalCapture()
{
    // Google Test allows one capture of standard error at a time, so a capture that Lines has not
    // ended is ended here and its text dropped.
    if (m_bCapturing)
        testing::internal::GetCapturedStderr();
    if (m_bHadSwitch)
        setenv(Platform::kTraceVariable, m_strSwitch.c_str(), 1);
    else
        unsetenv(Platform::kTraceVariable);
}

std::vector<std::string> TerminalCapture::Lines()
{
    std::vector<std::string> lines;
    if (!m_bCapturing)
        return lines;
    // The text can be fetched only once: clearing the flag makes a second call return no lines and
    // keeps the destructor from ending the capture again.
    m_bCapturing = false;
    std::istringstream text(testing::internal::GetCapturedStderr());
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

std::string CopyOfRoot(const std::string& installed, const std::string& tag)
{
    const fs::path from(installed);
    // Takes the parent twice because the installed root ends in a slash: for "/b/root/" the first
    // parent is "/b/root" and the second "/b", so the copy lies beside the root. The process
    // number keeps tests run side by side apart.
    const fs::path to = from.parent_path().parent_path() / (tag + "-root-" + std::to_string(::getpid()));
    std::error_code failed;
    fs::remove_all(to, failed);
    fs::create_directories(to, failed);
    for (auto entry = fs::recursive_directory_iterator(from, failed); !failed && entry != fs::recursive_directory_iterator();
         entry.increment(failed)) {
        const fs::path target = to / fs::relative(entry->path(), from);
        // A directory is visited before its contents, so a target's folder is made first. Files
        // with the owner's execute bit are only linked; the others are real copies, so that a test
        // can overwrite the pack without changing the installed one.
        if (entry->is_directory())
            fs::create_directories(target, failed);
        else if ((entry->status().permissions() & fs::perms::owner_exec) != fs::perms::none)
            fs::create_symlink(entry->path(), target, failed);
        else
            fs::copy_file(entry->path(), target, failed);
    }
    EXPECT_FALSE(failed) << "no copy of " << installed << ": " << failed.message();
    return failed ? "" : to.string() + "/";
}

void RemoveRootCopy(const std::string& copy)
{
    // An empty name is what CopyOfRoot returns on failure, and nothing is removed for it. A
    // removal that fails does not fail the test.
    std::error_code ignored;
    if (!copy.empty())
        fs::remove_all(copy, ignored);
}

std::string FileText(const std::string& path)
{
    // Binary mode keeps every byte as stored. A file that cannot be opened reads as an empty
    // string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool OverwriteWithNoise(const std::string& path, std::uint64_t from, std::uint64_t to)
{
    // A range that ends at or before its start gives no noise; without the test the unsigned
    // subtraction would wrap to a huge size.
    std::string noise(to > from ? to - from : 0, '\0');
    // The fixed start value gives the same noise for the same length on every run. The byte is
    // taken from bits 16 to 23 because the low bits of such a generator repeat quickly: the lowest
    // eight recur every 256 steps.
    std::uint32_t state = 12345;
    for (char& byte : noise)
        byte = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
    // Opening for both reading and writing keeps the bytes outside the range and creates no file.
    // If the file is not there, good() is false below and file_size, which would throw, is not
    // reached.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(from));
    file.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    return file.good() && fs::file_size(path) >= to;
}

std::vector<std::string> Screenshots(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator(folder, failed)) {
        if (entry.path().extension() == ".jpg")
            files.push_back(entry.path().string());
    }
    // The directory yields its files in no set order. Callers pair them with captures by position
    // and take the last as the newest, so the names must sort in the order of writing.
    std::sort(files.begin(), files.end());
    return files;
}

Picture ReadPicture(const std::string& path)
{
    const std::string bytes = FileText(path);
    Platform::Image image;
    Platform::ImageInfo info;
    Picture picture;
    // The level list is tested before Level(0, 0) is used. The last condition ensures one texel
    // for each place in the picture, which EachTexel's indices rely on; any failure gives an empty
    // picture.
    if (!Platform::DecodeImage(bytes.data(), bytes.size(), image, info) || image.levels.empty() ||
        !Platform::DecodeTexels(image.format, image.width, image.height, image.Level(0, 0).data(), image.Level(0, 0).size(),
                                picture.texels) ||
        picture.texels.size() != std::size_t{image.width} * image.height)
        return {};
    picture.width = image.width;
    picture.height = image.height;
    return picture;
}

namespace {

// Calls visit with the index of each texel of the area inside the picture; their count.
template <typename Visit>
std::size_t EachTexel(const Picture& picture, const Area& area, Visit visit)
{
    // The area's right and bottom edges are inclusive and all four are clamped: in a picture 800
    // wide, left -5 and right 900 become 0 and 799. An area wholly outside, or an empty picture,
    // visits nothing and counts 0.
    const std::int32_t left = std::max(area.left, 0), top = std::max(area.top, 0);
    const std::int32_t right = std::min(area.right, static_cast<std::int32_t>(picture.width) - 1);
    const std::int32_t bottom = std::min(area.bottom, static_cast<std::int32_t>(picture.height) - 1);
    std::size_t count = 0;
    for (std::int32_t y = top; y <= bottom; ++y)
        for (std::int32_t x = left; x <= right; ++x, ++count)
            visit(static_cast<std::size_t>(y) * picture.width + static_cast<std::size_t>(x));
    return count;
}

// Takes eight bits out of a texel: from 0x00FF8040, shift 16 gives 255, shift 8 gives 128 and
// shift 0 gives 64. The callers here leave the top byte out of their measures.
std::uint32_t Channel(std::uint32_t texel, int shift) { return (texel >> shift) & 0xFFu; }

} // namespace

// The mean absolute difference over three channels, from 0 for equal areas to 255. One texel
// 0x102030 against 0x102430 differs by 4 in one channel, so the result is 4 / 3, about 1.33.
// Pictures of different sizes, or an area with no texels, count as wholly different, so a failed
// read cannot pass for a match.
double Difference(const Picture& a, const Picture& b, const Area& area)
{
    if (a.width != b.width || a.height != b.height)
        return 255.0;
    double sum = 0.0;
    const std::size_t count = EachTexel(a, area, [&](std::size_t at) {
        for (const int shift : {16, 8, 0})
            sum += std::abs(static_cast<double>(Channel(a.texels[at], shift)) - static_cast<double>(Channel(b.texels[at], shift)));
    });
    return count == 0 ? 255.0 : sum / (3.0 * static_cast<double>(count));
}

// A texel is lit when its brightest channel reaches the value, so a pure red counts as much as a
// white. An area without texels gives 0.
double LitShare(const Picture& picture, const Area& area, std::uint8_t value)
{
    std::size_t lit = 0;
    const std::size_t count = EachTexel(picture, area, [&](std::size_t at) {
        const std::uint32_t texel = picture.texels[at];
        if (std::max({Channel(texel, 16), Channel(texel, 8), Channel(texel, 0)}) >= value)
            ++lit;
    });
    return count == 0 ? 0.0 : static_cast<double>(lit) / static_cast<double>(count);
}

std::size_t ColourCount(const Picture& picture, const Area& area, std::uint32_t colour, std::uint8_t tolerance)
{
    std::size_t near = 0;
    EachTexel(picture, area, [&](std::size_t at) {
        const std::uint32_t texel = picture.texels[at];
        // The channels are made signed before subtracting, as an unsigned difference would wrap
        // below zero. With a wanted 128 and a tolerance of 8, a channel from 120 to 136 is close.
        const auto close = [&](int shift) { return std::abs(static_cast<int>(Channel(texel, shift)) - static_cast<int>(Channel(colour, shift))) <= tolerance; };
        if (close(16) && close(8) && close(0))
            ++near;
    });
    return near;
}

std::uint32_t BrightnessSpread(const Picture& picture, const Area& area)
{
    // The starting values are the wrong way round so that the first texel replaces both. With no
    // texel visited they would stay so and the subtraction would wrap, hence the test of the
    // count.
    std::uint32_t darkest = 255, brightest = 0;
    const std::size_t count = EachTexel(picture, area, [&](std::size_t at) {
        const std::uint32_t texel = picture.texels[at];
        const std::uint32_t value = std::max({Channel(texel, 16), Channel(texel, 8), Channel(texel, 0)});
        darkest = std::min(darkest, value);
        brightest = std::max(brightest, value);
    });
    return count == 0 ? 0 : brightest - darkest;
}

double GreyShare(const Picture& picture, const Area& area, std::uint8_t value, std::uint8_t spread)
{
    std::size_t grey = 0;
    const std::size_t count = EachTexel(picture, area, [&](std::size_t at) {
        const std::uint32_t texel = picture.texels[at];
        // The list form of minmax returns values, not references, so the pair outlives the
        // temporaries. With value 100 and spread 10, channels 110, 105, 100 count as grey, while
        // 120, 105, 100 do not.
        const auto [low, high] = std::minmax({Channel(texel, 16), Channel(texel, 8), Channel(texel, 0)});
        if (low >= value && high - low <= spread)
            ++grey;
    });
    return count == 0 ? 0.0 : static_cast<double>(grey) / static_cast<double>(count);
}

Colours CountColours(const std::string& path)
{
    const Picture picture = ReadPicture(path);
    if (picture.texels.empty())
        return {};
    std::unordered_map<std::uint32_t, std::size_t> counts;
    std::size_t most = 0;
    // The running count of each texel is compared as it grows, so the largest is known after one
    // pass. Texels are compared whole, top byte included.
    for (const std::uint32_t texel : picture.texels)
        most = std::max(most, ++counts[texel]);
    return Colours{counts.size(), static_cast<double>(most) / static_cast<double>(picture.texels.size())};
}

// Both limits are needed: a nearly blank screen can still hold many colours in a small corner, and
// then the share of its commonest colour gives it away.
bool IsPicture(const Colours& colours) { return colours.distinct >= kPictureColours && colours.mostCommonShare < kFlatShare; }

// Pins the graphics libraries loaded at the time of the call. It is called again at later points
// because a driver may load further libraries as it is used.
void KeepGlDriverLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            for (const char* driver : {"_dri.so", "libEGL", "libGL", "libgallium", "libLLVM", "libglapi"}) {
                if (name.find(driver) != std::string::npos) {
                    // RTLD_NOLOAD only finds a library that is already in the process, and
                    // RTLD_NODELETE keeps it there even when its other users close it.
                    dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);  // a second reference, never closed
                    break;
                }
            }
            // Zero continues the walk through the loaded libraries; any other value would end it
            // at the first.
            return 0;
        },
        nullptr);
}

void PlayerTest::InstallPlayer(const std::string& root)
{
    auto sdl = Platform::CreateSdlBackend();
    // A failed assertion leaves only this function, with m_pPlayer not set here, so a caller has
    // to check for a fatal failure before going on.
    ASSERT_NE(sdl, nullptr) << "SDL's offscreen video driver did not start";
    m_strScreenshots = root + "Data/screenshot";
    auto player = std::make_unique<PlayerBackend>(std::move(sdl), root + "bin/talmire", [this] { Poll(); });
    player->OnPresented([this] { Presented(); });
    // The plain pointer is taken before ownership passes to the platform. It does not own the
    // player, so TearDown clears it before the base class takes its turn.
    m_pPlayer = player.get();
    Platform::InstallBackend(std::move(player));
    Platform::InstallAudioBackend(Platform::CreateSdlAudioBackend());
}

void PlayerTest::TearDown()
{
    Platform::InstallAudioBackend(nullptr);
    KeepGlDriverLoaded();
    m_pPlayer = nullptr;
    PlatformTest::TearDown();
}

void PlayerTest::Poll()
{
    // Serving comes before the early return, so the server side goes on while the player is busy
    // or no steps are left.
    Serve();
    if (m_pPlayer == nullptr || m_pPlayer->Busy() || m_nStep >= m_Steps.size())
        return;
    const auto now = std::chrono::steady_clock::now();
    const std::uint64_t frame = m_pPlayer->Screen().Frames();
    // The first step's clock starts at the first poll, not when the step was queued, so that the
    // program's start-up does not use up its time.
    if (m_nStep == 0 && m_StepStart == std::chrono::steady_clock::time_point{}) {
        m_StepStart = now;
        m_nStepFrame = frame;
        KeepGlDriverLoaded();  // the window and its GL context stand by the first poll
    }
    Step& step = m_Steps[m_nStep];
    // Act runs in the same poll in which ready held, so what ready saw on the screen is still
    // there for it. The next step waits for another poll.
    if (step.ready()) {
        if (step.act)
            step.act();
        ++m_nStep;
        m_StepStart = now;
        // Both limits must be passed: a slow machine may take long over few frames, and a fast one
        // may show many frames in little time.
        m_nStepFrame = frame;
    } else if (frame - m_nStepFrame > kStepFrames && now - m_StepStart > kStepTime) {
        m_strStuck = step.what + " (in scene \"" + Road::Driver::SceneName() + "\", " + std::to_string(frame - m_nStepFrame) +
                     " frames later); the screen showed:\n" + m_pPlayer->Screen().Describe();
        // Moving past the last step stops further steps while the program quits, and also makes
        // PlayToTheEnd's check of the step count fail.
        m_nStep = m_Steps.size();
        Platform::PostQuitMessage(0);
    }
}

void PlayerTest::Then(std::string what, std::function<bool()> ready, std::function<void()> act)
{
    m_Steps.push_back(Step{std::move(what), std::move(ready), std::move(act)});
}

void PlayerTest::PlayToTheEnd(const std::vector<std::string>& logged)
{
    // This step is never ready, so a play that goes well ends while waiting on it. With five steps
    // queued before it, m_nStep is 5 and m_Steps holds 6, which the last check below compares. A
    // program that does not end is stopped by the step's limits.
    Then("the program's end", [] { return false; });
    EXPECT_EQ(RunApplication(0), 0);
    m_pShot = nullptr;
    for (const auto& [as, count] : retakes)
        RecordProperty(as + "_retakes", count);
    std::string lines;  // every line: the printer of a container cuts it after 32
    for (const std::string& line : logged)
        lines += line + "\n";
    EXPECT_EQ(m_strStuck, "") << "the play stopped there; logged:\n" << lines;
    EXPECT_EQ(m_nStep + 1, m_Steps.size()) << "the program ends by itself after the steps before its end";
}

const Framework::UI::IControl::IComposite* PlayerTest::ShownIn(const Framework::UI::IUIHandler* window, const std::string& name)
{
    const Framework::UI::IControl::IComposite* composite =
        window != nullptr ? Framework::UIHandler::Handler::FindComposite(*window, name) : nullptr;
    // A missing window, an unknown name and a hidden control all give null, so a step can poll
    // this before the window has opened.
    return composite != nullptr && composite->GetState().visible ? composite : nullptr;
}

const Framework::UI::IControl::IComposite* PlayerTest::Shown(std::int32_t windowId, const std::string& name)
{
    return ShownIn(Road::Driver::OpenWindow(windowId), name);
}

void PlayerTest::ClickOn(const Framework::UI::IControl::IComposite* composite)
{
    ASSERT_NE(composite, nullptr);
    // Clicks the middle of the clip rectangle: edges 100 and 180 give 140. A null control fails
    // the test without a click.
    const auto& clip = composite->GetState().clip;
    m_pPlayer->Click((clip.left + clip.right) / 2, (clip.top + clip.bottom) / 2);
}

const ScreenText& PlayerTest::Screen() const { return m_pPlayer->Screen(); }

void PlayerTest::ClickOn(const ShownText* text)
{
    ASSERT_NE(text, nullptr);
    m_pPlayer->Click(text->MiddleX(), text->MiddleY());
}

void PlayerTest::ClickBelow(const ShownText* label)
{
    ASSERT_NE(label, nullptr);
    // Aims one text height under the label's lower edge, at what stands beneath it: a bottom of
    // 120 and a height of 16 give 136.
    m_pPlayer->Click(label->MiddleX(), label->rect.bottom + label->height);
}

void PlayerTest::ThenClick(const std::string& caption, ScreenText::Match match, std::function<bool()> ready)
{
    // The caption is looked up again for the click, because the text found by the readiness test
    // is not kept. An empty extra condition counts as met.
    Then(
        "the caption \"" + caption + "\"",
        [this, caption, match, ready] { return Screen().Where(caption, match) != nullptr && (!ready || ready()); },
        [this, caption, match] { ClickOn(Screen().Where(caption, match)); });
}

void PlayerTest::Capture()
{
    KeepGlDriverLoaded();
    IDriverKernel::ms_pInstance->ExecuteConsole("rc_capture");
}

void PlayerTest::Presented()
{
    const std::shared_ptr<Shot> shot = m_pShot;
    if (shot == nullptr)
        return;
    const std::uint64_t frame = Screen().Frames();
    if (shot->asked) {
        const std::vector<std::string> shots = Screenshots(m_strScreenshots);
        // The name was added to captures before the screenshot was asked for, so the new file is
        // there once the counts agree: with two pictures kept, the third is written when the
        // folder lists three.
        if (shots.size() == captures.size()) {
            shot->asked = false;
            shot->written = true;
            shot->file = shots.back();
            // The file is taken to hold the frame presented just before this one. That frame's
            // verdict counts only if the numbers follow on, so a picture is not credited with what
            // some other frame showed.
            shot->showed = shot->lastShowed && shot->lastFrame + 1 == frame;
        }
    }
    if (shot->written)
        return;  // what its frame showed stands until it is judged
    shot->lastFrame = frame;
    shot->lastShowed = !shot->shows || shot->shows();
}

void PlayerTest::ThenPicture(const std::string& as, std::function<bool()> ready, std::function<bool()> shows, bool forGood)
{
    // The shot is shared by the step and m_pShot and carries its state from poll to poll: asked
    // for, then written, then judged, and asked for again if refused.
    auto shot = std::make_shared<Shot>();
    shot->shows = std::move(shows);
    Then("the picture \"" + as + "\"", [this, as, shot, ready = std::move(ready), forGood] {
        // Presented watches only the shot set here, so its frames begin to count when the step's
        // turn comes; a frame must be presented after that before a screenshot can be asked for.
        m_pShot = shot;
        if (shot->asked)
            return false;
        if (shot->written) {
            shot->written = false;
            if (shot->showed && IsPicture(CountColours(shot->file))) {
                m_pShot = nullptr;
                return true;
            }
            // A refused picture loses its file and its name together. Were only one removed, the
            // counts would no longer agree and later pictures would be matched to the wrong names.
            std::filesystem::remove(shot->file);
            captures.pop_back();
            ++retakes[as];
        }
        // Stands after the tests for a pending or written file, so giving up cannot leave a name
        // in captures without its picture. The step then passes with no picture.
        if (forGood && shot->shows && !shot->shows()) {
            m_pShot = nullptr;
            return true;
        }
        // Ready is asked at every poll (it may act); the screenshot is asked for once the last
        // frame presented showed what it is of, which the program then writes.
        const std::uint64_t frame = Screen().Frames();
        if (!ready() || shot->lastFrame != frame || !shot->lastShowed || (shot->everAsked && frame < shot->askedAt + kRetakeFrames))
            return false;
        // The name must be in the list before the capture is asked for, as Presented waits for as
        // many files as there are names.
        captures.push_back(as);
        shot->asked = shot->everAsked = true;
        shot->askedAt = frame;
        Capture();
        return false;
    });
}

void PlayerTest::ThenCapture(const std::string& as, std::function<bool()> ready, std::function<bool()> shows)
{
    ThenPicture(as, std::move(ready), std::move(shows), false);
}

void PlayerTest::ThenCaptureWhileShown(const std::string& as, std::function<bool()> ready, std::function<bool()> shown)
{
    // For something that may vanish before a good picture is had: the step ends once it is no
    // longer shown, so a test cannot count on a capture of this name.
    ThenPicture(as, std::move(ready), std::move(shown), true);
}

bool PlayerTest::InScene(const std::string& name)
{
    // The instance is tested first, so the scene's name is not asked for before the model's
    // connection exists.
    return Model::IConnect::ms_pInstance != nullptr && Road::Driver::SceneName() == name;
}

void PlayerTest::KeepConsoleLines()
{
    // The lines are copied out while the console still exists, so this has to run before the
    // program closes. A later call replaces the earlier lines, and without a console the list is
    // left empty.
    m_ConsoleLines.clear();
    auto* console = Framework::System::Support::IConsole::ms_pInstance;
    for (std::uint32_t line = 0; console != nullptr && line < console->GetDisplay()->GetLineCount(); ++line)
        m_ConsoleLines.push_back(console->GetDisplay()->GetLine(line));
}

std::vector<std::string> PlayerTest::CapturedLines(const std::vector<std::vector<std::string>>& more) const
{
    std::vector<std::string> lines = debugOutput;
    for (const auto* captured : {&diagnostics, &boxes, &traps, &m_ConsoleLines})
        lines.insert(lines.end(), captured->begin(), captured->end());
    for (const std::vector<std::string>& other : more)
        lines.insert(lines.end(), other.begin(), other.end());
    return lines;
}

// The expected texts are exact counts: one listed twice must show twice, no more and no fewer.
// Each occurrence is cut from its line first, and only the rest is searched for reports, so an
// expected failed check does not fail the test.
void PlayerTest::ExpectNoReports(const std::vector<std::string>& lines, const std::vector<std::string>& expected) const
{
    EXPECT_THAT(traps, testing::IsEmpty());
    constexpr const char* kMissing = "<< cannot open file >> ";
    std::set<std::string> missing;
    std::vector<int> shown(expected.size(), 0);
    // A text listed more than once is counted at its first place in the list.
    std::vector<std::size_t> firstOf(expected.size());
    // For the list a, b, a the first places are 0, 1, 0, so the third entry is skipped and the
    // shows of a are all counted at place 0, to be compared with 2.
    for (std::size_t i = 0; i < expected.size(); ++i)
        firstOf[i] = static_cast<std::size_t>(std::find(expected.begin(), expected.end(), expected[i]) - expected.begin());
    for (const std::string& whole : lines) {
        std::string line = whole;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (firstOf[i] != i)
                continue;
            // An empty text would be found at place 0 without end, hence the guard. Texts are cut
            // in the order of the list, so one that contains another must stand before it to be
            // found whole.
            for (std::size_t at = line.find(expected[i]); !expected[i].empty() && at != std::string::npos; at = line.find(expected[i])) {
                ++shown[i];
                line.erase(at, expected[i].size());
            }
        }
        // The name runs to the end of the line; with no line break the length is larger than what
        // is left and substr stops at the end. The set names a file once however often it was
        // missed.
        if (const std::size_t at = line.find(kMissing); at != std::string::npos)
            missing.insert(line.substr(at + std::strlen(kMissing), line.find_first_of("\r\n", at) - at - std::strlen(kMissing)));
        EXPECT_EQ(line.find("<< invalid file format >>"), std::string::npos) << line;
        EXPECT_EQ(line.find(" is damaged: "), std::string::npos) << line;
        // Searching backwards from place 0 can match only at the start, so the words further along
        // a line do no harm.
        EXPECT_NE(line.rfind("File: ", 0), 0u) << "a failed check: " << line;
        EXPECT_EQ(line.find("Failed check: "), std::string::npos) << whole;
        EXPECT_FALSE(TellsOfAMissingText(line)) << "a text the program asked the text table for, which lacks it: " << whole;
    }
    EXPECT_THAT(missing, testing::IsEmpty()) << "files the program could not open";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (firstOf[i] == i) {
            EXPECT_EQ(shown[i], std::count(expected.begin(), expected.end(), expected[i])) << "how often this shows: " << expected[i];
        }
    }
}

std::map<std::string, Picture> PlayerTest::CapturedPictures(const std::string& root) const
{
    const std::vector<std::string> files = Screenshots(root + "Data/screenshot");
    EXPECT_EQ(files.size(), captures.size()) << "one JPEG per capture";
    std::map<std::string, Picture> pictures;
    // Bounded by both lists, so a differing count is reported above and the pictures that do pair
    // up are still returned.
    for (std::size_t shot = 0; shot < files.size() && shot < captures.size(); ++shot) {
        pictures[captures[shot]] = ReadPicture(files[shot]);
        EXPECT_FALSE(pictures[captures[shot]].texels.empty()) << captures[shot];
    }
    return pictures;
}

void PlayerTest::ExpectPicturesKept(const std::string& root)
{
    const std::vector<std::string> shots = Screenshots(root + "Data/screenshot");
    // Fatal, because the loop below uses each file's position as an index into captures.
    ASSERT_EQ(shots.size(), captures.size()) << "one JPEG per rc_capture";
    const char* keep = std::getenv("TALMIRE_SCREENSHOTS");
    for (std::size_t shot = 0; shot < shots.size(); ++shot) {
        const Colours colours = CountColours(shots[shot]);
        EXPECT_GE(colours.distinct, kPictureColours) << captures[shot];
        EXPECT_LT(colours.mostCommonShare, kFlatShare) << captures[shot];
        RecordProperty(captures[shot] + "_colours", static_cast<int>(colours.distinct));
        RecordProperty(captures[shot] + "_most_common_percent", static_cast<int>(colours.mostCommonShare * 100));
        // Copies are kept only when the variable is set; a picture of the same name from an
        // earlier run is replaced.
        if (keep != nullptr) {
            std::filesystem::create_directories(keep);
            std::filesystem::copy_file(shots[shot], std::filesystem::path(keep) / (captures[shot] + ".jpg"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
}

} // namespace EndToEnd

bool EndToEnd::Within(int seconds, const std::function<bool()>& done)
{
    // Looks a hundred times a second, so 2 seconds make 200 looks, and once more after the last
    // sleep. Zero seconds still asks once.
    for (int look = 0; look < seconds * 100; ++look) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}
