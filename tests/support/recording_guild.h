#pragma once
// A guild UI handler that writes the calls of the modal guild questions into a list:
// "reply GUILD INVITING ANSWER", "disband" (the guarded disband request) and "hide disband".

#include <cstdint>
#include <string>
#include <vector>

#include "module/gamehandler/guild.h"

class RecordingGuild final : public Framework::GameHandler::IGuild::IUIHandler {
public:
    RecordingGuild() { Register(this); }
    ~RecordingGuild() override { Unregister(); }
    bool IsShown() const override { return false; }
    void Show() override {}
    void Hide() override {}
    void ReplyJoin(const std::string& guild, const std::string& inviting, std::uint8_t answer) override
    {
        calls.push_back("reply " + guild + " " + inviting + " " + std::to_string(answer));
    }
    void HideDisband() override { calls.push_back("hide disband"); }
    void DisbandGuild() override { calls.push_back("disband"); }

    std::vector<std::string> calls;
};
