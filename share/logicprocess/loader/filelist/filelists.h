#pragma once
// The file lists: the names of the action tables, of the skill files and of the quest text files,
// each loaded from a list table and kept until the list is deleted. Names are stored as read.

#include <cstdint>

#include "framework/common/catalogue.h"
#include "framework/common/singleton.h"
#include "framework/common/string.h"
#include "framework/common/vector.h"
#include "framework/storage/istorage.h"
#include "share/logicprocess/iloader.h"

namespace Framework::Loader::FileList {

// The action tables: table "Action_FileList", one name per row from row 0 on (there is no title
// row); rows whose column 0 is empty are skipped. The list holds at most 512 names: later ones are
// reported once and dropped.
class Action final : public Framework::ILoader, public Framework::Common::Single<Action> {
public:
    // Empty; registers the instance.
    Action() { Register(this); }
    // Clears the instance.
    ~Action() override { Unregister(); }

    // Reads the list anew.
    void Load(Framework::IStorage::IReader* reader) override;
    std::uint32_t GetCount() const { return m_Names.GetCount(); }
    // The name at an index below the count, else null.
    const char* GetEntry(std::uint32_t index) const;

private:
    Framework::Common::Catalogue::FileList m_Names;
};

// The skill files: hands the list table to the skill table, which keeps the names in their
// order (without a skill table the list is reported and not read).
class Skill final : public Framework::ILoader {
public:
    void Load(Framework::IStorage::IReader* reader) override;
};

// The quest text files: table "Quest_FileList", rows 1 to 511 whatever its row count; a row whose
// column 1 holds a name adds {the number in column 0, the name}.
class Quest final : public Framework::ILoader, public Framework::Common::Single<Quest> {
public:
    struct File {
        std::uint16_t wNumber = 0;
        Framework::Common::String<256> strName;
    };

    // The rows examined, from row 1.
    static constexpr std::uint32_t kRows = 511;

    // Empty; registers the instance.
    Quest() { Register(this); }
    // Clears the instance.
    ~Quest() override { Unregister(); }

    // Reads the list anew.
    void Load(Framework::IStorage::IReader* reader) override;
    std::uint32_t GetCount() const { return m_Files.GetCount(); }
    // The file at an index below the count, else null.
    const File* GetEntry(std::uint32_t index) const;

private:
    Framework::Common::Vector<512, File> m_Files;
};

} // namespace Framework::Loader::FileList
