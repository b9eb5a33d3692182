/*
 * Prints the configuration of a packaged client as indented JSON. RunConfig opens the package
 * named by its one argument and hands the configuration to ConfigToJson, which gathers settings,
 * sections and edge images into one object. Which keys appear is mostly decided by the field
 * tables of launcher_config_fields.h, walked by one template for every record type.
 */
#include <json/json.h>

#include <cstdio>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "commands.h"
#include "json_output.h"
#include "package/launcher_config_fields.h"
#include "packaged_client.h"
#include "tool_platform.h"

namespace launcher::tool {
namespace {

// A secret never leaves the package: the publisher sees only whether it is set.
template <typename Record, typename Fields>
void AddFields(Json::Value& json, const Record& record, const Fields& fields) {
  for (const ConfigField<Record>& field : fields) {
    // A field is either a number or a text, so whatever is not a NumberField must be a TextField;
    // std::get would throw on a third kind.
    if (const auto* number = std::get_if<NumberField<Record>>(&field)) {
      json[number->key] = record.*number->member;
      continue;
    }
    const auto& text = std::get<TextField<Record>>(field);
    const std::string& value = record.*text.member;
    if (text.secret) {
      // A secret with the key "code" appears as "codeSet" with true or false, and its value is not
      // written.
      json[std::string(text.key) + "Set"] = !value.empty();
    } else {
      json[text.key] = value;
    }
  }
}

// All three tables write into the same flat object, so their keys must differ or the later one
// replaces the earlier.
Json::Value SettingsToJson(const GlobalSettings& settings) {
  Json::Value json(Json::objectValue);
  AddFields(json, settings, kGlobalFieldsAfterLinkCount);
  AddFields(json, settings, kGlobalFieldsAfterEdgeImages);
  AddFields(json, settings, kGlobalFieldsAfterMenuCount);
  return json;
}

template <typename Record, typename Fields>
Json::Value SectionsToJson(const std::vector<Record>& records, const Fields& fields) {
  Json::Value json(Json::arrayValue);
  for (const Record& record : records) {
    // append returns a reference to the stored element, so the fields are written in place.
    Json::Value& entry = json.append(Json::Value(Json::objectValue));
    AddFields(entry, record, fields);
  }
  return json;
}

Json::Value GameButtonsToJson(const std::vector<GameButtonEntry>& buttons) {
  Json::Value json = SectionsToJson(buttons, kGameButtonFields);
  // The array has one element per button in the same order, so one index serves both.
  for (Json::ArrayIndex i = 0; i < json.size(); ++i) {
    json[i]["picWidth"] = buttons[i].picWidth;
    json[i]["picHeight"] = buttons[i].picHeight;
  }
  return json;
}

Json::Value ConfigToJson(const LauncherConfig& config) {
  Json::Value json(Json::objectValue);
  json["gameheader"] = config.GetGameHeader();
  json["settings"] = SettingsToJson(config.GetSettings());
  json["links"] = SectionsToJson(config.GetLinks(), kLinkFields);
  json["menus"] = SectionsToJson(config.GetMenus(), kMenuFields);
  json["gamePics"] = SectionsToJson(config.GetGamePics(), kGamePicFields);
  json["gameButtons"] = GameButtonsToJson(config.GetGameButtons());
  // Set first, so that a configuration without cells prints an empty array instead of lacking the
  // key.
  json["edgeImages"] = Json::Value(Json::arrayValue);
  for (int32_t cell : config.GetEdgeImages()) json["edgeImages"].append(cell);
  return json;
}

}  // namespace

int RunConfig(Arguments arguments) {
  // Status 2 stands for wrong usage, 1 for a package that does not open or output that fails.
  if (arguments.size() != 1) {
    std::fputs("usage: launcher-tool config OUT\n", stderr);
    return 2;
  }
  ToolPlatform platform;
  platform::Services services = platform.services();
  const std::unique_ptr<LauncherConfig> config =
      OpenPackagedClient("config", arguments[0], services);
  if (!config) return 1;
  return PrintJson(ConfigToJson(*config), JsonLayout::kIndented) ? 0 : 1;
}

}  // namespace launcher::tool
