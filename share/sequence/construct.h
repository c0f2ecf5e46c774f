#pragma once
// Builds and tears down the monster AI subsystem, and loads its files.

#include <functional>
#include <memory>
#include <string>

#include "framework/storage/istorage.h"

namespace Framework::Sequence {

namespace Director {
class Provider;
}
namespace Evented {
class Factory;
}
namespace AISetting {
class Provider;
}
namespace Table {
class Builder;
}
namespace Actor {
class Factory;
}
namespace Actor::Tree {
class Container;
}
namespace Actor::Mode {
class Container;
}
namespace Actor::Flyweight {
class Container;
class Facade;
} // namespace Actor::Flyweight
namespace Actor::Pattern {
class Factory;
class Facade;
namespace Flyweight {
class Container;
}
} // namespace Actor::Pattern

// The root of the monster AI: owns one instance of each AI singleton for its lifetime.
class ISquenceConstruct {
public:
    // Deletes every AI singleton it made.
    virtual ~ISquenceConstruct() = default;
};

namespace SquenceConstruct {

class Provider : public ISquenceConstruct {
public:
    // Opens a file of the data folder by its name ("AI\\Info.csv"); null when it cannot be read.
    using Open = std::function<std::unique_ptr<Framework::IStorage::IReader>(const std::string& name)>;

    // Creates every AI singleton.
    Provider();
    // Deletes them in the reverse order of their dependencies.
    ~Provider() override;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    // Loads the AI's files through the opener: "AI\\PatternInfo.csv" with every pattern file it
    // names (relative to "AI\\"; a name that is absolute or climbs with ".." is reported and
    // skipped), then "AI\\Info.csv", then "AI\\AISetting.csv". Nothing without the AI singletons.
    static void LoadTables(const Open& open);

private:
    Director::Provider* m_pDirector = nullptr;
    Actor::Pattern::Factory* m_pPatternFactory = nullptr;
    Actor::Pattern::Flyweight::Container* m_pPatternContainer = nullptr;
    Actor::Pattern::Facade* m_pPatternFacade = nullptr;
    Actor::Factory* m_pActorFactory = nullptr;
    Actor::Tree::Container* m_pActorRegistry = nullptr;
    Actor::Mode::Container* m_pModes = nullptr;
    Table::Builder* m_pTableBuilder = nullptr;
    Evented::Factory* m_pEvents = nullptr;
    Actor::Flyweight::Container* m_pInfoContainer = nullptr;
    Actor::Flyweight::Facade* m_pInfoFacade = nullptr;
    AISetting::Provider* m_pSetting = nullptr;
};

// Whether a pattern file name from "PatternInfo.csv" stays inside the AI folder: not empty, not
// absolute (no leading slash or backslash, no drive) and without a ".." part.
bool IsPatternFileName(const std::string& name);

} // namespace SquenceConstruct

} // namespace Framework::Sequence
