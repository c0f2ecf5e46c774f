// The damaged pack walks: the installed program over a copy of its root whose pack holds noise
// where files were, its index whole. Every file of the pack that the program reads and cannot use
// is named in a box as damaged, never as missing, and once only; the screen never stays black;
// and a world whose map cannot be loaded is not entered: the box says so and the player is back
// at the character selection, from where the window's close ends the program.

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "module/driverkernel/data/blocked/pack.h"
#include "module/modelcenter/scene/scenes.h"
#include "world_walk.h"

// The names stand in a namespace of their own: the folder's tests are compiled together.
namespace DamagedPackWalkSteps {

namespace {

namespace fs = std::filesystem;
using Framework::DriverKernel::Data::Loader::Blocked::Pack;

// The game map of the ready-made character, in the pack.
constexpr const char* kGameMap = "Data/Map/greenfold.map";
// What the boxes say of a file, and of the world whose map could not be loaded.
constexpr const char* kDamaged = " is damaged: ";
constexpr const char* kNotEntered = " cannot be loaded, so the world cannot be entered.";
// How long, in the program's game time, the selection takes to fade in.
constexpr std::chrono::milliseconds kFadeIn{1000};

} // namespace

class DamagedPackWalk : public EndToEnd::WorldWalk {
protected:
    // Noise over the bytes [from, to) of the copy's pack.
    void Overwrite(std::uint64_t from, std::uint64_t to)
    {
        ASSERT_TRUE(EndToEnd::OverwriteWithNoise(m_Root + "data/data.pak", from, to));
        m_nFrom = from;
        m_nTo = to;
    }
    std::uint64_t PackSize() const { return fs::file_size(m_Root + "data/data.pak"); }
    // The pack's entry of the name (as the index holds it); a failure when there is none.
    Framework::DriverKernel::Data::Loader::Blocked::PackIndexEntry Entry(const std::string& name) const
    {
        const auto pack = Pack::Open(m_Root + "data/data.hd", m_Root + "data/data.pak");
        const auto* entry = pack != nullptr ? pack->Find(name) : nullptr;
        EXPECT_NE(entry, nullptr) << name;
        return entry != nullptr ? *entry : Framework::DriverKernel::Data::Loader::Blocked::PackIndexEntry{};
    }
    // Whether a box has said the text.
    bool Boxed(const std::string& text) const
    {
        return std::any_of(boxes.begin(), boxes.end(), [&text](const std::string& box) { return box.find(text) != std::string::npos; });
    }
    // The text of the box that names the pack's file of the name as damaged.
    std::string DamagedInPack(const std::string& name) const { return name + " in " + m_Root + "data/data.pak" + kDamaged; }

    // The steps from the start menu to the selection (its screenshot kept as `selection`), into
    // the world and back at the selection once the box has said that the world's map cannot be
    // loaded (its screenshot kept as `back`); then the window's close, which ends the program.
    void ThenTheWorldIsNotEntered(const std::string& selection, const std::string& back)
    {
        ThenLogIn();
        Then("the selection's fade", [] { return true; }, [this] { Mark(); });
        ThenCapture(selection, [this] { return MarkedFor(kFadeIn); });
        ThenEnterWorld();
        Then("back at the selection, the box said why",
             [this] {
                 return Boxed(kNotEntered) && InScene("SceneCharSelect") && Selection()->GetCharacterCount() == 1 &&
                        Screen().Where(kCharacter) != nullptr;
             },
             [this] { Mark(); });
        ThenCapture(back, [this] { return MarkedFor(kFadeIn); });
        Then("the window's close", [] { return true; }, [this] {
            KeepConsoleLines();
            m_pPlayer->Close();
        });
        PlayToTheEnd(serverLines);
    }

    // Every box names a file of the pack as damaged, one that the noise covers, and never twice;
    // or it is the box of the world not entered, which names the game map; the files of the
    // names are among those named. No line calls a file of the noise missing.
    void ExpectDamageNamed(const std::vector<std::string>& named)
    {
        std::vector<std::string> told;
        for (const std::string& box : boxes) {
            if (box.find(kNotEntered) != std::string::npos) {
                EXPECT_THAT(box, testing::HasSubstr(std::string("The map ") + kGameMap + " in " + m_Root + "data/data.pak"));
                continue;
            }
            const std::size_t in = box.find(" in " + m_Root + "data/data.pak" + kDamaged);
            ASSERT_NE(in, std::string::npos) << box;
            const std::string name = box.substr(box.find(": ") + 2, in - box.find(": ") - 2);
            EXPECT_THAT(told, testing::Not(testing::Contains(name))) << "told twice: " << name;
            told.push_back(name);
            const auto entry = Entry(name);
            EXPECT_TRUE(entry.offset < m_nTo && entry.offset + entry.size > m_nFrom) << name << " lies outside the noise";
        }
        for (const std::string& name : named)
            EXPECT_THAT(told, testing::Contains(name));
        EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(), [](const std::string& box) { return box.find(kNotEntered) != std::string::npos; }),
                  1);
        EXPECT_THAT(boxes, testing::Each(testing::Not(testing::HasSubstr("missing"))));
        // The trace's "missing!!" is the pack's lookup of a name it does not hold (a loose file).
        const auto pack = Pack::Open(m_Root + "data/data.hd", m_Root + "data/data.pak");
        ASSERT_NE(pack, nullptr);
        for (const std::string& line : CapturedLines({serverLines})) {
            if (const std::size_t end = line.find(" missing!!"); end != std::string::npos) {
                const std::size_t start = line.rfind(' ', end - 1) + 1;
                EXPECT_EQ(pack->Find(line.substr(start, end - start)), nullptr) << line;
            }
        }
    }

    std::uint64_t m_nFrom = 0;
    std::uint64_t m_nTo = 0;
};

TEST_F(DamagedPackWalk, NoiseOverTheMiddleThirdIsNamedFileByFileAndTheWorldIsNotEntered)
{
    const std::uint64_t size = PackSize();
    Overwrite(size / 3, size / 3 * 2);
    ThenTheWorldIsNotEntered("damaged-pack-selection", "damaged-pack-back");
    // The fade scripts of the logo and the scenes, the selection's stage and the game map lie in
    // the noise.
    ExpectDamageNamed({"Data/Producer/SceneFadeIn.txt", "Data/Producer/SceneFadeOut.txt", "Data/Map/stage.map", kGameMap});
    ExpectPicturesKept(m_Root);
}

TEST_F(DamagedPackWalk, AGameMapEndingInNoiseIsNamedAndTheWorldIsNotEntered)
{
    // The map's last kilobyte: its grids read whole, its lists run past its end.
    const auto map = Entry(kGameMap);
    Overwrite(map.offset + map.size - 1024, map.offset + map.size);
    ThenTheWorldIsNotEntered("damaged-map-selection", "damaged-map-back");
    ExpectDamageNamed({kGameMap});
    ExpectPicturesKept(m_Root);
}

} // namespace DamagedPackWalkSteps
