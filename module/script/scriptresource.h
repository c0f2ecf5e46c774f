#pragma once
// The one loader of the program's line-based text files: a file read as a Script resource, the
// list of its non-empty lines in order.

#include <string>

namespace Framework::ResManager::Resource::Units {
class Script;
}

namespace ScriptResource {

// The Script resource of the name, loaded now through the resource repository (which keeps the
// name under the data root), with one reference that the caller gives back through the
// repository's Release. Null when there is no repository or the file is missing or unreadable;
// the loader reports nothing of its own.
Framework::ResManager::Resource::Units::Script* Load(const std::string& name);

} // namespace ScriptResource
