#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "package/launcher_config.h"

namespace launcher {

// A key whose value is read as a number (atoi, clamped to 32 bits).
template <typename Record>
struct NumberField {
  const char* key;
  int32_t Record::*member;
  int32_t default_value;
};

// A key whose value is text, cut to fit the record's buffer.
template <typename Record>
struct TextField {
  const char* key;
  std::string Record::*member;
  size_t buffer_size;  // terminator included
  const char* default_value;
  bool secret;  // never shown; the publisher learns only whether it is set
};

// One key of a configuration section and the member of the record it fills.
template <typename Record>
using ConfigField = std::variant<NumberField<Record>, TextField<Record>>;

namespace config_fields {

inline constexpr int32_t kWhite = 16777215;

template <typename Record>
constexpr ConfigField<Record> Number(const char* key, int32_t Record::*member,
                                     int32_t default_value = 0) {
  return NumberField<Record>{key, member, default_value};
}

template <typename Record>
constexpr ConfigField<Record> Text(const char* key, std::string Record::*member, size_t buffer_size,
                                   const char* default_value = "") {
  return TextField<Record>{key, member, buffer_size, default_value, false};
}

template <typename Record>
constexpr ConfigField<Record> Secret(const char* key, std::string Record::*member,
                                     size_t buffer_size) {
  return TextField<Record>{key, member, buffer_size, "", true};
}

}  // namespace config_fields

// The keys of [global] that shape the record rather than fill GlobalSettings: the game header,
// the counts of the numbered sections and the frame's edge images (edgeImage1 .. edgeImage8).
inline constexpr const char* kGameHeaderKey = "gameheader";
inline constexpr size_t kGameHeaderBuffer = 64;  // terminator included

// A count key and the sections it counts, named <section>1 .. <section><count>.
struct SectionCount {
  const char* key;
  const char* section;
};

inline constexpr SectionCount kLinkCount{"linkCount", "link"};
inline constexpr SectionCount kMenuCount{"menuCount", "menu"};
inline constexpr SectionCount kPicCount{"picCount", "gamePic"};
inline constexpr SectionCount kGameButtonCount{"gameButtonCount", "gamebutton"};

inline constexpr const char* kEdgeImageKey = "edgeImage";
inline constexpr int32_t kEdgeImageCount = 8;
inline constexpr int32_t kEdgeImageDefault = 9;

// The keys of [global] that fill GlobalSettings, in three runs in the order the client reads
// them: the game header and linkCount come before the first, the edge images between the first
// and the second, menuCount between the second and the third.
inline constexpr std::array kGlobalFieldsAfterLinkCount = {
    config_fields::Number("htmlHeadHeight", &GlobalSettings::htmlHeadHeight),
    config_fields::Number("minGameWidth", &GlobalSettings::minGameWidth, 800),
    config_fields::Number("minGameHeight", &GlobalSettings::minGameHeight, 600),
    config_fields::Text("urlplatform", &GlobalSettings::urlplatform, 255),
    config_fields::Text("platform", &GlobalSettings::platform, 255),
    config_fields::Text("gkey", &GlobalSettings::gkey, 255),
    config_fields::Text("skey", &GlobalSettings::skey, 255),
    config_fields::Secret("sign", &GlobalSettings::sign, 255),
    config_fields::Text("updatePublicKey", &GlobalSettings::updatePublicKey, 255),
};

inline constexpr std::array kGlobalFieldsAfterEdgeImages = {
    config_fields::Number("titleColor", &GlobalSettings::titleColor, config_fields::kWhite),
    config_fields::Number("loginCenterColor", &GlobalSettings::loginCenterColor,
                          config_fields::kWhite),
    config_fields::Text("title", &GlobalSettings::title, 128),
    config_fields::Text("firstUrl", &GlobalSettings::firstUrl, 128),
    config_fields::Text("notityTitle", &GlobalSettings::notityTitle, 64),
    config_fields::Text("clearFlashTitle", &GlobalSettings::clearFlashTitle, 64),
    config_fields::Text("clearFlashMsg", &GlobalSettings::clearFlashMsg, 128),
    config_fields::Text("closeMsg", &GlobalSettings::closeMsg, 64),
    config_fields::Text("versionUrl", &GlobalSettings::versionUrl, 128),
    config_fields::Text("exeUrl", &GlobalSettings::exeUrl, 128),
    config_fields::Text("server", &GlobalSettings::server, 64),
    config_fields::Text("version", &GlobalSettings::version, 64),
    config_fields::Number("port", &GlobalSettings::port, 80),
};

inline constexpr std::array kGlobalFieldsAfterMenuCount = {
    config_fields::Number("logx", &GlobalSettings::logx),
    config_fields::Number("logy", &GlobalSettings::logy),
    config_fields::Number("titlex", &GlobalSettings::titlex),
    config_fields::Number("titley", &GlobalSettings::titley),
    config_fields::Number("titleWidth", &GlobalSettings::titleWidth),
    config_fields::Number("titleHeight", &GlobalSettings::titleHeight),
};

// The keys of each [linkN], [menuN], [gamePicN] and [gamebuttonN] section, in reading order.
inline constexpr std::array kLinkFields = {
    config_fields::Text("url", &LinkEntry::url, 256, "_blank"),
    config_fields::Number("x", &LinkEntry::x),
    config_fields::Number("y", &LinkEntry::y),
    config_fields::Number("width", &LinkEntry::width),
    config_fields::Number("height", &LinkEntry::height),
    config_fields::Number("type", &LinkEntry::type),
};

inline constexpr std::array kMenuFields = {
    config_fields::Text("title", &MenuEntry::title, 32),
    config_fields::Number("type", &MenuEntry::type),
    config_fields::Number("shortCut", &MenuEntry::shortCut),
};

inline constexpr std::array kGamePicFields = {
    config_fields::Number("x", &GamePicEntry::x),
    config_fields::Number("y", &GamePicEntry::y),
    config_fields::Number("width", &GamePicEntry::width),
    config_fields::Number("height", &GamePicEntry::height),
    config_fields::Number("interval", &GamePicEntry::interval),
    config_fields::Number("count", &GamePicEntry::count),
};

// picWidth and picHeight are no keys: they come from the cell the button's image names.
inline constexpr std::array kGameButtonFields = {
    config_fields::Number("x", &GameButtonEntry::x),
    config_fields::Number("y", &GameButtonEntry::y),
    config_fields::Number("type", &GameButtonEntry::type),
    config_fields::Number("image", &GameButtonEntry::image),
    config_fields::Number("shortCut", &GameButtonEntry::shortCut),
    config_fields::Text("title", &GameButtonEntry::title, 32),
    config_fields::Text("url", &GameButtonEntry::url, 256),
    config_fields::Text("tips", &GameButtonEntry::tips, 32),
    config_fields::Number("color", &GameButtonEntry::color, config_fields::kWhite),
};

}  // namespace launcher
