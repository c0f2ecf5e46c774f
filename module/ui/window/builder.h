#pragma once
// The window builder: reads layout lines into a window and its control tree.

#include <string>
#include <vector>

#include "module/ui/window.h"

namespace Framework::UI::Window {

class Builder final : public IWindow::IBuilder {
public:
    // Registers its instance while it lives.
    Builder() { Register(this); }
    ~Builder() override { Unregister(); }
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    // A "loadchild" layout is appended at most once per call (a repeat is reported and appends
    // nothing); control blocks nest at most kMaxDepth deep (a deeper block is reported and skipped
    // up to its closing tag).
    IWindow* Build(const std::vector<std::string>& lines) override;

    static constexpr int kMaxDepth = 64;
};

} // namespace Framework::UI::Window
