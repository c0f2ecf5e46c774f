#pragma once
// A chat window logic that keeps the lines it is given, with their kinds, and registers as the
// chat's instance while it lives.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "module/gamehandler/chat.h"

class ChatLines final : public Framework::GameHandler::IChat::IUIHandler {
public:
    ChatLines() { Register(this); }
    ~ChatLines() override { Unregister(); }
    void AddLine(std::uint32_t kind, const std::string& text) override { lines.emplace_back(kind, text); }

    std::vector<std::pair<std::uint32_t, std::string>> lines;
};
