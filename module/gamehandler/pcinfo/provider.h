#pragma once
// The character information family's singletons, as the registry makes them.

#include <cstdint>

#include "module/gamehandler/consolewords.h"
#include "module/gamehandler/pcinfo.h"

namespace Framework::GameHandler::PCInfo {

class Reference final : public IPCInfo::IReference {
public:
    Reference() { Register(this); }
    ~Reference() override { Unregister(); }

    void SetPendingStat(std::uint32_t index) override { m_dwPending = index; }
    void ApplyStatRaise() override;

private:
    std::uint32_t m_dwPending = 0;
};

class UIHandler final : public IPCInfo::IUIHandler {
public:
    // Registers "show_pcinfo" and "hide_pcinfo".
    UIHandler();
    ~UIHandler() override;

    bool IsShown() const override { return m_bShown; }
    void Show() override;
    // Nothing (the window stays) while a stat request waits for its answer.
    void Hide() override;
    // Hide's answer: false while a stat request waits.
    bool TryHide();
    void RaiseStat(std::uint32_t index) override;
    // Takes the two console words only.
    bool OnMessage(Framework::System::IMessage* message) override;

private:
    bool m_bShown = false;
    Common::ConsoleWords m_Words;
};

class NetHandler final : public IPCInfo::INetHandler {
public:
    NetHandler() { Register(this); }
    ~NetHandler() override { Unregister(); }

    // Takes SA_StatPoint: releases the stat wait; result 0 applies the remembered raise and
    // refreshes the inventory and the shop. Too short for its result: reported, only releases.
    bool OnMessage(Framework::System::IMessage* message) override;
};

} // namespace Framework::GameHandler::PCInfo
