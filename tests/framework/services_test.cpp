// The base services: section and storage streams, the monitor, and their creation.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/console/iconsole.h"
#include "framework/filelog/ifilelog.h"
#include "framework/monitor/monitor.h"
#include "framework/section/section.h"
#include "framework/services.h"
#include "framework/storage/storage.h"
#include "platform_fixture.h"

namespace {

using Framework::ISection;
using Framework::IStorage;
using Framework::SectionBlock;

// Gives each test a fresh set of services, reached through the static instance pointers. They are
// created after the platform set-up and destroyed before its tear-down.
class ServicesTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        Framework::CreateServices();
    }
    void TearDown() override
    {
        Framework::DestroyServices();
        PlatformTest::TearDown();
    }
};

TEST_F(ServicesTest, EachServiceIsMadeOnceAndTakenDown)
{
    ISection* section = ISection::ms_pInstance;
    ASSERT_NE(section, nullptr);
    ASSERT_NE(IStorage::ms_pInstance, nullptr);
    ASSERT_NE(Framework::IMonitor::ms_pInstance, nullptr);
    ASSERT_NE(Framework::IConsole::ms_pInstance, nullptr);
    ASSERT_NE(Framework::IFileLog::ms_pInstance, nullptr);
    // A second creation must keep the existing instances, as pointers to them may already be in
    // use.
    Framework::CreateServices();
    EXPECT_EQ(ISection::ms_pInstance, section);
    Framework::DestroyServices();
    EXPECT_EQ(ISection::ms_pInstance, nullptr);
    EXPECT_EQ(IStorage::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::IMonitor::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::IConsole::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::IFileLog::ms_pInstance, nullptr);
    // Nothing is left to destroy now, and TearDown will call this once more, so repeated calls
    // have to do nothing.
    Framework::DestroyServices();
}

class SectionTest : public ServicesTest {
protected:
    ISection& Section() { return *ISection::ms_pInstance; }

    // Each byte equals its index, so a byte that was read tells the position it came from.
    std::uint8_t bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Refers to the array above, so what a writer stores can be checked there directly.
    SectionBlock block{10, bytes};
};

TEST_F(SectionTest, SeeksStayInsideTheBlock)
{
    struct Case {
        // 0 counts from the start, 1 from the current position and 2 from the end; 3 is refused as
        // unknown.
        std::uint32_t origin;
        std::int32_t offset;
        int position;  // -1: refused
    };
    // Valid positions are 0 to 9. From the end, -1 gives 10 - 1 = 9 and -10 gives 0, while 0 would
    // give 10 and is refused, as is -11.
    const Case cases[] = {
        {2, 0, -1}, {2, -1, 9}, {0, 10, -1}, {0, 9, 9}, {0, 0, 0}, {0, -1, -1}, {3, 0, -1}, {2, -10, 0}, {2, -11, -1},
    };
    for (const Case& c : cases) {
        // A new reader for each case keeps an earlier seek from influencing the next.
        ISection::IReader* reader = Section().OpenReader(&block);
        ASSERT_NE(reader, nullptr);
        std::uint8_t* at = reader->Seek(c.origin, c.offset);
        EXPECT_EQ(at, c.position < 0 ? nullptr : bytes + c.position) << c.origin << " " << c.offset;
        Section().CloseReader(reader);
    }
}

TEST_F(SectionTest, SeeksFromThePositionMoveBothWays)
{
    ISection::IReader* reader = Section().OpenReader(&block);
    EXPECT_EQ(reader->Seek(0, 4), bytes + 4);
    // The position goes from 4 to 1. The next seek would reach -1 and is refused without moving,
    // which the one after proves: 1 + 8 is 9.
    EXPECT_EQ(reader->Seek(1, -3), bytes + 1);
    EXPECT_EQ(reader->Seek(1, -2), nullptr);
    EXPECT_EQ(reader->Seek(1, 8), bytes + 9);
    EXPECT_EQ(reader->Seek(1, 1), nullptr);  // the end is not a position
    std::uint8_t out = 0;
    EXPECT_EQ(reader->Read(1, &out), 1u);
    EXPECT_EQ(out, 9);
    Section().CloseReader(reader);
}

TEST_F(SectionTest, ReadsAndWritesStopAtTheEnd)
{
    ISection::IReader* reader = Section().OpenReader(&block);
    std::uint8_t out[8] = {};
    reader->Seek(0, 5);
    // From position 5 just five bytes remain, so a request for eight is shortened and the
    // following one answers 0.
    EXPECT_EQ(reader->Read(8, out), 5u);
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(out[4], 9);
    EXPECT_EQ(reader->Read(8, out), 0u);
    Section().CloseReader(reader);

    ISection::IWriter* writer = Section().OpenWriter(&block);
    ASSERT_NE(writer, nullptr);
    const std::uint8_t in[12] = {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
    EXPECT_EQ(writer->Write(4, in), 4u);
    // Four of the ten bytes are written, so six of these twelve fit. Bytes 4 to 9 receive 20 to
    // 25, and the next write finds no room.
    EXPECT_EQ(writer->Write(12, in), 6u);
    EXPECT_EQ(writer->Write(1, in), 0u);
    EXPECT_EQ(bytes[3], 23);
    EXPECT_EQ(bytes[4], 20);
    EXPECT_EQ(bytes[9], 25);
    Section().CloseWriter(writer);
}

TEST_F(SectionTest, AnEmptyBlockOpensButHoldsNothing)
{
    // With length 0 there is no valid position, so even offset 0 is refused from each origin.
    // Opening still succeeds because the data pointer is set.
    SectionBlock empty{0, bytes};
    ISection::IReader* reader = Section().OpenReader(&empty);
    ASSERT_NE(reader, nullptr);
    std::uint8_t out = 0;
    for (std::uint32_t origin : {0u, 1u, 2u})
        EXPECT_EQ(reader->Seek(origin, 0), nullptr);
    EXPECT_EQ(reader->Read(1, &out), 0u);
    Section().CloseReader(reader);
    ISection::IWriter* writer = Section().OpenWriter(&empty);
    EXPECT_EQ(writer->Write(1, &out), 0u);
    Section().CloseWriter(writer);

    // A null data pointer is refused whatever the length says.
    SectionBlock none{10, nullptr};
    EXPECT_EQ(Section().OpenReader(&none), nullptr);
    EXPECT_EQ(Section().OpenWriter(&none), nullptr);
    EXPECT_EQ(Section().OpenReader(nullptr), nullptr);
}

TEST_F(SectionTest, MoreThanABlockOfStreamsCanBeOpen)
{
    std::vector<ISection::IReader*> readers;
    for (int i = 0; i < 65; ++i) {
        readers.push_back(Section().OpenReader(&block));
        ASSERT_NE(readers.back(), nullptr);
    }
    std::uint8_t out = 0;
    // Moves the last reader alone and reads through it, showing that a stream opened after many
    // others works like the first.
    readers.back()->Seek(0, 3);
    EXPECT_EQ(readers.back()->Read(1, &out), 1u);
    EXPECT_EQ(out, 3);
    for (ISection::IReader* reader : readers)
        Section().CloseReader(reader);
    EXPECT_TRUE(debugOutput.empty());
}

class StorageTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        // mkdtemp replaces the six X characters in place, so the pattern is kept in a writable
        // string and the folder name is taken from it afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "talmire-storage-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // The trailing slash lets the tests append a file name directly.
        folder = pattern + "/";
    }
    void TearDown() override
    {
        // The overload with an error code does not throw, so a failed clean-up cannot stop the
        // rest of the tear-down.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        ServicesTest::TearDown();
    }

    void Write(const std::string& name, const std::string& contents) const
    {
        // The stream is a temporary and closes at the end of the statement, so the contents are
        // written out when the function returns.
        std::ofstream(folder + name, std::ios::binary | std::ios::trunc) << contents;
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(folder + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    IStorage& Storage() { return *IStorage::ms_pInstance; }

    // Closes the descriptor that holds the named file behind its stream's back, so that the
    // stream's own close fails. False when no descriptor holds it.
    bool CloseBehind(const std::string& name) const
    {
        // The links under /proc/self/fd hold resolved paths, so the name has to be resolved too
        // before they can match. canonical throws if the file does not exist.
        const std::filesystem::path target = std::filesystem::canonical(folder + name);
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code error;
            // An entry's file name is the descriptor number and its link target is the open file.
            // An entry that cannot be read gives an empty path and is passed over.
            if (std::filesystem::read_symlink(entry.path(), error) == target)
                return ::close(std::stoi(entry.path().filename().string())) == 0;
        }
        return false;
    }

    std::string folder;
};

TEST_F(StorageTest, AWriterCutsTheFileWhereItStopped)
{
    Write("f.bin", std::string(100, 'x'));
    IStorage::IWriter* writer = Storage().OpenWriter(folder + "f.bin");
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->Write(10, "0123456789"), 10u);
    // Closing cuts the file at the writer's position, 10. Without the cut, 90 old bytes would
    // still follow the new ones.
    Storage().CloseWriter(writer);
    EXPECT_EQ(Read("f.bin"), "0123456789");
}

TEST_F(StorageTest, AWriterMakesAMissingFile)
{
    IStorage::IWriter* writer = Storage().OpenWriter(folder + "new.bin");
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->Write(3, "abc"), 3u);
    // From position 3 back to 1, so that the Z replaces the b and leaves the position at 2.
    EXPECT_EQ(writer->Seek(1, -2), 1);
    EXPECT_EQ(writer->Write(1, "Z"), 1u);
    // Returns to the end, at 3, before closing. Closing at position 2 would cut off the c.
    EXPECT_EQ(writer->Seek(2, 0), 3);
    Storage().CloseWriter(writer);
    EXPECT_EQ(Read("new.bin"), "aZc");
}

TEST_F(StorageTest, FailedClosesAreReported)
{
    Write("w.bin", std::string(20, 'x'));
    IStorage::IWriter* writer = Storage().OpenWriter(folder + "w.bin");
    ASSERT_NE(writer, nullptr);
    // The descriptor is gone before the stream closes. The writer then reports two lines, where
    // the reader further down reports one.
    ASSERT_TRUE(CloseBehind("w.bin"));
    Storage().CloseWriter(writer);
    EXPECT_EQ(debugOutput, (std::vector<std::string>{"File: Storage/Writer, Line: 29\n", "File: Storage/Writer, Line: 32\n"}));

    debugOutput.clear();
    IStorage::IReader* reader = Storage().OpenReader(folder + "w.bin");
    ASSERT_NE(reader, nullptr);
    ASSERT_TRUE(CloseBehind("w.bin"));
    Storage().CloseReader(reader);
    EXPECT_EQ(debugOutput, std::vector<std::string>{"File: Storage/Reader, Line: 29\n"});

    debugOutput.clear();
    // An undisturbed open and close must report nothing, so the lines above come from the
    // failures.
    reader = Storage().OpenReader(folder + "w.bin");
    Storage().CloseReader(reader);
    EXPECT_TRUE(debugOutput.empty());
}

TEST_F(StorageTest, AWriteThatStopsPartWayAnswersTheBytesWritten)
{
    IStorage::IWriter* writer = Storage().OpenWriter(folder + "p.bin");
    ASSERT_NE(writer, nullptr);
    // The file may grow to 6 bytes only: the second write stops after 2 of its 4, the third
    // writes nothing.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Lowers the soft limit alone. The hard limit stays as it was, so the old value can be
    // restored without privileges.
    rlimit small = before;
    small.rlim_cur = 6;
    // Writing beyond the limit raises SIGXFSZ, which would end the process by default. Ignored, it
    // lets the write fail and return.
    const auto oldAction = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The results are stored and checked after the limit and the signal action are restored. Both
    // apply to the whole process, and a fatal check would return with them still changed.
    const std::uint32_t first = writer->Write(4, "abcd");
    const std::uint32_t second = writer->Write(4, "efgh");
    const std::uint32_t third = writer->Write(4, "ijkl");
    const std::int32_t position = writer->Seek(1, 0);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldAction);
    EXPECT_EQ(first, 4u);
    EXPECT_EQ(second, 2u);
    EXPECT_EQ(third, 0u);
    // Just the bytes really written move the position: 4 + 2 + 0 = 6. The cut on closing therefore
    // keeps all six.
    EXPECT_EQ(position, 6);
    Storage().CloseWriter(writer);
    EXPECT_EQ(Read("p.bin"), "abcdef");
}

TEST_F(StorageTest, AReaderSeeksFromEachOrigin)
{
    Write("r.bin", "0123456789");
    EXPECT_EQ(Storage().OpenReader(folder + "missing.bin"), nullptr);
    IStorage::IReader* reader = Storage().OpenReader(folder + "r.bin");
    ASSERT_NE(reader, nullptr);
    char out[8] = {};
    EXPECT_EQ(reader->Read(3, out), 3u);
    // Three bytes were read, so two further on is position 5 and the next two bytes are 5 and 6.
    EXPECT_EQ(reader->Seek(1, 2), 5);
    EXPECT_EQ(reader->Read(2, out), 2u);
    EXPECT_EQ(std::string(out, 2), "56");
    EXPECT_EQ(reader->Seek(2, -1), 9);
    // One byte is left at position 9. After it the position is 10, which a file stream may hold,
    // unlike a section stream.
    EXPECT_EQ(reader->Read(8, out), 1u);
    EXPECT_EQ(reader->Read(8, out), 0u);
    EXPECT_EQ(reader->Seek(0, -1), -1);
    EXPECT_EQ(reader->Seek(7, 0), -1);
    EXPECT_EQ(reader->Seek(1, 0), 10);  // the refused seeks did not move
    Storage().CloseReader(reader);
}

TEST_F(StorageTest, ReadValueReportsAShortRead)
{
    // The length is given explicitly: seven bytes are enough for one 4-byte value and three bytes
    // of a second.
    Write("v.bin", std::string("\x01\x02\x03\x04\x05\x06\x07", 7));
    IStorage::IReader* reader = Storage().OpenReader(folder + "v.bin");
    std::uint32_t value = 0;
    Framework::ReadValue(reader, value);
    // The first byte is the lowest, so 01 02 03 04 in the file reads as 0x04030201.
    EXPECT_EQ(value, 0x04030201u);
    EXPECT_TRUE(debugOutput.empty());
    Framework::ReadValue(reader, value);
    EXPECT_EQ(debugOutput.size(), 1u);
    Storage().CloseReader(reader);
}

TEST_F(ServicesTest, CountsSignalAndWait)
{
    Framework::IMonitor& monitor = *Framework::IMonitor::ms_pInstance;
    Framework::IMonitor::ICount* count = monitor.CreateCount();
    ASSERT_NE(count, nullptr);
    // A new count starts at zero, and TryWait answers at once instead of blocking.
    EXPECT_FALSE(count->TryWait());
    count->Signal();
    count->Signal();
    EXPECT_TRUE(count->TryWait());
    // Two signals were given and TryWait took one. This takes the other, and would block for good
    // if signals were not counted.
    count->Wait();
    EXPECT_FALSE(count->TryWait());
    // The count is back at zero, so these signals fill it exactly to its maximum without a report.
    for (int i = 0; i < 65535; ++i)
        count->Signal();
    EXPECT_TRUE(debugOutput.empty());
    count->Signal();  // beyond the maximum
    EXPECT_EQ(debugOutput.size(), 1u);
    monitor.DestroyCount(count);
    monitor.DestroyCount(nullptr);
}

TEST_F(ServicesTest, AMutexIsEnteredAgainByItsOwnerAndNeverTried)
{
    Framework::IMonitor& monitor = *Framework::IMonitor::ms_pInstance;
    Framework::IMonitor::IMutex* mutex = monitor.CreateMutex();
    mutex->Wait();
    // The same thread enters a second time without blocking, so two signals are needed to leave.
    mutex->WaitBusy();
    // TryWait fails even for the owner and adds no hold. The two signals below therefore balance
    // the two waits exactly.
    EXPECT_FALSE(mutex->TryWait());
    mutex->Signal();
    mutex->Signal();
    EXPECT_TRUE(debugOutput.empty());
    mutex->Signal();  // not held
    EXPECT_EQ(debugOutput.size(), 1u);
    monitor.DestroyMutex(mutex);
}

TEST_F(ServicesTest, AWatchWakesItsWaitersAndReleasesTheLock)
{
    Framework::IMonitor& monitor = *Framework::IMonitor::ms_pInstance;
    Framework::IMonitor::IMutex* lock = monitor.CreateMutex();
    Framework::IMonitor::IWatch* watch = monitor.CreateWatch();
    // With no second thread to notify it, the Wait below would hang unless the 0 made it return at
    // once.
    const Framework::WatchRequest none{lock, 0};
    lock->Wait();
    watch->Wait(&none);  // returns at once, still holding the lock
    watch->Notify(&none);  // nobody waits: the lock is released
    EXPECT_TRUE(debugOutput.empty());
    // Signalling a mutex that is not held is reported, so the single report proves that Notify had
    // released the lock.
    lock->Signal();
    EXPECT_EQ(debugOutput.size(), 1u);  // it was released already
    monitor.DestroyWatch(watch);
    monitor.DestroyMutex(lock);
}

} // namespace
