#include "package/package.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "allocation_probe.h"
#include "support/archive_fixture.h"

namespace launcher {
namespace {

using testing::AllocationProbe;
using testing::LongText;
using testing::MakeZip;
using testing::PutLe;
using testing::ReadZipRecords;
using testing::TextBytes;
using testing::ZipRecord;
using testing::ZipSource;
namespace field = testing::zip_field;

// The package reads the bytes in place, so they must outlive it.
std::unique_ptr<Package> OpenZip(const std::vector<uint8_t>& archive) {
  return Package::Open(archive);
}
std::unique_ptr<Package> OpenZip(std::vector<uint8_t>&& archive) = delete;

TEST(PackageTest, FindsNamesByteForByte) {
  const std::string name255(255, 'a');
  const std::string name256(256, 'b');
  const std::vector<uint8_t> archive =
      MakeZip({{"config/", {}}, {"config/cg.txt", TextBytes("x")}, {name255, {}}, {name256, {}}});
  const std::unique_ptr<Package> package = OpenZip(archive);
  ASSERT_TRUE(package);

  const struct {
    std::string requested;
    std::optional<int32_t> index;
  } cases[] = {
      {"config/cg.txt", 1},
      {"Config/cg.txt", {}},
      {"CONFIG/CG.TXT", {}},
      {"config\\cg.txt", {}},
      {"config/cg.tx", {}},
      {"config/cg.txt/", {}},
      {"", {}},
      {"config/", 0},
      {name255, 2},
      {name256, {}},
  };
  for (const auto& test : cases) {
    const std::optional<EntryInfo> entry = package->FindEntry(test.requested);
    EXPECT_EQ(entry ? std::optional<int32_t>(entry->index) : std::nullopt, test.index)
        << test.requested.substr(0, 20) << " (" << test.requested.size() << " bytes)";
  }
}

TEST(PackageTest, FirstOfTwoEqualNamesWins) {
  const std::vector<uint8_t> archive =
      MakeZip({{"config/cg.txt", TextBytes("first")}, {"config/cg.txt", TextBytes("second")}});
  const std::unique_ptr<Package> package = OpenZip(archive);
  ASSERT_TRUE(package);
  const std::optional<EntryInfo> entry = package->FindEntry("config/cg.txt");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->index, 0);
  EXPECT_EQ(entry->size, 5u);
  EXPECT_EQ(package->ReadEntry("config/cg.txt"), TextBytes("first"));
}

TEST(PackageTest, StoredAndDeflatedEntriesReadBackIdentically) {
  const std::vector<uint8_t> text = LongText(100000);
  const std::vector<uint8_t> archive = MakeZip({{"stored", text, ZipMethod::kStored},
                                                {"deflated", text, ZipMethod::kDeflated},
                                                {"empty-stored", {}, ZipMethod::kStored},
                                                {"empty-deflated", {}, ZipMethod::kDeflated}});
  const std::vector<ZipRecord> records = ReadZipRecords(archive);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].method, 0);
  EXPECT_EQ(records[1].method, 8);
  EXPECT_LT(records[1].compressed_size, text.size() / 4);

  const std::unique_ptr<Package> package = OpenZip(archive);
  ASSERT_TRUE(package);
  EXPECT_EQ(package->ReadEntry("stored"), text);
  EXPECT_EQ(package->ReadEntry("deflated"), text);
  EXPECT_EQ(package->ReadEntry("empty-stored"), std::vector<uint8_t>{});
  EXPECT_EQ(package->ReadEntry("empty-deflated"), std::vector<uint8_t>{});
}

TEST(PackageTest, ExtractsIntoABufferOfExactlyTheEntrySize) {
  const std::vector<uint8_t> first = LongText(30000);
  const std::vector<uint8_t> second = TextBytes("second entry");
  const std::vector<uint8_t> archive = MakeZip({{"first", first}, {"second", second}});
  const std::unique_ptr<Package> package = OpenZip(archive);
  ASSERT_TRUE(package);

  std::vector<uint8_t> buffer(first.size());
  ASSERT_TRUE(package->ExtractEntry(0, buffer));
  EXPECT_EQ(buffer, first);
  // Again, after the other entry, and straight after itself: always from the entry's start.
  std::vector<uint8_t> other(second.size());
  ASSERT_TRUE(package->ExtractEntry(1, other));
  EXPECT_EQ(other, second);
  for (int repeat = 0; repeat < 2; ++repeat) {
    std::fill(buffer.begin(), buffer.end(), 0);
    ASSERT_TRUE(package->ExtractEntry(0, buffer));
    EXPECT_EQ(buffer, first);
  }

  std::vector<uint8_t> too_small(first.size() - 1);
  std::vector<uint8_t> too_large(first.size() + 1);
  EXPECT_FALSE(package->ExtractEntry(0, too_small));
  EXPECT_FALSE(package->ExtractEntry(0, too_large));
  EXPECT_FALSE(package->ExtractEntry(-1, buffer));
  EXPECT_FALSE(package->ExtractEntry(2, buffer));
  EXPECT_EQ(package->ReadEntryAt(1), second);
}

TEST(PackageTest, ListsEveryStoredNameInOrder) {
  const std::vector<uint8_t> archive =
      MakeZip({{"config/", {}}, {"config/main1.png", TextBytes("p")}, {"config/cg.txt", {}}});
  const std::unique_ptr<Package> package = OpenZip(archive);
  ASSERT_TRUE(package);
  EXPECT_EQ(package->EntryNames(),
            (std::vector<std::string>{"config/", "config/main1.png", "config/cg.txt"}));
  EXPECT_FALSE(package->FindEntry("missing"));
}

// A skin of thousands of pictures: finding every one of them walks the central directory only
// when the package opens. A walk per look-up would make some n * n / 2 name copies here.
TEST(PackageTest, LooksEveryNameUpWithoutWalkingTheDirectoryAgain) {
  constexpr size_t kEntries = 3000;
  std::vector<ZipSource> sources;
  for (size_t i = 0; i < kEntries; ++i) {
    sources.push_back({"config/picture-" + std::to_string(i) + ".png", {}, ZipMethod::kStored});
  }
  const std::vector<uint8_t> archive = MakeZip(sources);
  const std::unique_ptr<Package> package = OpenZip(archive);
  ASSERT_TRUE(package);
  const AllocationProbe probe;
  for (size_t i = 0; i < kEntries; ++i) {
    const std::optional<EntryInfo> entry = package->FindEntry(sources[i].name);
    ASSERT_TRUE(entry) << sources[i].name;
    EXPECT_EQ(entry->index, static_cast<int32_t>(i));
    EXPECT_EQ(package->ReadEntryAt(entry->index), std::vector<uint8_t>{});
  }
  EXPECT_LT(probe.Count(), 10 * kEntries);
}

TEST(PackageTest, BytesThatAreNoArchiveDoNotOpen) {
  for (const std::vector<uint8_t>& bytes :
       {std::vector<uint8_t>{}, TextBytes("this is not a zip archive, only text"),
        std::vector<uint8_t>(4096, 0)}) {
    EXPECT_FALSE(OpenZip(bytes)) << bytes.size() << " bytes";
  }
}

TEST(PackageTest, EveryTruncatedArchiveFailsToOpen) {
  const std::vector<uint8_t> archive =
      MakeZip({{"config/cg.txt", LongText(2000)}, {"config/raw.bin", TextBytes("raw")}});
  for (size_t length = 0; length < archive.size(); ++length) {
    const std::vector<uint8_t> truncated(archive.begin(), archive.begin() + length);
    EXPECT_FALSE(OpenZip(truncated)) << "cut at " << length;
  }
}

// --- Damaged entries ------------------------------------------------------------------------

const std::vector<uint8_t>& ConfigText() {
  static const std::vector<uint8_t> text = LongText(40000);
  return text;
}

const std::vector<uint8_t>& RawBytes() {
  static const std::vector<uint8_t> raw = TextBytes("stored picture bytes");
  return raw;
}

// A deflated entry and a stored one, the fields of both as minizip wrote them.
std::vector<uint8_t> SoundArchive() {
  return MakeZip({{"config/cg.txt", ConfigText(), ZipMethod::kDeflated},
                  {"config/raw.bin", RawBytes(), ZipMethod::kStored}});
}

using Patch = std::function<void(std::vector<uint8_t>&, const std::vector<ZipRecord>&)>;

// Writes a field in the central-directory header and in the local header, so that the two
// agree and only the reader's own checks stand between the figure and the buffer.
Patch BothHeaders(size_t entry, size_t central_field, size_t local_field, size_t width,
                  std::function<uint64_t(uint64_t)> change) {
  return [=](std::vector<uint8_t>& zip, const std::vector<ZipRecord>& records) {
    const ZipRecord& record = records[entry];
    const uint64_t value = change(testing::GetLe(zip, record.central + central_field, width));
    PutLe(zip, record.central + central_field, width, value);
    PutLe(zip, record.local + local_field, width, value);
  };
}

Patch LocalHeader(size_t entry, size_t field, size_t width, uint64_t value) {
  return [=](std::vector<uint8_t>& zip, const std::vector<ZipRecord>& records) {
    PutLe(zip, records[entry].local + field, width, value);
  };
}

Patch CentralHeader(size_t entry, size_t field, size_t width, uint64_t value) {
  return [=](std::vector<uint8_t>& zip, const std::vector<ZipRecord>& records) {
    PutLe(zip, records[entry].central + field, width, value);
  };
}

std::function<uint64_t(uint64_t)> Set(uint64_t value) {
  return [value](uint64_t) { return value; };
}

std::function<uint64_t(uint64_t)> Add(int64_t delta) {
  return [delta](uint64_t value) { return value + static_cast<uint64_t>(delta); };
}

struct DamageCase {
  std::string name;
  std::string damaged_entry;
  Patch patch;
};

constexpr size_t kDeflated = 0, kStored = 1;
using namespace field;

const DamageCase kDamageCases[] = {
    {"UncompressedSizeBeyondAnyEntry", "config/cg.txt",
     BothHeaders(kDeflated, kCentralUncompressed, kLocalUncompressed, 4, Set(0xFFFFFFF0))},
    {"UncompressedSizeBeyondWhatDeflateCanGive", "config/cg.txt",
     [](std::vector<uint8_t>& zip, const std::vector<ZipRecord>& records) {
       const uint64_t claimed = uint64_t{records[kDeflated].compressed_size} * 1032 + 1032;
       BothHeaders(kDeflated, kCentralUncompressed, kLocalUncompressed, 4, Set(claimed))(zip,
                                                                                         records);
     }},
    {"UncompressedSizeLargerThanTheData", "config/cg.txt",
     BothHeaders(kDeflated, kCentralUncompressed, kLocalUncompressed, 4, Add(1))},
    {"UncompressedSizeSmallerThanTheData", "config/cg.txt",
     BothHeaders(kDeflated, kCentralUncompressed, kLocalUncompressed, 4, Add(-1))},
    {"StoredSizesDiffer", "config/raw.bin",
     BothHeaders(kStored, kCentralUncompressed, kLocalUncompressed, 4, Add(1))},
    {"CompressedSizeBeyondTheArchive", "config/cg.txt",
     BothHeaders(kDeflated, kCentralCompressed, kLocalCompressed, 4, Set(0x7FFFFFFF))},
    {"LocalHeaderBeyondTheArchive", "config/cg.txt",
     CentralHeader(kDeflated, kCentralLocalOffset, 4, 0x7FFFFFFF)},
    {"LocalHeaderOfAnotherEntry", "config/raw.bin",
     CentralHeader(kStored, kCentralLocalOffset, 4, 0)},
    {"CrcMismatch", "config/cg.txt", BothHeaders(kDeflated, kCentralCrc, kLocalCrc, 4, Add(1))},
    {"StoredCrcMismatch", "config/raw.bin",
     BothHeaders(kStored, kCentralCrc, kLocalCrc, 4, Add(1))},
    {"CorruptDeflateData", "config/cg.txt",
     [](std::vector<uint8_t>& zip, const std::vector<ZipRecord>& records) {
       zip[records[kDeflated].data + records[kDeflated].compressed_size / 2] ^= 0x5A;
     }},
    {"LocalNameBeyondTheArchive", "config/raw.bin",
     LocalHeader(kStored, kLocalNameLength, 2, 0xFFFF)},
    {"LocalExtraFieldBeyondTheArchive", "config/raw.bin",
     LocalHeader(kStored, kLocalExtraLength, 2, 0xFFFF)},
    {"UnknownMethod", "config/cg.txt",
     BothHeaders(kDeflated, kCentralMethod, kLocalMethod, 2, Set(99))},
    {"Encrypted", "config/raw.bin", BothHeaders(kStored, kCentralFlags, kLocalFlags, 2, Set(1))},
};

constexpr size_t kProbeLimit = 1 << 20;

void PrintTo(const DamageCase& test, std::ostream* out) { *out << test.name; }

class DamagedEntryTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedEntryTest, FailsCleanlyAndSparesTheOtherEntry) {
  const DamageCase& test = GetParam();
  std::vector<uint8_t> archive = SoundArchive();
  test.patch(archive, ReadZipRecords(archive));
  const std::unique_ptr<Package> package = OpenZip(archive);
  ASSERT_TRUE(package);

  const std::optional<EntryInfo> entry = package->FindEntry(test.damaged_entry);
  ASSERT_TRUE(entry);
  std::vector<uint8_t> buffer(std::min<uint64_t>(entry->size, kProbeLimit));
  const AllocationProbe probe;
  EXPECT_FALSE(package->ExtractEntry(entry->index, buffer));
  EXPECT_EQ(package->ReadEntry(test.damaged_entry), std::nullopt);
  // Every claimed size here is far beyond this, or within a few bytes of the real one.
  EXPECT_LT(probe.Largest(), kProbeLimit);

  const bool damaged_config = test.damaged_entry == "config/cg.txt";
  EXPECT_EQ(package->ReadEntry(damaged_config ? "config/raw.bin" : "config/cg.txt"),
            damaged_config ? RawBytes() : ConfigText());
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedEntryTest, ::testing::ValuesIn(kDamageCases),
                         [](const ::testing::TestParamInfo<DamageCase>& param_info) {
                           return param_info.param.name;
                         });

TEST(DamagedArchiveTest, DirectoryOutsideTheArchiveDoesNotOpen) {
  for (const uint64_t offset : {uint64_t{0x7FFFFFFF}, uint64_t{0xFFFFFFFF}}) {
    std::vector<uint8_t> archive = SoundArchive();
    PutLe(archive, archive.size() - kEndRecordSize + kEndDirectoryOffset, 4, offset);
    EXPECT_FALSE(OpenZip(archive)) << offset;
  }
}

TEST(DamagedArchiveTest, EntryCountBeyondTheDirectoryStopsTheWalk) {
  std::vector<uint8_t> archive = SoundArchive();
  const size_t end = archive.size() - kEndRecordSize;
  PutLe(archive, end + kEndEntryCount - 2, 2, 500);  // entries on this disk
  PutLe(archive, end + kEndEntryCount, 2, 500);      // entries in all
  const std::unique_ptr<Package> package = OpenZip(archive);
  ASSERT_TRUE(package);
  EXPECT_EQ(package->EntryNames(), (std::vector<std::string>{"config/cg.txt", "config/raw.bin"}));
  EXPECT_FALSE(package->FindEntry("config/missing.png"));
  EXPECT_EQ(package->ReadEntry("config/raw.bin"), RawBytes());
}

// Whatever single byte is spoiled, the reader never crashes, never allocates more than the
// archive can hold, and never hands out bytes other than the entry's own.
TEST(DamagedArchiveTest, NoSpoiledByteYieldsWrongContents) {
  const std::vector<uint8_t> sound = MakeZip(
      {{"config/cg.txt", LongText(5000)}, {"config/raw.bin", RawBytes(), ZipMethod::kStored}});
  const std::unique_ptr<Package> original = OpenZip(sound);
  ASSERT_TRUE(original);
  const std::vector<uint8_t> text = *original->ReadEntry("config/cg.txt");
  for (size_t position = 0; position < sound.size(); ++position) {
    std::vector<uint8_t> archive = sound;
    archive[position] ^= 0xFF;
    const AllocationProbe probe;
    const std::unique_ptr<Package> package = OpenZip(archive);
    if (!package) continue;
    for (const auto& [name, contents] :
         {std::pair{"config/cg.txt", text}, std::pair{"config/raw.bin", RawBytes()}}) {
      const std::optional<std::vector<uint8_t>> read = package->ReadEntry(name);
      if (read) {
        EXPECT_EQ(*read, contents) << name << ", byte " << position << " spoiled";
      }
    }
    package->EntryNames();
    EXPECT_LE(probe.Largest(), std::max<size_t>(archive.size() * 1032, 1 << 20))
        << "byte " << position;
  }
}

}  // namespace
}  // namespace launcher
