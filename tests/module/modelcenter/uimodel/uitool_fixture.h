#pragma once
// The tool UI library's test fixture: a recording kernel on a 1024 x 768 display with a measurer
// of 7 pixels a byte and lines 12 high, the console registry, the game mode, an installation with
// the full command table, and the manager with its table loaded. Windows are added from scripts
// written to the installation.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data_installation.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/dollstage/message/papermsg.h"
#include "module/modelcenter/systemmodel/mode.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol.h"
#include "module/modelcenter/uimodel/uimanager.h"
#include "module/modelcenter/uimodel/uiwindow/uiwindow.h"
#include "module/system/console/console.h"
#include "module/system/message/message.h"
#include "platform_fixture.h"
#include "recording_kernel.h"
#include "tool_mouse.h"
#include "tool_ui_files.h"
#include "ui_text.h"

class ToolUITest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        kernel.GetPropertyManager()->SetValue("display_width", "1024");
        kernel.GetPropertyManager()->SetValue("display_height", "768");
        kernel.SetTextMeasurer(&measurer);
        data = std::make_unique<DataInstallation>(std::filesystem::temp_directory_path().string());
        backend->SetModulePath(data->Root() + "bin/talmire");
        data->Write(ToolUIFiles::kCommandTableFile, ToolUIFiles::CommandTable());
        manager = std::make_unique<CUIManager>();
        manager->InitCommands();
    }
    void TearDown() override
    {
        manager.reset();
        data.reset();
        PlatformTest::TearDown();
    }

    // Writes the script and adds a window of the name on it (its own name as the parent name).
    CUIWindow* Add(const std::string& name, const std::string& script, const std::string& parent = "")
    {
        data->Write("ui/test/" + name + ".txt", script);
        auto* window = new CUIWindow();
        window->SetName(name);
        window->SetScriptFile("UI\\Test\\" + name + ".txt");
        manager->AddWindow(window, parent.empty() ? name : parent);
        return window;
    }
    CUIControl* Control(CUIWindow* window, const std::string& name) const
    {
        CUIControl* control = window->FindControlByName(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // The last paper message of the class posted for the control; null when none.
    template <typename Message>
    const Message* Last(const CUIControl* control) const
    {
        const Message* last = nullptr;
        for (const Message* message : kernel.PostedOf<Message>()) {
            if (message->GetTarget() == static_cast<std::uint32_t>(control->GetId()))
                last = message;
        }
        return last;
    }
    std::pair<std::int32_t, std::int32_t> PaperAt(const CUIControl* control) const
    {
        const CPaperMoveMsg* move = Last<CPaperMoveMsg>(control);
        return move != nullptr ? std::pair{move->m_nX, move->m_nY} : std::pair{-1, -1};
    }
    // A mouse event of the kind at the control, as the stage's mouse posts it.
    bool Mouse(const CUIControl* control, std::uint32_t kind, std::int32_t x = 0, std::int32_t y = 0)
    {
        MouseRecord record;
        record.pickKind = MouseRecord::kPanel;
        record.pickId = static_cast<std::uint32_t>(control->GetId());
        record.x = x;
        record.y = y;
        CMouseEventMsg message(static_cast<std::uint32_t>(control->GetId()), kind, record);
        return manager->OnMessage(&message);
    }
    // A left drag step from the previous cursor to the cursor, begun on the control, with the
    // cursor over the paper of the id given (none by default).
    bool Drag(const CUIControl* control, std::int32_t fromX, std::int32_t fromY, std::int32_t x, std::int32_t y, bool dropped,
              std::int32_t over = -1)
    {
        const PressRecord press = LeftDragOnPanel(static_cast<std::uint32_t>(control->GetId()));
        MouseRecord record;
        record.previousX = fromX;
        record.previousY = fromY;
        record.x = x;
        record.y = y;
        if (over != -1)
            record.SetPick(MouseRecord::kPanel, static_cast<std::uint32_t>(over), 0.0f, 0.0f, 0.0f);
        CDragNDropMsg message(static_cast<std::uint32_t>(control->GetId()), dropped ? 1 : 0, press, record);
        return manager->OnMessage(&message);
    }

    // A click as the stage's mouse ends it: a drop over the control's own paper.
    bool Click(const CUIControl* control) { return Drag(control, 0, 0, 0, 0, true, control->GetId()); }

    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    UIDoubles::ByteMeasurer measurer;
    Framework::System::Support::Console::Provider console;
    Framework::ModelCenter::Mode::Provider mode;
    std::unique_ptr<DataInstallation> data;
    std::unique_ptr<CUIManager> manager;
};

// Records the events that reach a window.
class EventWindow final : public CUIWindow {
public:
    bool OnControlEvent(const ControlEvent& event) override
    {
        events.push_back(event.name + ":" + std::to_string(event.argument1));
        return CUIWindow::OnControlEvent(event);
    }
    std::vector<std::string> events;
};
