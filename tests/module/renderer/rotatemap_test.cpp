// The map rotation of the console word "rc_rotatemap", on map files of an installation.

#include <memory>
#include <string>

#include "module/driverkernel/data/buffer.h"
#include "module/driverkernel/data/map.h"
#include "module/driverkernel/data/maphelper.h"
#include "module/driverkernel/data/mapobject.h"
#include "module/renderer/rendercore/rendercore.h"
#include "module/system/console/commandmsg.h"
#include "module/system/console/console.h"
#include "module/system/message/message.h"
#include "renderer_fixture.h"
#include "tests/module/resmanager/resmanager_fixture.h"

namespace RotateMapTesting {

namespace Data = Framework::DriverKernel::Data;

// Adds to the resource manager's fixture what the console word needs: a console, a window and a
// render core that receives the message.
class RotateMapTest : public ResManagerTest {
protected:
    void SetUp() override
    {
        ResManagerTest::SetUp();
        new Framework::System::Support::Console::Provider();  // the kernel deletes it
        Platform::WindowClass windowClass;
        windowClass.procedure = RendererTestWindowProc;
        windowClass.className = "Renderer";
        Platform::RegisterClass(windowClass);
        // The window comes before the core, whose settings carry its handle.
        window = Platform::CreateWindowEx(0, "Renderer", "Talmire", Platform::WS_VISIBLE, 0, 0, 320, 240, 0, 0);
        DeviceSettings settings;
        settings.windowed = 1;
        settings.window = window;
        core = std::make_unique<CRenderCore>();
        ASSERT_TRUE(core->Initialize(settings));
        // Read last, so that lines printed while the core was made do not shift the positions a
        // test checks.
        firstLine = Framework::System::Support::IConsole::ms_pInstance->GetDisplay()->GetLineCount();
    }

    void TearDown() override
    {
        // The core goes while the base fixture still stands.
        core.reset();
        ResManagerTest::TearDown();
    }

    // Whether the core took the word with the two arguments.
    bool Rotate(const std::string& name, const std::string& kind)
    {
        // Builds the message directly from word, arguments and full line, so no command filter
        // takes part.
        CConsoleCommandMsg command("rc_rotatemap", {name, kind}, "rc_rotatemap " + name + " " + kind);
        return core->OnMessage(&command);
    }

    void Write(const std::string& folder, const std::string& name, const Framework::DriverKernel::IData& data)
    {
        // Save has to fit into these 200000 bytes, or the assertion reports it.
        Data::Buffer buffer(200000);
        ASSERT_TRUE(data.Save(buffer));
        WriteData(folder, name, std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetCurrent()));
    }

    template <typename T>
    std::unique_ptr<T> Read(const std::string& name, ResourceType type)
    {
        // Opens the file through the resource manager. The result is null when nothing could be
        // opened or when the data is of another type than T, so callers check it first.
        std::unique_ptr<Framework::DriverKernel::IData> data = Framework::ResManager::OpenResource({name, type});
        return std::unique_ptr<T>(dynamic_cast<T*>(data.release()));
    }

    Platform::WindowHandle window = 0;
    std::unique_ptr<CRenderCore> core;
    std::uint32_t firstLine = 0;  // the first console line after the core's own
};

TEST_F(RotateMapTest, AQuarterTurnTurnsTheMapAndItsObjectsOnTheOldSides)
{
    // Names the folder in which the object file is written below.
    kernel->GetPropertyManager()->SetValue("path_mapobject", "Object\\");
    // 16 columns, 32 rows; one object at column 2, row 5.
    std::unique_ptr<Data::Map> map = Data::Helper::CreateBlankMap(16, 32);
    // Marks one corner with a height, so that its place after the turn can be found.
    map->GetStock().vecHeight[0] = 7.0f;  // vertex (0, 0)
    Write("Map", "field.map", *map);
    Data::MapObject objects;
    Data::MapObjectRecord record;
    record.position = {2.0f, 5.0f};
    record.orientation = {0.0f, 0.0f, 0.0f, 1.0f};
    record.name = "tree";
    objects.AddRecord(record);
    Write("Object", "field.mol", objects);

    EXPECT_FALSE(Rotate("field", "1"));  // acts, and lets the word go on

    std::unique_ptr<Data::Map> turned = Read<Data::Map>("field.map", ResourceType::Map);
    ASSERT_NE(turned, nullptr);
    // A quarter turn swaps the sides: 16 x 32 becomes 32 x 16.
    EXPECT_EQ(turned->GetStock().dwWidth, 32u);
    EXPECT_EQ(turned->GetStock().dwHeight, 16u);
    // Kind 1 takes vertex (col, row) to (H - row, col): (0, 0) goes to (32, 0).
    EXPECT_EQ(turned->GetStock().vecHeight[32], 7.0f);
    std::unique_ptr<Data::MapObject> moved = Read<Data::MapObject>("field.mol", ResourceType::MapObject);
    ASSERT_NE(moved, nullptr);
    ASSERT_EQ(moved->GetCount(), 1u);
    // The object follows the same rule with the old height of 32: (2, 5) goes to (32 - 5, 2) =
    // (27, 2). Using the new height of 16 would give 11 instead of 27.
    EXPECT_EQ(moved->GetRecords()[0].position, (Platform::Vector2{27.0f, 2.0f}));
    EXPECT_EQ(moved->GetRecords()[0].name, "tree");
    // The next use of the map reads the turned file.
    EXPECT_FALSE(Repository().Exists({"field.map", ResourceType::Map}));
}

TEST_F(RotateMapTest, ANameOutsideTheMapFolderOrOfNoMapTouchesNothing)
{
    std::unique_ptr<Data::Map> map = Data::Helper::CreateBlankMap(16, 16);
    Write("Map", "field.map", *map);
    // The bytes are kept for comparison because Rotate returns false after a successful turn too
    // and cannot show a refusal.
    const std::string before = ReadFile("Data/Map/field.map");
    // The first name would lead back to the existing map, yet it is refused for its form. The next
    // two start at a root, and the last is well formed but has no file.
    for (const char* name : {"../Map/field", "/tmp/field", "\\field", "missing"})
        EXPECT_FALSE(Rotate(name, "1")) << name;
    EXPECT_EQ(ReadFile("Data/Map/field.map"), before);
    auto* display = Framework::System::Support::IConsole::ms_pInstance->GetDisplay();
    // Each of the four names prints one line, so the answer to missing stands at firstLine + 3.
    ASSERT_EQ(display->GetLineCount(), firstLine + 4);
    EXPECT_EQ(display->GetLine(firstLine), "rc_rotatemap: the map name must stay inside the map folder: ../Map/field");
    EXPECT_EQ(display->GetLine(firstLine + 3), "rc_rotatemap: no map missing");
}

} // namespace RotateMapTesting
