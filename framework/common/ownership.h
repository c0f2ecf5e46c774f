#pragma once
// Helpers for the owned pointers that the composition roots keep in their members.

namespace Framework::Common {

// Deletes what the pointer owns (nothing for null) and clears the pointer.
template <typename T>
void DeleteAndClear(T*& pointer)
{
    delete pointer;
    pointer = nullptr;
}

} // namespace Framework::Common
