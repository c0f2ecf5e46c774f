#pragma once
// Counts the heap allocations made while a counter is alive, through the hooks of the
// sanitizer's allocator: only in a build with AddressSanitizer (TALMIRE_ADDRESS_SANITIZER), where
// a test that counts is compiled.

#include "platform/debug.h"

#if defined(TALMIRE_ADDRESS_SANITIZER)

#include <atomic>
#include <cstddef>
#include <cstdint>

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));

class AllocationCounter {
public:
    AllocationCounter()
    {
        Install();
        Counting().store(true);
    }
    ~AllocationCounter() { Counting().store(false); }
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    // The allocations since the counter was made.
    std::uint64_t Count() const { return Total().load() - m_start; }

private:
    static std::atomic<bool>& Counting()
    {
        static std::atomic<bool> counting{false};
        return counting;
    }
    static std::atomic<std::uint64_t>& Total()
    {
        static std::atomic<std::uint64_t> total{0};
        return total;
    }
    static void Install()
    {
        // The hooks cannot be taken away again; they count only while a counter is alive.
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(
            [](const volatile void*, std::size_t) {
                if (Counting().load())
                    Total().fetch_add(1);
            },
            [](const volatile void*) {}) != 0;
        (void)installed;
    }

    std::uint64_t m_start = Total().load();
};

#endif
