#pragma once
// The damage numbers floating over creatures.

#include <vector>

#include "module/dollstage/framedescription.h"
#include "module/renderer/rendercore/baserenderer.h"

class CTextureNumberRenderer : public IBaseRenderer {
public:
    ~CTextureNumberRenderer() override { DeleteNumbers(); }

    // Takes over the frame's damage-number records; they are deleted at the end of the frame.
    virtual void Update(const std::vector<SDamageNumberInstance*>& numbers)
    {
        m_vecNumbers.insert(m_vecNumbers.end(), numbers.begin(), numbers.end());
    }
    void EndFrame() override { DeleteNumbers(); }

private:
    void DeleteNumbers()
    {
        for (SDamageNumberInstance* number : m_vecNumbers)
            delete number;
        m_vecNumbers.clear();
    }

    std::vector<SDamageNumberInstance*> m_vecNumbers;
};
