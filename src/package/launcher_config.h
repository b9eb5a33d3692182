#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "package/package.h"
#include "platform/bitmap.h"
#include "platform/services.h"

namespace launcher {

// Text fields hold UTF-8 of at most (buffer size - 1) bytes, never cut inside a character.
struct GlobalSettings {
  int32_t logx = 0, logy = 0;
  int32_t titlex = 0, titley = 0, titleWidth = 0, titleHeight = 0;
  int32_t htmlHeadHeight = 0;
  std::string title;            // 128
  std::string firstUrl;         // 128
  std::string notityTitle;      // 64
  std::string clearFlashTitle;  // 64
  std::string clearFlashMsg;    // 128
  std::string versionUrl;       // 128
  std::string exeUrl;           // 128
  int32_t port = 80;
  bool portGiven = false;  // whether [global] has a port key at all
  std::string server;      // 64
  std::string version;     // 64
  std::string closeMsg;    // 64
  int32_t titleColor = 16777215;
  int32_t loginCenterColor = 16777215;
  int32_t minGameWidth = 800;
  int32_t minGameHeight = 600;
  std::string urlplatform;      // 255
  std::string platform;         // 255
  std::string gkey;             // 255
  std::string skey;             // 255
  std::string sign;             // 255, the signing secret: never printed or sent
  std::string updatePublicKey;  // 255, the publisher's key for detached update signatures
};

struct LinkEntry {
  std::string url;  // 256
  int32_t x = 0, y = 0, width = 0, height = 0, type = 0;
};

struct MenuEntry {
  std::string title;  // 32
  int32_t type = 0, shortCut = 0;
};

struct GamePicEntry {
  int32_t x = 0, y = 0, width = 0, height = 0, interval = 0, count = 0;
};

struct GameButtonEntry {
  int32_t x = 0, y = 0, type = 0, image = 0, color = 16777215, shortCut = 0;
  std::string title;  // 32
  std::string url;    // 256
  std::string tips;   // 32
  int32_t picWidth = 0, picHeight = 0;
};

// The launcher background: the picture decoded from its entry, or an image in error state
// when the entry's bytes are no picture (the window then has no size).
struct BackgroundImage {
  std::optional<Bitmap> bitmap;
  bool ok() const { return bitmap.has_value() && !bitmap->empty(); }
  int32_t Width() const { return ok() ? bitmap->width : 0; }
  int32_t Height() const { return ok() ? bitmap->height : 0; }
};

// A text value longer than the record's buffer; it was cut, and the publisher's check says so.
struct OversizedValue {
  std::string section;
  std::string key;
  size_t bytes = 0;  // length of the value in the file, in UTF-8 bytes
  size_t limit = 0;  // most bytes the record holds, counted in GBK
};

// A count key beyond what the record takes; the parse read only `limit` sections.
struct OversizedCount {
  std::string key;
  int32_t value = 0;
  int32_t limit = 0;
};

// The package, the INI document of config/cg.txt and the record parsed from it.
class LauncherConfig {
 public:
  explicit LauncherConfig(platform::Services& services);
  ~LauncherConfig();
  LauncherConfig(const LauncherConfig&) = delete;
  LauncherConfig& operator=(const LauncherConfig&) = delete;

  // Opens the archive appended to the running executable; on failure the message has been
  // shown (or, where the client shows none, nothing) and the result is false.
  bool OpenPackage();
  // The same, on another executable file (the publisher's tool).
  bool OpenPackageAt(const std::string& executable_path);

  // Loads the entry as the INI document; UTF-8 text is taken as it is, other text as GBK.
  // A missing entry, or text that is damaged or in neither encoding, shows its message.
  bool LoadIni(const std::string& entry_name);
  // Fills the record; false only when linkCount is below 1 (then nothing after it is read).
  bool ParseSettings();

  // The stored value when the key exists in the section, else the default.
  std::string GetString(const std::string& section, const std::string& key,
                        const std::string& default_value) const;
  // atoi of the stored value when the key exists (0 for an empty or unreadable value),
  // clamped to 32 bits.
  int32_t GetInt(const std::string& section, const std::string& key, int32_t default_value) const;

  // Pictures of the package; a missing entry shows the picture message. LoadImage fails
  // silently on bytes that are no picture; LoadBackground then still gives an image, in error
  // state.
  bool LoadImage(const std::string& entry_name, Bitmap& image);
  bool LoadBackground(const std::string& entry_name, std::unique_ptr<BackgroundImage>& image);
  // The message of a picture that cannot be had.
  void ShowPictureFailure();

  Package* GetPackage() { return package.get(); }
  const std::string& GetGameHeader() const { return gameheader; }
  GlobalSettings& GetSettings() { return settings; }
  const GlobalSettings& GetSettings() const { return settings; }
  const std::vector<LinkEntry>& GetLinks() const { return links; }
  const std::vector<MenuEntry>& GetMenus() const { return menus; }
  const std::vector<GamePicEntry>& GetGamePics() const { return gamePics; }
  const std::vector<GameButtonEntry>& GetGameButtons() const { return gameButtons; }
  const std::vector<int32_t>& GetEdgeImages() const { return edgeImages; }
  // Values that were cut by the last ParseSettings, in reading order.
  const std::vector<OversizedValue>& GetOversizedValues() const { return oversized_; }
  // Count keys that were clamped by the last ParseSettings, in reading order.
  const std::vector<OversizedCount>& GetOversizedCounts() const { return oversized_counts_; }

  // Most sections of one kind that a parse reads: a count is text from outside and must not
  // decide how much memory the record takes.
  static constexpr int32_t kMaxSectionCount = 1000;
  // Largest entries that are inflated, judged from the archive's own figures before anything
  // is: a real configuration is a few kilobytes and a real picture well under a megabyte. A
  // larger configuration does not load; a larger picture reads as no picture.
  static constexpr uint64_t kMaxIniBytes = uint64_t{4} << 20;
  static constexpr uint64_t kMaxPictureBytes = uint64_t{16} << 20;

 private:
  struct IniDocument;

  void ShowStartFailure(std::string_view text, std::string_view caption = "启动失败");
  std::string ReadText(const std::string& section, const std::string& key,
                       const std::string& default_value, size_t buffer_size);
  int32_t ReadCount(const std::string& key);
  // Fills the record from the section's keys in the order of the field table.
  template <typename Record, typename Fields>
  void ReadFields(const std::string& section, const Fields& fields, Record& record);
  // Sections name1 .. name<count>, each into a record of its own.
  template <typename Record, typename Fields>
  std::vector<Record> ReadSections(std::string_view name, int32_t count, const Fields& fields);
  // The entry, or nothing after the message `missing_text` was shown.
  std::optional<EntryInfo> FindEntryOrShow(const std::string& entry_name,
                                           std::string_view missing_text);
  // The entry's bytes; nothing, after the picture message, when the package lacks the entry.
  // A damaged entry, or one beyond kMaxPictureBytes, gives no bytes, which decode as no
  // picture.
  std::optional<std::vector<uint8_t>> ReadPictureEntry(const std::string& entry_name);

  platform::Services& services_;
  std::unique_ptr<platform::MappedFile> mapping_;  // kept for the life of the package
  std::unique_ptr<Package> package;
  std::unique_ptr<IniDocument> ini_;
  std::string gameheader;
  std::vector<LinkEntry> links;
  std::vector<GamePicEntry> gamePics;
  std::vector<GameButtonEntry> gameButtons;
  GlobalSettings settings;
  std::vector<MenuEntry> menus;
  std::vector<int32_t> edgeImages;
  std::vector<OversizedValue> oversized_;
  std::vector<OversizedCount> oversized_counts_;
};

// Cuts a rectangle out of a bitmap into a bitmap of its own, alpha kept; pixels outside the
// source come out transparent black.
Bitmap CropBitmap(const Bitmap& source, int32_t x, int32_t y, int32_t width, int32_t height);

// Frame k of a sprite cell (0 normal, 1 pressed, 2 mouse-over) starts at the cell's
// y + k * (height + interval); in 64 bits, since the cell's numbers come from the package.
int64_t FrameTop(const GamePicEntry& cell, int32_t frame);
// Whether frame k of the cell lies wholly on a sheet of the given size.
bool FrameFits(const GamePicEntry& cell, int32_t frame, int32_t sheet_width, int32_t sheet_height);
// CropBitmap of frame k of the cell.
Bitmap CropFrame(const Bitmap& sheet, const GamePicEntry& cell, int32_t frame);

}  // namespace launcher
