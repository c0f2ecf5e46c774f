#pragma once
// The help dialog feature as the game's keys reach it: its UI handler is a process-wide singleton
// made with the other game handlers; until the feature is made it is absent and its window stays
// closed. The help pages' texts are found by name through the help mapping table.

#include <cstdint>
#include <map>
#include <string>

#include "framework/common/singleton.h"
#include "module/gamehandler/windowtoggle.h"

namespace Framework::GameHandler {

class IHelpDialog {
public:
    class IUIHandler;
};

class IHelpDialog::IUIHandler : public IWindowToggle, public Framework::Common::Singleton<IHelpDialog::IUIHandler> {
public:
    // The help page of the name: writes its packed value (category in the low half, code in the
    // high half) and its code and answers true; an unknown name writes all bits set to the packed
    // value and answers false.
    virtual bool Find(const std::string& /*name*/, std::uint32_t& packed, std::uint16_t& /*code*/) const
    {
        packed = 0xFFFFFFFF;
        return false;
    }
    // The help texts (text type 4) of the category, by code: the text table's own map, valid until
    // it reloads; null when the table lacks the category.
    virtual const std::map<std::uint16_t, std::string>* GetCategory(std::uint16_t /*category*/) const { return nullptr; }
    // The help text (text type 4) of the category and code.
    virtual std::string GetText(std::uint16_t /*category*/, std::uint16_t /*code*/) const { return {}; }
};

} // namespace Framework::GameHandler
