#pragma once
// A text measurer of the tests: every byte is 7 pixels wide, every text 12 pixels high (the caret
// "|" too), whatever the font.

#include <cstring>

#include "module/driverkernel/idriverkernel.h"

class ByteMeasurer final : public ITextMeasurer {
public:
    static constexpr int kByteWidth = 7;
    static constexpr int kHeight = 12;

    void Measure(int, const char* text, int& width, int& height) override
    {
        width = text != nullptr ? static_cast<int>(std::strlen(text)) * kByteWidth : 0;
        height = kHeight;
    }
};
