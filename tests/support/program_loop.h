#pragma once
// The main loop's parts for the whole-program tests: no sound, the view center the test makes, the
// program's model center over no effect, text or sky tables, and the resource manager only when
// asked.

#include <functional>
#include <utility>

#include "module/controller/process.h"
#include "module/modelcenter/modelcenter.h"
#include "module/renderer/viewcenter.h"

// Parts that make no effect, text or sky table; the rest are the program's.
class NoTables : public Model::Center::Provider::Parts {
public:
    void CreateEffectModelTable() override {}
    void CreateEffectSceneTable() override {}
    void CreateEffectUnitTable() override {}
    void CreateTextTable() override {}
    void CreateSkyTable() override {}
    void DestroyEffectModelTable() override {}
    void DestroyEffectSceneTable() override {}
    void DestroyEffectUnitTable() override {}
    void DestroyTextTable() override {}
    void DestroySkyTable() override {}
};

// A view center that takes nothing and draws nothing.
class PassiveView final : public IViewCenter {
public:
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    void RenderFrame() override {}
};

class LoopParts final : public Framework::Controller::Process::Provider::Parts {
public:
    // The loop's view center comes from makeView; a passive one without it.
    explicit LoopParts(std::function<IViewCenter*()> makeView = {}, bool resources = false)
        : m_makeView(std::move(makeView)), m_bResources(resources)
    {
    }
    void StartResourceManager() override
    {
        if (m_bResources)
            Parts::StartResourceManager();
    }
    IViewCenter* CreateViewCenter() override { return m_makeView ? m_makeView() : new PassiveView(); }
    IModelCenter* CreateModelCenter() override { return new Model::Center::Provider(&m_tables); }
    IMssMgr* CreateSoundManager() override { return nullptr; }
    void StopResourceManager() override
    {
        if (m_bResources)
            Parts::StopResourceManager();
    }

private:
    std::function<IViewCenter*()> m_makeView;
    bool m_bResources;
    NoTables m_tables;
};
