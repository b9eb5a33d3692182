/*
 * Runs an update check for the client at OUT and prints its outcome as one line of JSON. One set
 * of platform services, built on the absolute form of OUT, is shared by the config loader and the
 * checker. Bad usage returns 2, and a path or config that cannot be used returns 1 before any
 * check is made.
 */
#include <json/json.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "commands.h"
#include "json_output.h"
#include "packaged_client.h"
#include "tool_platform.h"
#include "update/update_checker.h"

namespace launcher::tool {
namespace {

Json::Value ReportToJson(const UpdateChecker& checker, const UpdateCheckReport& report) {
  Json::Value json(Json::objectValue);
  json["local"] = checker.local_version();
  // With no remote version the key stays in the object with a JSON null.
  json["remote"] = report.remote_version ? Json::Value(*report.remote_version) : Json::Value();
  json["newer"] = report.newer;
  json["result"] = report.result;
  return json;
}

}  // namespace

int RunUpdate(Arguments arguments) {
  // The flag counts only in second place: a lone "--install" is taken as OUT.
  const bool install = arguments.size() == 2 && arguments[1] == "--install";
  if (arguments.size() != 1 && !install) {
    std::fputs("usage: launcher-tool update OUT [--install]\n", stderr);
    return 2;
  }
  // An installed update replaces OUT, as it would replace the client running from OUT.
  std::error_code error;
  const std::filesystem::path client = std::filesystem::absolute(arguments[0], error);
  if (error) {
    std::fprintf(stderr, "launcher-tool update: %s: %s\n", arguments[0].c_str(),
                 error.message().c_str());
    return 1;
  }
  ToolPlatform platform(client.string());
  platform::Services services = platform.services();
  const std::unique_ptr<LauncherConfig> config =
      OpenPackagedClient("update", arguments[0], services);
  if (!config) return 1;
  const UpdateChecker checker(services, config->GetSettings());
  const UpdateCheckReport report =
      checker.Check(install ? UpdateScope::kInstall : UpdateScope::kCompareOnly);

  // Printed before the exit below, which passes 0 even if printing failed.
  const bool printed = PrintJson(ReportToJson(checker, report), JsonLayout::kOneLine);
  // The script waits for this process to end before it moves the executable.
  if (report.replacement_started) services.processes.Exit(0);
  return printed ? 0 : 1;
}

}  // namespace launcher::tool
