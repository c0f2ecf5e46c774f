#pragma once
// Recording stand-ins of the game handlers' windows: each window toggle and the minimap's big map
// register as their feature's instance and write "show <name>" and "hide <name>" into one shared
// log, so a test sees the order of the calls across features.

#include <string>
#include <utility>
#include <vector>

#include "module/gamehandler/minimap.h"
#include "module/gamehandler/windowtoggle.h"

template <typename Interface>
class FakeWindowToggle final : public Interface {
public:
    FakeWindowToggle(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log)
    {
        this->Register(this);
    }
    ~FakeWindowToggle() override { this->Unregister(); }

    bool IsShown() const override { return shown; }
    void Show() override
    {
        shown = true;
        m_log.push_back("show " + m_name);
    }
    void Hide() override
    {
        shown = false;
        m_log.push_back("hide " + m_name);
    }

    bool shown = false;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

class FakeMinimap final : public Framework::GameHandler::IMinimap::IUIHandler {
public:
    explicit FakeMinimap(std::vector<std::string>& log) : m_log(log) { Register(this); }
    ~FakeMinimap() override { Unregister(); }

    void ShowBigmap() override
    {
        open = true;
        m_log.push_back("show bigmap");
    }
    void HideBigmap() override
    {
        open = false;
        m_log.push_back("hide bigmap");
    }
    bool IsBigmapOpen() const override { return open; }

    bool open = false;

private:
    std::vector<std::string>& m_log;
};
