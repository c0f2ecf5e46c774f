/*
 * Checks the byte buffer used for reading and writing, and the line reader on top of it. A buffer
 * made from a size is written to and grows, while one made from a pointer and a length is read in
 * place; both move one cursor. A read that does not fit marks the buffer as failed, and from then
 * on it behaves as if it were at its end. TextReader works on the buffer it is given, so the two
 * share the cursor and the failed state.
 */
#include "module/driverkernel/data/buffer.h"

#include <string>
#include <vector>

#include "platform_fixture.h"

namespace {

using Framework::DriverKernel::Data::Buffer;
using Framework::DriverKernel::Data::TextReader;

using BufferTest = PlatformTest;

std::string Written(const Buffer& buffer)
{
    // While writing, the cursor is the number of bytes written. GetTotal would give the size of
    // the whole block, including its unused part.
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetCurrent());
}

TEST_F(BufferTest, WriteStringIsLengthThenBytesAndReadStringInvertsIt)
{
    Buffer out(100000);
    // The returned count covers the characters and leaves out the 4 bytes of the length.
    EXPECT_EQ(out.WriteString("abc"), 3u);
    // The literal is split because a hex escape would otherwise take the letters "abc" as further
    // digits. The size is given because the bytes contain NULs.
    EXPECT_EQ(Written(out), std::string("\x03\x00\x00\x00" "abc", 7));

    Buffer in(out.GetData(), out.GetCurrent());
    std::string text;
    in.ReadString(text);
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(in.GetCurrent(), 7u);
    EXPECT_TRUE(in.IsEnd());
}

TEST_F(BufferTest, ReadStringStopsAtANulButConsumesTheWholeLength)
{
    // The length 5 covers "ab", the NUL and "cd". The text ends at the NUL, but the cursor moves
    // to 4 + 5 = 9, so the next read gets the 'Z'.
    const std::string bytes("\x05\x00\x00\x00" "ab\0cd" "Z", 10);
    Buffer in(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    std::string text;
    in.ReadString(text);
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(in.GetCurrent(), 9u);
    char next = 0;
    in.Read(next);
    EXPECT_EQ(next, 'Z');
}

TEST_F(BufferTest, NumbersAreLittleEndian)
{
    Buffer out(100000);
    // The written type picks the width, so the braces matter. The sizes are 1, 2, 4, 4 and 8
    // bytes, 19 together.
    out.Write(std::uint8_t{0x7F});
    out.Write(std::int16_t{-2});
    out.Write(std::uint32_t{0x01020304});
    out.Write(1.0f);
    out.Write(std::uint64_t{0x1122334455667788ull});
    EXPECT_EQ(Written(out), std::string("\x7F" "\xFE\xFF" "\x04\x03\x02\x01" "\x00\x00\x80\x3F"
                                        "\x88\x77\x66\x55\x44\x33\x22\x11", 19));

    Buffer in(out.GetData(), out.GetCurrent());
    std::uint8_t byte = 0;
    std::int16_t shortValue = 0;
    std::uint32_t word = 0;
    float real = 0;
    std::uint64_t wide = 0;
    in.Read(byte);
    in.Read(shortValue);
    in.Read(word);
    in.Read(real);
    in.Read(wide);
    EXPECT_EQ(byte, 0x7F);
    EXPECT_EQ(shortValue, -2);
    EXPECT_EQ(word, 0x01020304u);
    EXPECT_EQ(real, 1.0f);
    EXPECT_EQ(wide, 0x1122334455667788ull);
    EXPECT_FALSE(in.IsFailed());
}

TEST_F(BufferTest, ReadLineEndsAtLfCrLfAndALoneCr)
{
    // CR LF counts as one line end. The two LFs in a row give an empty line, and "d" is a line
    // though nothing ends it.
    const std::string bytes = "a\r\nb\rc\n\nd";
    Buffer in(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    TextReader reader(in);
    std::vector<std::string> lines;
    std::string line;
    while (!reader.IsEnd()) {
        reader.ReadLine(line);
        lines.push_back(line);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "", "d"}));
    EXPECT_TRUE(in.IsEnd());

    // A CR as the very last byte ends its line without looking further.
    const std::string last = "x\r";
    Buffer tail(last.data(), 2);
    TextReader tailReader(tail);
    tailReader.ReadLine(line);
    EXPECT_EQ(line, "x");
    EXPECT_TRUE(tailReader.IsEnd());
}

TEST_F(BufferTest, EmptyViewHasNothingToRead)
{
    Buffer empty(nullptr, 0);
    EXPECT_TRUE(empty.IsEnd());
    EXPECT_EQ(empty.GetRemaining(), 0u);
    TextReader reader(empty);
    // At the end ReadChar gives 0xFF without failing the buffer, in contrast to Read.
    EXPECT_EQ(reader.ReadChar(), 0xFF);
    std::string line = "old";
    reader.ReadLine(line);
    // The old text must be cleared even when there is nothing to read.
    EXPECT_EQ(line, "");
    EXPECT_EQ(empty.GetCurrent(), 0u);
    EXPECT_FALSE(empty.IsFailed());
}

TEST_F(BufferTest, RewindAndSeekStayInsideTheData)
{
    const std::string bytes(20, 'x');
    Buffer in(bytes.data(), 20);
    struct Case {
        std::uint32_t cursor, back, moved, after;
    };
    // Going back stops at the start, and the result tells how far the cursor really moved: from 3,
    // going back 5 moves 3.
    for (const Case c : {Case{3, 5, 3, 0}, Case{10, 5, 5, 5}, Case{0, 1, 0, 0}}) {
        ASSERT_TRUE(in.Seek(c.cursor));
        EXPECT_EQ(in.Rewind(c.back), c.moved);
        EXPECT_EQ(in.GetCurrent(), c.after);
    }
    EXPECT_TRUE(in.Seek(19));
    // The end itself is no valid target, so 19 is the last position of 20 bytes. A refused seek
    // leaves the cursor where it was.
    EXPECT_FALSE(in.Seek(20));
    EXPECT_EQ(in.GetCurrent(), 19u);
}

TEST_F(BufferTest, WritingGrowsTheBlockByDoubling)
{
    struct Case {
        std::uint32_t written, total;
    };
    // A full block does not grow. For 250000 bytes the size doubles twice, from 100000 to 200000
    // to 400000.
    for (const Case c : {Case{100000, 100000}, Case{150000, 200000}, Case{250000, 400000}}) {
        Buffer out(100000);
        const std::string bytes(c.written, 'q');
        EXPECT_EQ(out.Write(bytes.data(), c.written), c.written);
        EXPECT_EQ(out.GetCurrent(), c.written);
        EXPECT_EQ(out.GetTotal(), c.total);
        EXPECT_EQ(Written(out), bytes);
    }
    // Growth keeps what was written before.
    Buffer out(4);
    // This fills the block of 4 exactly. The string needs 9 more bytes, 13 in total, so the size
    // goes through 8 to 16.
    out.Write(std::uint32_t{0xAABBCCDD});
    out.WriteString("hello");
    EXPECT_EQ(out.GetTotal(), 16u);
    EXPECT_EQ(Written(out), std::string("\xDD\xCC\xBB\xAA\x05\x00\x00\x00hello", 13));
    // After Free there is no block left, and a write stores nothing and returns 0 instead of
    // allocating a new one.
    out.Free();
    EXPECT_EQ(out.GetData(), nullptr);
    EXPECT_EQ(out.Write("x", 1), 0u);
}

TEST_F(BufferTest, AReadPastTheEndIsRefusedAndFailsTheBuffer)
{
    const std::string bytes = "abcdefg";
    Buffer in(bytes.data(), 7);
    ASSERT_TRUE(in.Seek(4));
    std::uint32_t value = 99;
    // Three bytes are left and four are needed. The target is set to 0, no partial value is
    // stored, and the cursor stays.
    in.Read(value);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(in.GetCurrent(), 4u);
    EXPECT_TRUE(in.IsFailed());
    ASSERT_EQ(debugOutput.size(), 1u);
    EXPECT_NE(debugOutput[0].find("m_dwCurrent <= m_dwTotal"), std::string::npos);

    // Once failed, nothing more is read, and the failure is reported only once.
    char c = 'x';
    // One byte would still fit here. It is refused because of the earlier failure, which shows
    // that the failed state lasts.
    in.Read(c);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(in.Take(1), nullptr);
    EXPECT_EQ(in.GetCurrent(), 4u);
    EXPECT_EQ(debugOutput.size(), 1u);
}

TEST_F(BufferTest, AFailedBufferAnswersEveryLaterReadAsOneAtItsEnd)
{
    // A string longer than the data, then text lines from the same buffer.
    const std::string bytes("\x05\x00\x00\x00" "ab\nc", 8);
    Buffer in(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    std::string text = "old";
    // The length says 5 and four bytes are left. The cursor stays behind the length, at 4, as the
    // check near the end of the test shows.
    in.ReadString(text);
    ASSERT_TRUE(in.IsFailed());
    EXPECT_EQ(text, "");
    EXPECT_TRUE(in.IsEnd());
    EXPECT_EQ(in.GetRemaining(), 0u);

    TextReader reader(in);
    EXPECT_TRUE(reader.IsEnd());
    EXPECT_EQ(reader.ReadChar(), 0xFF);
    std::string line = "old";
    reader.ReadLine(line);
    EXPECT_EQ(line, "");
    std::uint32_t count = 7;
    // An element size of 0 needs no bytes beyond the count, so the refusal comes from the failed
    // state.
    EXPECT_FALSE(in.ReadCount(count, 0));
    EXPECT_EQ(count, 0u);
    // The cursor has not moved to the end. IsEnd and GetRemaining answer from the failed state and
    // not from the position.
    EXPECT_EQ(in.GetCurrent(), 4u);

    // Fail marks a buffer so as well.
    Buffer marked(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    marked.Fail();
    EXPECT_TRUE(marked.IsEnd());
    EXPECT_EQ(marked.GetRemaining(), 0u);
}

TEST_F(BufferTest, LengthsAndCountsAreCheckedAgainstTheRemainingBytes)
{
    struct Case {
        std::string bytes;
        std::uint32_t elementSize;
        bool fits;
    };
    // Two elements of 2 bytes fit into four bytes but not into three. A count of 0 fits whatever
    // the element size, and the last case has too few bytes for the count itself. The overflowing
    // product would be 0 in 32 bits and seem to fit.
    const Case cases[] = {
        {std::string("\x02\x00\x00\x00" "abcd", 8), 2, true},
        {std::string("\x02\x00\x00\x00" "abc", 7), 2, false},
        {std::string("\xFF\xFF\xFF\xFF" "abcd", 8), 4, false},
        {std::string("\x00\x00\x00\x40" "abcd", 8), 0x10, false},  // the product overflows 32 bits
        {std::string("\x00\x00\x00\x00", 4), 100, true},
        {std::string("\x01\x00", 2), 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        Buffer in(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()));
        std::uint32_t count = 123;
        EXPECT_EQ(in.ReadCount(count, c.elementSize), c.fits);
        EXPECT_EQ(in.IsFailed(), !c.fits);
        if (!c.fits) {
            // A refused count is set to 0, so a loop over it does nothing even if the caller
            // misses the result.
            EXPECT_EQ(count, 0u);
        }
    }

    // The length is 0x10, that is 16, with three bytes behind it.
    const std::string longString("\x10\x00\x00\x00" "abc", 7);
    Buffer in(longString.data(), 7);
    std::string text = "old";
    in.ReadString(text);
    EXPECT_EQ(text, "");
    EXPECT_TRUE(in.IsFailed());
}

TEST_F(BufferTest, TakeHandsOutTheViewedBytes)
{
    const std::string bytes = "0123456789";
    Buffer in(bytes.data(), 10);
    in.Seek(2);
    const std::uint8_t* taken = in.Take(5);
    // The pointer leads into the caller's bytes and no copy is made, so it must not be used after
    // they are gone.
    EXPECT_EQ(taken, reinterpret_cast<const std::uint8_t*>(bytes.data()) + 2);
    EXPECT_EQ(in.GetCurrent(), 7u);
    // Three bytes are left after position 7. Asking for four gives null and takes none of them.
    EXPECT_EQ(in.Take(4), nullptr);
    EXPECT_EQ(in.GetCurrent(), 7u);
}

} // namespace
