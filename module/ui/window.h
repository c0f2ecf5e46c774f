#pragma once
// The windows of the game's user interface as the rest of the program reaches them.

#include <string>

namespace Framework::UI {

class IWindow {
public:
    virtual ~IWindow() = default;
};

namespace Window {

// Makes and destroys windows.
class Factory {
public:
    // Builds a window from a layout file; null when it cannot be built (no layout reader exists
    // yet). The window belongs to the caller until it is given back to Destroy.
    static IWindow* Build(const std::string&) { return nullptr; }
    // Destroys a window that Build made; nothing for null.
    static void Destroy(IWindow* window) { delete window; }
};

} // namespace Window

} // namespace Framework::UI
