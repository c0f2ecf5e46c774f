#pragma once
// The client's version text from "version.ini" (the value in column 1 of row 0), which the lock
// request of the connection carries.

#include <array>
#include <cstddef>

#include "framework/common/singleton.h"
#include "framework/storage/istorage.h"

namespace Framework::Support {

class IVersion : public Framework::Common::Single<IVersion> {
public:
    // The version text's field: 25 bytes with the terminator.
    static constexpr std::size_t kLength = 25;
    using Text = std::array<char, kLength>;

    virtual ~IVersion() = default;
    // Copies all 25 bytes of the version text.
    virtual void Get(Text& destination) const = 0;
    // Takes the text when it is terminated within its 25 bytes; otherwise the version becomes "".
    virtual void Set(Text text) = 0;
    // Reads the table "Version" and sets the text of its cell (0, 1), cut to 24 characters.
    virtual void Load(Framework::IStorage::IReader* reader) = 0;
};

} // namespace Framework::Support
