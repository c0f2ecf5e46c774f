/*
 * Drives a CMaptool through OnMessage: the input helpers each build one message on the stack, pass
 * it to Offer and return whether the editor took it. Heights are read and set through the editor's
 * resource messenger instead, so a test can plant a start value and compare what a stroke made of
 * it. SetUp does not make a map, so a derived fixture calls Create before it uses heights or
 * strokes.
 */
#pragma once
// The map editor's test fixture: the tool UI fixture with a recording environment and day cycle, a
// frame clock the test sets, the scripted file dialog and the editor made and started. Maps are
// written through the map writer into the installation's map folder.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "../uimodel/uitool_fixture.h"
#include "camera_fake.h"
#include "module/controller/message/inputmsg.h"
#include "module/driverkernel/data/buffer.h"
#include "module/driverkernel/data/map.h"
#include "module/driverkernel/data/maphelper.h"
#include "module/modelcenter/message/producermsg.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptool.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolmsg.h"
#include "module/system/console/commandmsg.h"
#include "platform/dialog.h"
#include "platform/memory_dialog.h"
#include "set_clock.h"

class MaptoolTest : public ToolUITest {
protected:
    using DataMap = Framework::DriverKernel::Data::Map;

    void SetUp() override
    {
        ToolUITest::SetUp();
        auto owned = std::make_unique<Platform::ScriptedDialogBackend>();
        // The raw pointer is taken before the move, because the backend's ownership goes to the
        // platform; tests use it to queue answers and read the requests.
        dialogs = owned.get();
        Platform::InstallDialogBackend(std::move(owned));
        maptool = std::make_unique<CMaptool>();
        maptool->Init();
    }
    void TearDown() override
    {
        // The editor goes first, while the dialog backend and the base fixture's services it was
        // made with still exist.
        maptool.reset();
        Platform::InstallDialogBackend(nullptr);
        ToolUITest::TearDown();
    }

    // The bytes of a W x H map as the map writer writes them, changed by furnish first.
    static std::string MapBytes(std::uint32_t width, std::uint32_t height,
                                const std::function<void(DataMap&)>& furnish = nullptr)
    {
        const std::unique_ptr<DataMap> map = Framework::DriverKernel::Data::Helper::CreateBlankMap(width, height);
        if (furnish)
            furnish(*map);
        Framework::DriverKernel::Data::Buffer buffer(1u << 20);
        map->Save(buffer);
        // GetCurrent is the number of bytes written, not the buffer's size. It is passed as the
        // length because the data holds zero bytes that would otherwise end the string.
        return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetCurrent());
    }
    void WriteMap(const std::string& name, std::uint32_t width, std::uint32_t height,
                  const std::function<void(DataMap&)>& furnish = nullptr)
    {
        data->Write("Map/" + name, MapBytes(width, height, furnish));
    }

    // The message lives only for this call, on the caller's stack. The result is the editor's
    // answer: true when it took the message.
    bool Offer(Framework::System::IMessage& message) { return maptool->OnMessage(&message); }
    bool Create(const std::string& name, std::int32_t width, std::int32_t height)
    {
        CPDCreateMapMsg create(name, width, height);
        return Offer(create);
    }
    bool Console(const std::string& word, std::vector<std::string> args)
    {
        CConsoleCommandMsg command(word, std::move(args), word);
        return Offer(command);
    }
    // Sends the key-down alone; the key stays held for the editor until KeyUp.
    bool Key(std::uint32_t key)
    {
        CKeyDownMsg down(key);
        return Offer(down);
    }
    bool KeyUp(std::uint32_t key)
    {
        CKeyUpMsg up(key);
        return Offer(up);
    }
    bool Menu(std::int32_t command)
    {
        CMaptoolbarMenuMsg menu(command);
        return Offer(menu);
    }
    bool Edit(std::int32_t kind, const std::string& text)
    {
        CMaptoolEditControlMsg edit(kind, text);
        return Offer(edit);
    }
    // The screen point and the world point are independent, so a test can move the cursor without
    // moving the picked spot, or the reverse. The pick's height is 0 whatever the map's height
    // there.
    static MouseRecord Record(std::int32_t x, std::int32_t y, float worldX, float worldZ, std::uint32_t modifiers = 0)
    {
        MouseRecord record;
        record.x = x;
        record.y = y;
        record.SetPick(MouseRecord::kGround, kTerrain, worldX, 0.0f, worldZ);
        record.modifiers = modifiers;
        return record;
    }
    // A button event at the screen point over the world point, on the target (the terrain).
    bool Mouse(std::uint32_t kind, std::int32_t x, std::int32_t y, float worldX, float worldZ,
               std::uint32_t target = kTerrain)
    {
        // The kinds the tests send are 1, 3 and 5 for a left, right and middle press and 7 for the
        // cursor coming in. The target can differ from the terrain, but the record's pick still
        // names the terrain.
        CMouseEventMsg message(target, kind, Record(x, y, worldX, worldZ));
        return Offer(message);
    }
    // A drag step (or its drop) of the button.
    bool Drag(std::int32_t button, std::int32_t x, std::int32_t y, float worldX, float worldZ, bool dropped = false,
              std::uint32_t modifiers = 0)
    {
        PressRecord press;
        // The press is marked as held and already dragging, so one call is a complete step. No
        // press is sent first: a test that needs an anchor or a last position calls Mouse before
        // it.
        press.dragging = 1;
        press.state = PressRecord::kHeld;
        press.button = button;
        CDragNDropMsg message(kTerrain, dropped ? 1 : 0, press, Record(x, y, worldX, worldZ, modifiers));
        return Offer(message);
    }
    float Height(std::int32_t col, std::int32_t row) { return maptool->GetResMessenger().GetVertexHeight(col, row); }
    void SetHeight(std::int32_t col, std::int32_t row, float height)
    {
        // Goes past the brushes and the undo, so a planted height leaves no record.
        maptool->GetResMessenger().SetVertexHeight(col, row, height);
    }

    static constexpr std::uint32_t kTerrain = 2;

    FakeEnvironment environment;
    FakeSystemEnvironment day;
    SetClock clock;
    // Not owned, and dangling once TearDown has replaced the backend.
    Platform::ScriptedDialogBackend* dialogs = nullptr;
    std::unique_ptr<CMaptool> maptool;
};
