#pragma once
// What the renderer's tests share: a kernel that is not started but has a console, a message pool,
// a clock the test sets and option values the test sets; a main window whose procedure is the
// kernel's; the recording device back end; and helpers to run console lines and read the console.

#include <gmock/gmock.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data_installation.h"
#include "module/driverkernel/driverkernel.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "module/renderer/rendercore/rendercore.h"
#include "module/resmanager/resmanager.h"
#include "module/driverkernel/table/optiontable.h"
#include "module/renderer/device/dxmgr.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/console/console.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "platform/render_recording.h"
#include "platform/window.h"
#include "fixed_options.h"
#include "platform_fixture.h"
#include "set_clock.h"

inline Platform::LRESULT RendererTestWindowProc(Platform::WindowHandle window, std::uint32_t message,
                                                Platform::WPARAM wParam, Platform::LPARAM lParam)
{
    if (IDriverKernel::ms_pInstance != nullptr)
        return IDriverKernel::ms_pInstance->WndProc(window, message, wParam, lParam);
    return Platform::DefWindowProc(window, message, wParam, lParam);
}

class RendererTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        kernel = std::make_unique<CDriverKernel>();
        // The kernel deletes these three with itself.
        new Framework::System::Message::Allocator();
        new Framework::System::Support::Console::Provider();
        clock = new SetClock();
        options = std::make_unique<FixedOptions>();
        options->record.mode = 0;  // windowed
        options->record.width = 800;
        options->record.height = 600;

        Platform::WindowClass windowClass;
        windowClass.procedure = RendererTestWindowProc;
        windowClass.className = "Renderer";
        Platform::RegisterClass(windowClass);
        Platform::Rect rect{100, 50, 900, 650};
        Platform::AdjustWindowRect(rect, kWindowStyle, false);
        window = Platform::CreateWindowEx(0, "Renderer", "Talmire", kWindowStyle, rect.left, rect.top,
                                          rect.right - rect.left, rect.bottom - rect.top, 0, 0);
        ASSERT_NE(window, 0u);
        kernel->GetPropertyManager()->SetValue("WindowHandle", Util::Format("%lX", static_cast<unsigned long>(window)));
    }

    void TearDown() override
    {
        options.reset();
        kernel.reset();
        PlatformTest::TearDown();
    }

    Platform::RecordingRender& Render() { return backend->Render(); }

    // The console lines printed since the last call.
    std::vector<std::string> TakeConsoleLines()
    {
        std::vector<std::string> lines;
        auto* display = Framework::System::Support::IConsole::ms_pInstance->GetDisplay();
        for (std::uint32_t i = m_consoleSeen; i < display->GetLineCount(); ++i)
            lines.push_back(display->GetLine(i));
        m_consoleSeen = display->GetLineCount();
        return lines;
    }

    // Parses a console line into its command message (the test asserts that it fits).
    std::unique_ptr<CConsoleCommandMsg> Command(const std::string& line)
    {
        std::unique_ptr<CConsoleCommandMsg> command(kernel->GetCommandFilter()->Parse(line));
        EXPECT_NE(command, nullptr) << line;
        return command;
    }

    // The registered entry of a console word; null when the word is not registered.
    static const ConsoleCommandEntry* Registered(const std::string& word)
    {
        return Framework::System::Support::Console::ICommand::ms_pInstance->Find(word);
    }

    // Windowed settings of 800 x 600 for the window.
    DeviceSettings Settings() const
    {
        DeviceSettings settings;
        settings.zBufferDepth = 32;
        settings.textureDepth = 32;
        settings.width = 800;
        settings.height = 600;
        settings.displayDepth = 32;
        settings.windowed = 1;
        settings.window = window;
        settings.clearColorTarget = 1;
        return settings;
    }

    static constexpr std::uint32_t kWindowStyle = Platform::WS_VISIBLE | Platform::WS_CAPTION | Platform::WS_SYSMENU |
                                                  Platform::WS_THICKFRAME | Platform::WS_MINIMIZEBOX;

    std::unique_ptr<CDriverKernel> kernel;
    std::unique_ptr<FixedOptions> options;
    SetClock* clock = nullptr;
    Platform::WindowHandle window = 0;

private:
    std::uint32_t m_consoleSeen = 0;
};

// A renderer test over loose data files in a temporary installation (see DataInstallation).
class ResourceRendererTest : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        data = std::make_unique<DataInstallation>(std::filesystem::temp_directory_path().string());
        root = data->Root();
        ASSERT_FALSE(root.empty());
        backend->SetModulePath(root + "bin/talmire");  // files are read only inside the installation
    }

    void TearDown() override
    {
        core.reset();
        data.reset();
        RendererTest::TearDown();
    }

    void Write(const std::string& name, const std::string& contents) const { data->Write(name, contents); }

    // The program's effect files in the shader folder.
    void WriteEffects() const { data->WriteEffects(); }

    // A render core on the recording device with the settings.
    void MakeCore(const DeviceSettings& settings)
    {
        core = std::make_unique<CRenderCore>();
        ASSERT_TRUE(core->Initialize(settings));
    }

    std::unique_ptr<DataInstallation> data;
    std::string root;  // the installation, ending in '/'
    std::unique_ptr<CRenderCore> core;
};
