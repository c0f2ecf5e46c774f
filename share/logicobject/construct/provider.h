#pragma once
// The logic-object root: creates every logic-object singleton (the article factory and pools, the
// table containers, the rules' facades and the support services) in its fixed order, and deletes
// them in the reverse order, so that each one's destructor may still use those created before it.

#include <cstdint>
#include <vector>

namespace Framework {

class IConstruct {
public:
    virtual ~IConstruct() = default;
};

} // namespace Framework

namespace Framework::Construct {

class Provider final : public IConstruct {
public:
    // Creates the singletons in order; one whose allocation fails is left out.
    Provider();
    // Deletes them in the reverse order.
    ~Provider() override;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    // The number of singletons created.
    std::uint32_t Count() const { return static_cast<std::uint32_t>(m_Objects.size()); }

private:
    struct Object {
        void* pObject;
        void (*pDestroy)(void*);
    };

    // Creates one T and keeps it.
    template <typename T>
    void Make();

    std::vector<Object> m_Objects;
};

} // namespace Framework::Construct
