#pragma once
// The emotion feature's UI handler.

#include "module/gamehandler/emotimotion.h"

namespace Framework::GameHandler::EmotiMotion {

// Registers the instance; the window is hidden.
class UIHandler final : public IEmotiMotion::IUIHandler {
public:
    UIHandler() { Register(this); }
    ~UIHandler() override { Unregister(); }

    bool IsShown() const override { return m_bShown; }
    void Show() override;
    void Hide() override;
    // Logs "Emotimotion Play %d" and asks the local player, who refuses outside the Play state.
    void Play(std::int32_t motion) override;

private:
    bool m_bShown = false;
};

} // namespace Framework::GameHandler::EmotiMotion
