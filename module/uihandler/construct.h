#pragma once
// The window handlers' construct: while it lives, the draw factory that gives every control its
// drawing back end exists. The model center makes it right after the interface's construct and
// before any window.

#include <memory>

#include "framework/common/singleton.h"
#include "module/ui/draw.h"

namespace Framework::UIHandler {

class IConstruct : public Framework::Common::Singleton<IConstruct> {
public:
    virtual ~IConstruct() = default;
};

namespace Construct {

class Provider final : public IConstruct {
public:
    // Makes the draw factory when none exists, then registers its instance.
    Provider();
    // Clears its instance, then deletes the draw factory it made (one it found stays).
    ~Provider() override;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

private:
    std::unique_ptr<Framework::UI::IDraw::IFactory> m_pDrawFactory;
};

} // namespace Construct

} // namespace Framework::UIHandler
