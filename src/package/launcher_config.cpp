/*
 * Maps an executable, opens the archive appended to it, loads one entry as an INI document and
 * reads that document through the field tables into typed records. The calls build on each other:
 * OpenPackageAt supplies the package that LoadIni reads from, and LoadIni supplies the document
 * that ParseSettings and the getters query. Opening another package leaves the loaded document in
 * place until LoadIni succeeds again. Values too long for their buffer and counts beyond the limit
 * are shortened and noted in two lists, which each parse starts afresh.
 */
#include "package/launcher_config.h"

// The text is UTF-8 already; names compare without regard to ASCII letter case, and other
// bytes (the rest of UTF-8) compare as they are.
#define SI_NO_CONVERSION
// The library is used as a header alone (Debian's header keeps its templates' bodies behind this
// switch), so the client needs no SimpleIni binary on any platform.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <algorithm>
#include <utility>
#include <variant>

#include "package/executable_layout.h"
#include "package/ini_text.h"
#include "package/launcher_config_fields.h"
#include "package/utf8_text.h"
#include "util/leading_int.h"

namespace launcher {

// Defined here rather than in the header, so that files including the header do not need
// SimpleIni.
struct LauncherConfig::IniDocument {
  // UTF-8 storage, multiple keys and multi-line values off: values are taken line by line,
  // byte for byte, and a repeated key replaces the earlier one.
  CSimpleIniA ini{false, false, false};
};

namespace {

const std::string kGlobal = "global";

// Numbered("link", 3) gives "link3"; section names and the edge image keys are both built this
// way.
std::string Numbered(std::string_view name, int32_t number) {
  return std::string(name) + std::to_string(number);
}

// Each button takes its picture size from the cell its image names; a button whose image names
// no cell gets no picture size rather than a read outside.
void SizePictures(std::vector<GameButtonEntry>& buttons, const std::vector<GamePicEntry>& cells) {
  for (GameButtonEntry& button : buttons) {
    // Images count from 1: with three cells, image 3 takes cells[2], while 0 and 4 leave the
    // button's size as it was.
    if (button.image >= 1 && static_cast<size_t>(button.image) <= cells.size()) {
      const GamePicEntry& cell = cells[static_cast<size_t>(button.image) - 1];
      button.picWidth = cell.width;
      button.picHeight = cell.height;
    }
  }
}

}  // namespace

LauncherConfig::LauncherConfig(platform::Services& services) : services_(services) {}

// Must stay in this file: destroying ini_ needs the complete IniDocument, which the header only
// declares.
LauncherConfig::~LauncherConfig() = default;

void LauncherConfig::ShowStartFailure(std::string_view text, std::string_view caption) {
  services_.messages.Show(text, caption, platform::kMbOk);
}

bool LauncherConfig::OpenPackage() { return OpenPackageAt(services_.files.ExecutablePath()); }

// The new mapping and package are held in locals until both have succeeded, so a failed call
// leaves an already open package usable.
bool LauncherConfig::OpenPackageAt(const std::string& executable_path) {
  platform::MapError error = platform::MapError::kNone;
  std::unique_ptr<platform::MappedFile> mapping =
      services_.files.MapReadOnly(executable_path, &error);
  if (!mapping) {
    // Only a failed mapping has a message of its own; any other error returns false without one.
    if (error == platform::MapError::kMappingFailed) {
      ShowStartFailure("CreateMapFile fail", "启动失败!!!!!g");
    }
    return false;
  }
  const std::span<const uint8_t> archive = AppendedBytes(mapping->Bytes());
  if (archive.empty()) {
    ShowStartFailure("没有附加配置文件,请打包配置文件");
    return false;
  }
  std::unique_ptr<Package> opened = Package::Open(archive);
  if (!opened) {
    ShowStartFailure("OpenZip失败");
    return false;
  }
  // The package reads the mapped bytes in place, so the mapping goes only after it.
  package.reset();
  // Only the pointer moves; the mapped bytes that `opened` refers to stay where they are. The
  // assignment releases the earlier mapping, hence the package reading it had to go first.
  mapping_ = std::move(mapping);
  package = std::move(opened);
  return true;
}

// With no package open, every entry counts as missing and the same message is shown.
std::optional<EntryInfo> LauncherConfig::FindEntryOrShow(const std::string& entry_name,
                                                         std::string_view missing_text) {
  std::optional<EntryInfo> entry = package ? package->FindEntry(entry_name) : std::nullopt;
  if (!entry) ShowStartFailure(missing_text);
  return entry;
}

bool LauncherConfig::LoadIni(const std::string& entry_name) {
  const std::optional<EntryInfo> entry = FindEntryOrShow(entry_name, "读取ini文件失败");
  if (!entry) return false;
  // The size comes from the archive's directory, so an oversized entry is turned away before
  // memory is reserved for it. It then takes the same path as a damaged one: no bytes, no text,
  // one message.
  const std::optional<std::vector<uint8_t>> bytes =
      entry->size <= kMaxIniBytes ? package->ReadEntryAt(entry->index) : std::nullopt;
  const std::optional<std::string> text =
      bytes ? DecodeIniText(*bytes, services_.text) : std::nullopt;
  // Loaded aside and moved into ini_ only on success, so a failed load keeps the earlier document.
  auto document = std::make_unique<IniDocument>();
  if (!text || document->ini.LoadData(DropUnclosedSectionLines(*text)) < 0) {
    ShowStartFailure("装载ini文件失败");
    return false;
  }
  ini_ = std::move(document);
  return true;
}

std::string LauncherConfig::GetString(const std::string& section, const std::string& key,
                                      const std::string& default_value) const {
  // A null default tells an absent key from an empty one: `title=` returns an empty string, not
  // default_value.
  const char* value = ini_ ? ini_->ini.GetValue(section.c_str(), key.c_str(), nullptr) : nullptr;
  return value != nullptr ? std::string(value) : default_value;
}

int32_t LauncherConfig::GetInt(const std::string& section, const std::string& key,
                               int32_t default_value) const {
  // As in GetString, only an absent key takes the default: without a port key the port is 80, with
  // an empty `port=` it is 0.
  const char* value = ini_ ? ini_->ini.GetValue(section.c_str(), key.c_str(), nullptr) : nullptr;
  return value != nullptr ? ParseLeadingInt(value) : default_value;
}

// The default passes through the same cut as a stored value. buffer_size must be at least 1, or
// the subtraction below wraps around.
std::string LauncherConfig::ReadText(const std::string& section, const std::string& key,
                                     const std::string& default_value, size_t buffer_size) {
  std::string value = GetString(section, key, default_value);
  const size_t limit = buffer_size - 1;
  // The record's buffers hold the file's GBK bytes.
  const size_t kept = CutToCodePage(value, limit, services_.text).size();
  // Both lengths are in UTF-8 bytes, though the limit counts GBK. With a buffer of 32 the limit is
  // 31: fifteen two-byte characters fit uncut even at 45 UTF-8 bytes, a sixteenth is dropped.
  if (kept < value.size()) {
    // Recorded before the resize, while value.size() is still the full length.
    oversized_.push_back({section, key, value.size(), limit});
    value.resize(kept);
  }
  return value;
}

// 1001 is noted and becomes 1000. A negative count passes unchanged and makes ReadSections read
// nothing.
int32_t LauncherConfig::ReadCount(const std::string& key) {
  const int32_t value = GetInt(kGlobal, key, 0);
  if (value > kMaxSectionCount) {
    oversized_counts_.push_back({key, value, kMaxSectionCount});
    return kMaxSectionCount;
  }
  return value;
}

template <typename Record, typename Fields>
void LauncherConfig::ReadFields(const std::string& section, const Fields& fields, Record& record) {
  for (const ConfigField<Record>& field : fields) {
    if (const auto* number = std::get_if<NumberField<Record>>(&field)) {
      record.*number->member = GetInt(section, number->key, number->default_value);
    } else {
      const auto& text = std::get<TextField<Record>>(field);
      record.*text.member = ReadText(section, text.key, text.default_value, text.buffer_size);
    }
  }
}

template <typename Record, typename Fields>
std::vector<Record> LauncherConfig::ReadSections(std::string_view name, int32_t count,
                                                 const Fields& fields) {
  std::vector<Record> records;
  for (int32_t n = 1; n <= count; ++n) {
    // A missing section still adds a record, filled with the table's defaults, so section n is
    // always at index n - 1. SizePictures relies on this when it looks up a cell.
    ReadFields(Numbered(name, n), fields, records.emplace_back());
  }
  return records;
}

// Reads in a fixed order, because the oversized lists report in reading order. Settings and edge
// images are filled even when the result is false.
bool LauncherConfig::ParseSettings() {
  oversized_.clear();
  oversized_counts_.clear();

  gameheader = ReadText(kGlobal, kGameHeaderKey, "", kGameHeaderBuffer);
  links.clear();
  const int32_t link_count = ReadCount(kLinkCount.key);
  ReadFields(kGlobal, kGlobalFieldsAfterLinkCount, settings);

  edgeImages.clear();
  for (int32_t i = 1; i <= kEdgeImageCount; ++i)
    edgeImages.push_back(GetInt(kGlobal, Numbered(kEdgeImageKey, i), kEdgeImageDefault));

  ReadFields(kGlobal, kGlobalFieldsAfterEdgeImages, settings);
  const int32_t menu_count = ReadCount(kMenuCount.key);
  ReadFields(kGlobal, kGlobalFieldsAfterMenuCount, settings);
  // Asked separately because settings.port is 80 both for an absent key and for `port=80`.
  settings.portGiven = ini_ && ini_->ini.GetValue(kGlobal.c_str(), "port", nullptr) != nullptr;

  if (link_count < 1) return false;
  links = ReadSections<LinkEntry>(kLinkCount.section, link_count, kLinkFields);
  menus = ReadSections<MenuEntry>(kMenuCount.section, menu_count, kMenuFields);
  gamePics =
      ReadSections<GamePicEntry>(kPicCount.section, ReadCount(kPicCount.key), kGamePicFields);
  gameButtons = ReadSections<GameButtonEntry>(kGameButtonCount.section,
                                              ReadCount(kGameButtonCount.key), kGameButtonFields);
  // Needs both lists from this parse, so it runs after the pictures and the buttons have been
  // read.
  SizePictures(gameButtons, gamePics);
  return true;
}

}  // namespace launcher
