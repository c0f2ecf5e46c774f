#pragma once
// A window built from a layout with the real controls, the draw provider and a recording kernel
// that measures 7 pixels per byte; the window's handler records the control events and takes the
// subtypes a test names. The keyboard's Insert state is the platform's.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "module/dollstage/message/panelmsg.h"
#include "module/system/message/message.h"
#include "module/ui/construct.h"
#include "module/ui/control.h"
#include "module/ui/uihandler.h"
#include "module/ui/window.h"
#include "module/uihandler/draw/provider.h"
#include "platform/input.h"
#include "platform/window.h"
#include "platform_fixture.h"
#include "recording_kernel.h"
#include "ui_text.h"

class RecordingHandler final : public Framework::UI::IUIHandler {
public:
    // Writes "name subtype parameter".
    bool OnEvent(std::int32_t, const std::string& name, std::int32_t subtype, std::int32_t parameter) override
    {
        events.push_back(name + " " + std::to_string(subtype) + " " + std::to_string(parameter));
        return takes.count(subtype) != 0;
    }

    std::vector<std::string> events;
    std::set<std::int32_t> takes;
};

class TextControlTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        kernel.SetTextMeasurer(&measurer);
    }
    void TearDown() override
    {
        if (window != nullptr)
            Framework::UI::IWindow::IFactory::ms_pInstance->DestroyWindow(window);
        window = nullptr;
        EXPECT_TRUE(traps.empty()) << traps.front();
        PlatformTest::TearDown();
    }

    // Builds the window of the lines; the test fails when none is made.
    void Build(const std::vector<std::string>& lines)
    {
        window = Framework::UI::IWindow::IBuilder::ms_pInstance->Build(lines);
        ASSERT_NE(window, nullptr);
        window->SetHandler(&handler);
    }

    Framework::UI::IControl::IComposite* Find(const std::string& name) const { return window->FindByName(name); }

    template <typename Control>
    Control* ControlOf(const std::string& name) const
    {
        Framework::UI::IControl::IComposite* composite = Find(name);
        return composite != nullptr ? dynamic_cast<Control*>(composite->GetControl()) : nullptr;
    }

    std::uint32_t IdOf(const std::string& name) const { return static_cast<std::uint32_t>(Find(name)->GetId()); }

    // The text lines last posted for the composite's panel; empty when none was.
    std::vector<std::string> Drawn(const std::string& name) const
    {
        std::vector<std::string> lines;
        for (const auto* text : kernel.PostedOf<Framework::DollStage::Message::Panel::Text>()) {
            if (text->GetPanelId() != IdOf(name))
                continue;
            lines.clear();
            for (const auto& line : text->m_Lines)
                lines.push_back(line.text);
        }
        return lines;
    }

    // The caret last posted for the composite's panel; null when none was.
    const Framework::DollStage::Message::Panel::Caret* LastCaret(const std::string& name) const
    {
        const Framework::DollStage::Message::Panel::Caret* last = nullptr;
        for (const auto* caret : kernel.PostedOf<Framework::DollStage::Message::Panel::Caret>()) {
            if (caret->GetPanelId() == IdOf(name))
                last = caret;
        }
        return last;
    }

    // Offers the message to the composite of the name, as the window's focus routing does.
    bool Send(const std::string& name, Framework::System::IMessage&& message)
    {
        return Find(name)->OnMessage(&message);
    }

    // Presses Insert on the platform's keyboard: its toggle state flips.
    void PressInsert()
    {
        using namespace Platform;
        if (keyWindow == 0) {
            WindowClass cls;
            cls.procedure = [](WindowHandle w, std::uint32_t m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); };
            cls.className = "Keys";
            RegisterClass(cls);
            keyWindow = CreateWindowEx(0, "Keys", "keys", WS_VISIBLE, 0, 0, 64, 64, 0, 0);
        }
        backend->QueueInput(keyWindow, WM_KEYDOWN, VK_INSERT, 1);
        backend->QueueInput(keyWindow, WM_KEYUP, VK_INSERT, 1 | (3u << 30));
        Msg msg;
        while (PeekMessage(msg, 0, 0, 0, PM_REMOVE)) {
        }
    }

    Framework::System::Message::Allocator pool; // before the kernel that keeps the posted messages
    RecordingKernel kernel;
    UIDoubles::ByteMeasurer measurer;
    UIDoubles::HeldKeys keys;
    Framework::UIHandler::Draw::Factory draws;
    Framework::UI::Construct::Provider construct;
    RecordingHandler handler;
    Framework::UI::IWindow* window = nullptr;
    Platform::WindowHandle keyWindow = 0;
};
