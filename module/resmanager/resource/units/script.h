#pragma once
// A line script: the non-empty lines of a text file, read through the one cursor that the unit
// shares with all its users.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/resmanager/resource.h"

namespace Framework::ResManager::Resource::Units {

class Script final : public IResource {
public:
    // A position in the script's lines, shared by everyone who reads the script.
    class Cursor {
    public:
        explicit Cursor(const Script* script) : m_pScript(script) {}
        // Back to the first line.
        void Rewind() { m_nPosition = 0; }
        // One line back, never before the first.
        void Back();
        // One line forward, never past the end.
        void Next();
        // Whether the cursor stands past the last line.
        bool IsEnd() const;
        // A copy of the line at the cursor; "" at the end. The cursor does not move.
        std::string GetLine() const;

    private:
        std::int32_t LineCount() const;

        const Script* m_pScript;
        std::int32_t m_nPosition = 0;
    };

    explicit Script(std::string name);
    ResourceType GetType() const override { return ResourceType::Script; }
    // Takes a text data object's non-empty lines, in order.
    bool Load(std::unique_ptr<Framework::DriverKernel::IData>& data) override;

    const std::vector<std::string>& GetLines() const { return m_Lines; }
    // The unit's one cursor.
    Cursor& GetCursor() { return *m_pCursor; }

private:
    std::vector<std::string> m_Lines;
    std::unique_ptr<Cursor> m_pCursor;
};

} // namespace Framework::ResManager::Resource::Units
