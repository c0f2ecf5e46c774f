#pragma once
// Counts the heap allocations made while a counter is alive, through the hooks of the
// sanitizer's allocator (the test builds run under AddressSanitizer). Without the sanitizer
// nothing can be counted: Available() is false.

#include <atomic>
#include <cstddef>
#include <cstdint>

// GCC names AddressSanitizer with a macro, clang as a feature.
#if defined(__SANITIZE_ADDRESS__)
#define TALMIRE_COUNTS_ALLOCATIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALMIRE_COUNTS_ALLOCATIONS 1
#endif
#endif

#if defined(TALMIRE_COUNTS_ALLOCATIONS)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));
#endif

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

    static bool Available()
    {
#if defined(TALMIRE_COUNTS_ALLOCATIONS)
        return true;
#else
        return false;
#endif
    }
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
#if defined(TALMIRE_COUNTS_ALLOCATIONS)
        // The hooks cannot be taken away again; they count only while a counter is alive.
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(
            [](const volatile void*, std::size_t) {
                if (Counting().load())
                    Total().fetch_add(1);
            },
            [](const volatile void*) {}) != 0;
        (void)installed;
#endif
    }

    std::uint64_t m_start = Total().load();
};
