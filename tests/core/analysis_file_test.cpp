/*
 * Checks PileRecord's analysis file. Written bytes must match an independently built fixture and
 * read back to an equal record, and strings are stored with their count and terminating zero.
 * Counts must stay in range, and truncated or wrongly marked input is rejected with the record
 * reset. A failed write must leave an existing file untouched.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "core/record_test_util.h"
#include "record/pile_record.h"
#include "support/fixture_writer.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

TEST(AnalysisFile, WriteIsByteExactAndReadsBackEveryField) {
    // Sample counts go from none through one and an odd middle value up to the longest accepted,
    // 1024.
    for (int16_t n : {0, 1, 333, 1024}) {
        SCOPED_TRACE(n);
        const PileRecord rec = test::MakeFullRecord(n);
        ASSERT_TRUE(rec.WriteAnalysisFile("round.kxc"));
        const auto bytes = test::ReadFile("round.kxc");
        EXPECT_EQ(bytes, test::AnalysisFixture(rec));
        PileRecord back;
        const ReadOutcome out = back.ReadTestFile(nullptr, "round.kxc");
        ASSERT_TRUE(out) << out.status.reason;
        EXPECT_EQ(back, rec);  // every field and all ten slots
        // And writing what was read gives the same bytes again.
        EXPECT_EQ(back.AnalysisFileBytes(), bytes);
    }
}

TEST(AnalysisFile, EmptyStringsAndFullLengthGive42240Bytes) {
    PileRecord rec;
    // Only the magic, an empty integrityClass and the full sample count are set; every other field
    // keeps its default.
    std::memcpy(rec.magic.data(), "QRVA", 4);
    rec.integrityClass.clear();
    rec.sampleCount = 1024;
    const auto bytes = rec.AnalysisFileBytes();
    ASSERT_EQ(bytes.size(), 42240u);
    // The first of the twelve strings sits at offset 12 and is stored as n = 1 and a zero.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 12, bytes.begin() + 17),
              (std::vector<uint8_t>{1, 0, 0, 0, 0}));
    EXPECT_EQ(bytes, test::AnalysisFixture(rec));
}

TEST(AnalysisFile, DumpFilesHoldTheStackedWave) {
    PileRecord rec = test::MakeFullRecord(3);
    // Slot 8 is zeroed first, so only the three values set next are non-zero.
    rec.waves[8] = {};
    rec.waves[8][0] = 1;
    rec.waves[8][1] = -2;
    rec.waves[8][2] = 3;
    ASSERT_TRUE(rec.WriteAnalysisFile("d.kxc"));
    // Writing leaves a text dump of that slot, each value followed by a comma.
    EXPECT_EQ(test::FileText("保存文件后.txt"), "1,-2,3,");
    PileRecord back;
    ASSERT_TRUE(back.ReadTestFile(nullptr, "d.kxc"));
    // Reading the file leaves a second dump with the same text.
    EXPECT_EQ(test::FileText("读KXC文件后.txt"), "1,-2,3,");
}

TEST(AnalysisFile, WrongMagicClearsOwnerPath) {
    PileRecord rec = test::MakeFullRecord(4);
    std::memcpy(rec.magic.data(), "XXXX", 4);
    test::WriteFile("bad.kxc", test::AnalysisFixture(rec));
    PileRecord r;
    test::CountingOwner owner;
    // The read fails and clears the owner's path exactly once.
    EXPECT_FALSE(r.ReadTestFile(&owner, "bad.kxc"));
    EXPECT_EQ(owner.cleared, 1);
    // The record is reset to its defaults but keeps the four magic bytes it read.
    EXPECT_EQ(r, test::DefaultsWithMagic({'X', 'X', 'X', 'X'}));
}

TEST(AnalysisFile, NonZeroBoolByteIsTrue) {
    PileRecord rec = test::MakeFullRecord(2);
    auto bytes = test::AnalysisFixture(rec);
    // instrFlag1 follows 12 + the eight strings + 52 bytes of numbers.
    size_t off = 12;
    for (const std::string* s : {&rec.headerText, &rec.testingUnit, &rec.tester, &rec.remarks,
                                 &rec.testDate, &rec.testTime, &rec.site, &rec.pileNumber})
        off += 4 + s->size() + 1;
    // Past these numeric fields and instrFlag1's byte, off points at instrFlag2, which the fixture
    // stores as 0.
    off += 4 + 4 + 2 + 4 + 2 + 2 + 24 + 1;  // up to instrFlag2
    ASSERT_EQ(bytes[off], 0);
    // Any non-zero byte, not just 1, must read as true.
    bytes[off] = 0x80;
    PileRecord r;
    ASSERT_TRUE(r.ReadTestBytes(nullptr, bytes, false));
    EXPECT_TRUE(r.instrFlag2);
}

TEST(AnalysisFile, RejectsCountsOutOfRangeAndTruncation) {
    const PileRecord rec = test::MakeFullRecord(3);
    const auto good = test::AnalysisFixture(rec);
    auto withFirstCount = [&](int32_t n) {
        auto b = good;
        // Overwrites the first string's 4-byte count, stored at offset 12 in host byte order.
        std::memcpy(&b[12], &n, 4);
        return b;
    };
    auto withSampleCount = [&](int16_t n) {
        PileRecord r = rec;
        r.sampleCount = n;
        return test::AnalysisFixture(r);
    };
    // Each value is just past a limit or at an extreme: a negative count, one above 1024, and the
    // type's minimum or maximum.
    const std::vector<std::vector<uint8_t>> bad = {
        withFirstCount(-1), withFirstCount(1025), withFirstCount(INT32_MIN),
        withSampleCount(-5), withSampleCount(1025), withSampleCount(INT16_MAX)};
    for (const auto& b : bad) {
        PileRecord r;
        const ReadOutcome out = r.ReadTestBytes(nullptr, b, false);
        EXPECT_FALSE(out);
        EXPECT_NE(out.status.reason.find("out of range"), std::string::npos) << out.status.reason;
        // A rejected read leaves a default record apart from the magic.
        EXPECT_EQ(r, test::DefaultsWithMagic({'Q', 'R', 'V', 'A'}));
    }
    // Every proper prefix of a valid image fails, and none of them leaves a sample count behind.
    for (size_t len = 0; len < good.size(); ++len) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(len));
        PileRecord r;
        const ReadOutcome out = r.ReadTestBytes(nullptr, cut, false);
        ASSERT_FALSE(out) << len;
        ASSERT_EQ(r.sampleCount, 0);
    }
}

TEST(AnalysisFile, LongestStoredStringIsAccepted) {
    PileRecord rec = test::MakeFullRecord(1);
    rec.remarks = std::string(1023, 'r');  // stored as 1024 bytes with its zero
    ASSERT_TRUE(rec.WriteAnalysisFile("long.kxc"));
    PileRecord back;
    ASSERT_TRUE(back.ReadTestFile(nullptr, "long.kxc"));
    EXPECT_EQ(back.remarks, rec.remarks);
    // 1024 characters need 1025 bytes with the zero, so this write is refused.
    rec.remarks.push_back('x');
    const Status st = rec.WriteAnalysisFile("long.kxc");
    EXPECT_FALSE(st);
    // The refused write leaves the file exactly as the earlier write made it.
    EXPECT_EQ(back.AnalysisFileBytes(), test::ReadFile("long.kxc"));
}

// A stored string of 1024 bytes with no zero among them is read as its first 1023 bytes: the
// last byte is the terminator's place, and a record holding 1024 bytes of text could be
// neither saved nor read back.
TEST(AnalysisFile, UnterminatedFullLengthStringKeepsItsFirst1023Bytes) {
    PileRecord rec = test::MakeFullRecord(2);
    rec.remarks = std::string(1023, 'r');
    auto bytes = test::AnalysisFixture(rec);
    const std::string stored = rec.remarks + '\0';
    const auto at = std::search(bytes.begin(), bytes.end(), stored.begin(), stored.end());
    ASSERT_NE(at, bytes.end());
    *(at + 1023) = 'z';

    PileRecord r;
    ASSERT_TRUE(r.ReadTestBytes(nullptr, bytes, false));
    EXPECT_EQ(r.remarks, rec.remarks);
    std::vector<uint8_t> image;
    // The record read back is short enough to be written again.
    ASSERT_TRUE(r.CheckedAnalysisFileBytes(image));
    PileRecord again;
    ASSERT_TRUE(again.ReadTestBytes(nullptr, image, false));
    EXPECT_EQ(again.AnalysisFileBytes(), image);
}

// A write that fails half-way (here: the file-size limit) leaves the old file as it was
// and no temporary behind.
TEST(AnalysisFile, FailedWriteLeavesOldFileIntact) {
    fs::create_directory("site");
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    test::WriteFile("site/1.kxc", old);
    const PileRecord rec = test::MakeFullRecord(1024);

    // Ignored so that going past the size limit makes the write fail with an error instead of
    // ending the process.
    signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tiny = saved;
    // 4096 bytes is far below the size of a full-length record's file.
    tiny.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    const Status st = rec.WriteAnalysisFile("site/1.kxc");
    // Restored before any check, so a failing expectation cannot leave the limit in force.
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(st);
    EXPECT_NE(st.reason.find("write error"), std::string::npos) << st.reason;
    EXPECT_EQ(test::ReadFile("site/1.kxc"), old);
    // Only the old file remains, so no temporary is left in the directory.
    EXPECT_EQ(std::distance(fs::directory_iterator("site"), fs::directory_iterator{}), 1);

    // A directory that does not exist also makes the write fail, with a reason given.
    const Status noDir = rec.WriteAnalysisFile("missing-dir/1.kxc");
    EXPECT_FALSE(noDir);
    EXPECT_FALSE(noDir.reason.empty());
}

}  // namespace
}  // namespace kx
