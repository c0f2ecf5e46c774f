// The byte cursor and the text reader over it, as a reader that takes binary fields and then text
// lines from one buffer uses them: a length-prefixed string, then lines to the end; then, over the
// same bytes, reads of every kind chosen by the bytes themselves. Every loop of such a reader must
// end: each read either moves on or finds the buffer at its end.

#include <string>

#include "module/driverkernel/data/buffer.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tools/writers/sample_file.h"

namespace Fuzz::Buffer {

namespace {

using Framework::DriverKernel::Data::TextReader;
using Bytes = Framework::DriverKernel::Data::Buffer;

Bytes View(std::string_view input) { return Bytes(input.data(), static_cast<std::uint32_t>(input.size())); }

// Reads lines to the end; each line must move the cursor or end the reading.
void ReadLines(Bytes& buffer)
{
    TextReader reader(buffer);
    std::string line;
    while (!reader.IsEnd()) {
        const std::uint32_t before = buffer.GetCurrent();
        reader.ReadLine(line);
        if (buffer.GetCurrent() == before && !reader.IsEnd())
            Fail("a line was read without moving on");
    }
}

// One read of the kind the operation byte names.
void ReadOne(Bytes& buffer, std::uint8_t operation)
{
    std::string text;
    std::uint32_t count = 0;
    float value = 0.0f;
    TextReader reader(buffer);
    switch (operation % 6) {
    case 0: buffer.ReadString(text); break;
    case 1: reader.ReadLine(text); break;
    case 2: reader.ReadChar(); break;
    case 3: buffer.Take(operation >> 3); break;
    case 4: buffer.ReadCount(count, operation >> 3); break;
    default: buffer.Read(value); break;
    }
}

} // namespace

bool Run(std::string_view input)
{
    Bytes first = View(input);
    std::string text;
    first.ReadString(text);
    ReadLines(first);

    // The operations: each byte at the cursor picks the next read, so every step moves on.
    Bytes second = View(input);
    std::size_t steps = 0;
    while (!second.IsEnd()) {
        std::uint8_t operation = 0;
        second.Read(operation);
        ReadOne(second, operation);
        if (++steps > 2 * input.size() + 2)
            Fail("the reads did not come to the end");
    }
    return !first.IsFailed();
}

Seeds MakeSeeds()
{
    Sample operations;
    operations.Text("name");
    for (std::uint8_t operation = 0; operation < 48; operation += 5)
        operations.U8(operation).U32(operation);
    return {
        Sample().Text("header").Raw("first line\r\nsecond\rthird\n\nlast").Bytes(),
        operations.Bytes(),
    };
}

} // namespace Fuzz::Buffer
