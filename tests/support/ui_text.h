#pragma once
// Fixtures of the text controls: a text measurer of 7 pixels per byte and 12 pixels of height that
// counts its calls, and an input source whose held keys a test sets.

#include <cstdint>
#include <cstring>
#include <set>

#include "module/controller/event/input.h"
#include "module/driverkernel/idriverkernel.h"

namespace UIDoubles {

class ByteMeasurer final : public IFontDescription {
public:
    void MeasureText(int, const char* text, int& width, int& height) override
    {
        ++calls;
        width = static_cast<int>(std::strlen(text)) * 7;
        height = 12;
    }

    std::int64_t calls = 0;
};

// Answers IsKeyDown from the set; collects and hands out nothing.
class HeldKeys final : public Framework::Controller::MsgQueue::Event::IInput {
public:
    HeldKeys() { Register(this); }
    ~HeldKeys() override { Unregister(); }

    void Poll() override {}
    Framework::System::IMessage* Dequeue() override { return nullptr; }
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    bool IsKeyDown(std::uint32_t virtualKey) const override { return held.count(virtualKey) != 0; }

    std::set<std::uint32_t> held;
};

} // namespace UIDoubles
