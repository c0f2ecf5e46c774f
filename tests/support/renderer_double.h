#pragma once
// A renderer that draws nothing: every operation does nothing or answers empty. Tests derive from
// it and override what they watch.

#include "module/renderer/renderer.h"

class RendererDouble : public IRenderer {
public:
    void Init() override {}
    void Shutdown() override {}
    void Update(const SFrameDescription&) override {}
    void Render() override {}
    bool IsAvailable() override { return true; }
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    bool GetTextureInfo(const std::string&, TextureInfo& info) override
    {
        info = TextureInfo{};
        return false;
    }
    IRenderDevice* GetDevice() override { return nullptr; }
    void SetCursorPosition(int, int) override {}
    bool OnWindowEvent(std::uint32_t, Platform::WPARAM, Platform::LPARAM) override { return false; }
};
