#pragma once
// The tool windows' manager as the rest of the program reaches it. A process-wide singleton made by
// the model center; until the tools are built its instance is absent.

#include <string>

#include "framework/common/singleton.h"

class IUIManager : public Framework::Common::Singleton<IUIManager> {
public:
    virtual ~IUIManager() = default;
    // Removes the tool window of the name when there is one.
    virtual void RemoveWindow(const std::string& name) = 0;
};
