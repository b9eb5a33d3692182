#include <json/json.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "commands.h"
#include "packaged_client.h"
#include "tool_platform.h"

namespace launcher::tool {
namespace {

// The signing secret never leaves the package; the publisher sees only whether it is set.
Json::Value SettingsToJson(const GlobalSettings& s) {
  Json::Value json(Json::objectValue);
  json["logx"] = s.logx;
  json["logy"] = s.logy;
  json["titlex"] = s.titlex;
  json["titley"] = s.titley;
  json["titleWidth"] = s.titleWidth;
  json["titleHeight"] = s.titleHeight;
  json["htmlHeadHeight"] = s.htmlHeadHeight;
  json["title"] = s.title;
  json["firstUrl"] = s.firstUrl;
  json["notityTitle"] = s.notityTitle;
  json["clearFlashTitle"] = s.clearFlashTitle;
  json["clearFlashMsg"] = s.clearFlashMsg;
  json["versionUrl"] = s.versionUrl;
  json["exeUrl"] = s.exeUrl;
  json["port"] = s.port;
  json["server"] = s.server;
  json["version"] = s.version;
  json["closeMsg"] = s.closeMsg;
  json["titleColor"] = s.titleColor;
  json["loginCenterColor"] = s.loginCenterColor;
  json["minGameWidth"] = s.minGameWidth;
  json["minGameHeight"] = s.minGameHeight;
  json["urlplatform"] = s.urlplatform;
  json["platform"] = s.platform;
  json["gkey"] = s.gkey;
  json["skey"] = s.skey;
  json["signSet"] = !s.sign.empty();
  json["updatePublicKey"] = s.updatePublicKey;
  return json;
}

Json::Value LinkToJson(const LinkEntry& e) {
  Json::Value json(Json::objectValue);
  json["url"] = e.url;
  json["x"] = e.x;
  json["y"] = e.y;
  json["width"] = e.width;
  json["height"] = e.height;
  json["type"] = e.type;
  return json;
}

Json::Value MenuToJson(const MenuEntry& e) {
  Json::Value json(Json::objectValue);
  json["title"] = e.title;
  json["type"] = e.type;
  json["shortCut"] = e.shortCut;
  return json;
}

Json::Value GamePicToJson(const GamePicEntry& e) {
  Json::Value json(Json::objectValue);
  json["x"] = e.x;
  json["y"] = e.y;
  json["width"] = e.width;
  json["height"] = e.height;
  json["interval"] = e.interval;
  json["count"] = e.count;
  return json;
}

Json::Value GameButtonToJson(const GameButtonEntry& e) {
  Json::Value json(Json::objectValue);
  json["x"] = e.x;
  json["y"] = e.y;
  json["type"] = e.type;
  json["image"] = e.image;
  json["color"] = e.color;
  json["shortCut"] = e.shortCut;
  json["title"] = e.title;
  json["url"] = e.url;
  json["tips"] = e.tips;
  json["picWidth"] = e.picWidth;
  json["picHeight"] = e.picHeight;
  return json;
}

template <typename Entry, typename Convert>
Json::Value ArrayToJson(const std::vector<Entry>& entries, Convert convert) {
  Json::Value json(Json::arrayValue);
  for (const Entry& entry : entries) json.append(convert(entry));
  return json;
}

Json::Value ConfigToJson(const LauncherConfig& config) {
  Json::Value json(Json::objectValue);
  json["gameheader"] = config.GetGameHeader();
  json["settings"] = SettingsToJson(config.GetSettings());
  json["links"] = ArrayToJson(config.GetLinks(), LinkToJson);
  json["menus"] = ArrayToJson(config.GetMenus(), MenuToJson);
  json["gamePics"] = ArrayToJson(config.GetGamePics(), GamePicToJson);
  json["gameButtons"] = ArrayToJson(config.GetGameButtons(), GameButtonToJson);
  json["edgeImages"] =
      ArrayToJson(config.GetEdgeImages(), [](int32_t n) { return Json::Value(n); });
  return json;
}

}  // namespace

int RunConfig(Arguments arguments) {
  if (arguments.size() != 1) {
    std::fputs("usage: launcher-tool config OUT\n", stderr);
    return 2;
  }
  ToolPlatform platform;
  platform::Services services = platform.services();
  std::string error;
  const std::unique_ptr<LauncherConfig> config = OpenPackagedClient(arguments[0], services, &error);
  if (!config) {
    std::fprintf(stderr, "launcher-tool config: %s\n", error.c_str());
    return 1;
  }
  Json::StreamWriterBuilder builder;
  builder["emitUTF8"] = true;
  builder["indentation"] = "  ";
  const std::unique_ptr<Json::StreamWriter> writer(builder.newStreamWriter());
  writer->write(ConfigToJson(*config), &std::cout);
  std::cout << '\n';
  return std::cout.good() ? 0 : 1;
}

}  // namespace launcher::tool
