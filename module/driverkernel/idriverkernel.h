#pragma once
// The process-wide service locator and owner of the main window. Every subsystem posts its
// messages through it and reaches the kernel managers, the window listeners and the message pump.

#include <cstdint>
#include <string>

#include "framework/common/singleton.h"
#include "platform/window.h"

namespace Framework::System {
class IMessage;
}
namespace Framework::ResManager {
class IResource;
}
namespace Network {
class IManager;
}
namespace ItemShapeTable {
class CItemShapeTable;
}
class IEventListener;
class ILogManager;
class IPropertyManager;
class ITimeManager;
class ICommandFilter;
class IProfiler;
class IIDFactory;
class ISystemInformation;

// A window-message listener registered with the kernel.
class IWndEventListener {
public:
    virtual ~IWndEventListener() = default;
    // True when the window message was consumed.
    virtual bool OnWndMessage(std::uint32_t message, Platform::WPARAM wParam, Platform::LPARAM lParam) = 0;
};

// Measures text in pixels for a font index (installed by the renderer).
class IFontDescription {
public:
    virtual ~IFontDescription() = default;
    // The text's width and height in pixels in the font.
    virtual void MeasureText(int font, const char* text, int& width, int& height) = 0;
};

// Told of texture resources that load and that go (installed by the renderer).
class IRenderResController {
public:
    virtual ~IRenderResController() = default;
    // A texture unit has just loaded; it keeps the file's bytes.
    virtual void OnTextureCreated(Framework::ResManager::IResource* texture) = 0;
    // A texture unit is being destroyed.
    virtual void OnTextureReleased(Framework::ResManager::IResource* texture) = 0;
};

class IDriverKernel : public ISingleton<IDriverKernel> {
public:
    // Stores the message sink (the message queue's posting face).
    virtual void SetMsgSink(IEventListener* sink) = 0;
    // Hands the message to the sink, which takes ownership.
    virtual void PostMsg(Framework::System::IMessage* message) = 0;
    // Prints one line on the debug console.
    virtual void PrintConsole(const std::string& text) = 0;
    // Runs one console command line.
    virtual void ExecuteConsole(const std::string& line) = 0;
    // Sets a named diagnostic text.
    virtual void SetSystemInfo(const std::string& key, const std::string& value) = 0;

    // The kernel's members; the getters never create anything.
    virtual ILogManager* GetLogManager() = 0;
    virtual IPropertyManager* GetPropertyManager() = 0;
    virtual ITimeManager* GetTimeManager() = 0;
    virtual ICommandFilter* GetCommandFilter() = 0;
    virtual IProfiler* GetProfiler() = 0;
    virtual IIDFactory* GetIDFactory() = 0;
    virtual ISystemInformation* GetSystemInformation() = 0;
    virtual Network::IManager* GetNetworkManager() = 0;
    virtual ItemShapeTable::CItemShapeTable* GetItemShapeTable() = 0;

    // The texture listener, null when none is set; null clears.
    virtual IRenderResController* GetTextureListener() = 0;
    virtual void SetTextureListener(IRenderResController* listener) = 0;

    // Appends a window-message listener (no duplicate check); the caller keeps ownership.
    virtual void AddWndEventListener(IWndEventListener* listener) = 0;
    // Removes the first entry equal to the pointer, keeping the order; nothing when absent.
    virtual void RemoveWndEventListener(IWndEventListener* listener) = 0;
    // The body of the window procedure: listeners, then the network manager, then defaults.
    virtual Platform::LRESULT WndProc(Platform::WindowHandle window, std::uint32_t message,
                                      Platform::WPARAM wParam, Platform::LPARAM lParam) = 0;
    // Drains the window message queue; true when the quit message was read (the rest stays).
    virtual bool PumpMessages() = 0;

    virtual void SetTextMeasurer(IFontDescription* measurer) = 0;
    virtual void ClearTextMeasurer() = 0;
    // Forwards to the measurer; leaves the outputs untouched when none is set.
    virtual void MeasureText(int font, const char* text, int& width, int& height) = 0;

    virtual void SetMapTileFolder(const std::string& folder) = 0;
    virtual void GetMapTileFolder(std::string& folder) = 0;

    // Starts the kernel and everything it owns, once.
    virtual void StartUp(Platform::InstanceHandle instance) = 0;
};

// Posts a message through the kernel instance.
void PostMessageToKernel(Framework::System::IMessage* message);
