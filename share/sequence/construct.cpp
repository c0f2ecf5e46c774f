/*
 * Creates the AI's singletons in one fixed order, deletes them in exactly the opposite order, and
 * feeds the data files to them. Loading is static and reaches the singletons through their
 * instance pointers, so they must exist before LoadTables runs or nothing is loaded. The pattern
 * list comes first, and each file it names is opened and loaded while the list's table is still
 * held; the info and settings files follow.
 */
#include "share/sequence/construct.h"

#include <cstdint>

#include "module/system/util/util.h"
#include "platform/debug.h"
#include "share/sequence/actor/flyweight/container.h"
#include "share/sequence/actor/mode/container.h"
#include "share/sequence/actor/pattern/provider.h"
#include "share/sequence/actor/provider.h"
#include "share/sequence/aisetting/provider.h"
#include "share/sequence/director/provider.h"
#include "share/sequence/evented/factory.h"
#include "share/sequence/itable.h"
#include "share/sequence/table/builder.h"

namespace Framework::Sequence::SquenceConstruct {

Provider::Provider()
{
    m_pDirector = new Director::Provider();
    m_pPatternFactory = new Actor::Pattern::Factory();
    m_pPatternContainer = new Actor::Pattern::Flyweight::Container();
    m_pPatternFacade = new Actor::Pattern::Facade();
    m_pActorFactory = new Actor::Factory();
    m_pActorRegistry = new Actor::Tree::Container();
    m_pModes = new Actor::Mode::Container();
    m_pTableBuilder = new Table::Builder();
    m_pEvents = new Evented::Factory();
    m_pInfoContainer = new Actor::Flyweight::Container();
    m_pInfoFacade = new Actor::Flyweight::Facade();
    m_pSetting = new AISetting::Provider();
}

Provider::~Provider()
{
    // The constructor's list run backwards, so that an object goes before those created ahead of
    // it. A new member belongs at the mirrored place in both lists.
    delete m_pSetting;
    delete m_pInfoFacade;
    delete m_pInfoContainer;
    delete m_pEvents;
    delete m_pTableBuilder;
    delete m_pModes;
    delete m_pActorRegistry;
    delete m_pActorFactory;
    delete m_pPatternFacade;
    delete m_pPatternContainer;
    delete m_pPatternFactory;
    delete m_pDirector;
}

bool IsPatternFileName(const std::string& name)
{
    return Util::StaysInFolder(name);
}

namespace {

// Hands the opened file to the load; the load runs without a reader when the file cannot be
// opened, so that it reads as empty.
template <typename Load>
void WithFile(const Provider::Open& open, const std::string& name, Load load)
{
    // The reader is destroyed when this function returns, so the load must not keep the pointer.
    // An empty opener counts as a file that cannot be opened.
    std::unique_ptr<Framework::IStorage::IReader> reader = open ? open(name) : nullptr;
    load(reader.get());
}

} // namespace

void Provider::LoadTables(const Open& open)
{
    ITable::IBuilder* builder = ITable::IBuilder::ms_pInstance;
    if (builder == nullptr)
        return;

    WithFile(open, "AI\\PatternInfo.csv", [&](Framework::IStorage::IReader* list) {
        const TableRequest request{list, ',', 255, 0};
        ITable* table = builder->Build(&request);
        // Row 0 is the header. A row with an empty first cell is passed over, since its id would
        // otherwise be read from a blank.
        for (std::int32_t row = 1; row < table->GetRowCount(); ++row) {
            if (table->GetCell(row, 0)[0] == '\0')
                continue;
            const auto id = static_cast<std::uint32_t>(table->GetInt(row, 0));
            const std::string file = table->GetCell(row, 1);
            if (!IsPatternFileName(file)) {
                Platform::DebugOutput(("PatternInfo.csv: pattern file outside the AI folder refused: " + file + "\n").c_str());
                continue;
            }
            WithFile(open, "AI\\" + file, [id](Framework::IStorage::IReader* reader) {
                // A pattern file that fails to open still reaches Load, with a null reader, so the
                // facade hears of each accepted id.
                if (Actor::IPattern::IFacade::ms_pInstance != nullptr)
                    Actor::IPattern::IFacade::ms_pInstance->Load(id, reader);
            });
        }
        builder->Release(table);
    });
    WithFile(open, "AI\\Info.csv", [](Framework::IStorage::IReader* reader) {
        if (Actor::IFlyweight::IFacade::ms_pInstance != nullptr)
            Actor::IFlyweight::IFacade::ms_pInstance->Load(reader);
    });
    WithFile(open, "AI\\AISetting.csv", [](Framework::IStorage::IReader* reader) {
        if (AISetting::Provider::ms_pInstance != nullptr)
            AISetting::Provider::ms_pInstance->Load(reader);
    });
}

} // namespace Framework::Sequence::SquenceConstruct
