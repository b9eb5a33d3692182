#include <json/json.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "commands.h"
#include "packaged_client.h"
#include "tool_platform.h"
#include "update/update_checker.h"

namespace launcher::tool {
namespace {

Json::Value ReportToJson(const UpdateChecker& checker, const UpdateCheckReport& report) {
  Json::Value json(Json::objectValue);
  json["local"] = checker.m_localVersion;
  json["remote"] = report.remote_version ? Json::Value(*report.remote_version) : Json::Value();
  json["newer"] = report.newer;
  json["result"] = report.result;
  return json;
}

}  // namespace

int RunUpdate(Arguments arguments) {
  const bool install = arguments.size() == 2 && arguments[1] == "--install";
  if (arguments.size() != 1 && !install) {
    std::fputs("usage: launcher-tool update OUT [--install]\n", stderr);
    return 2;
  }
  ToolPlatform platform;
  platform::Services services = platform.services();
  std::string error;
  const std::unique_ptr<LauncherConfig> config = OpenPackagedClient(arguments[0], services, &error);
  if (!config) {
    std::fprintf(stderr, "launcher-tool update: %s\n", error.c_str());
    return 1;
  }
  const UpdateChecker checker(services, nullptr, config->GetSettings());
  const UpdateCheckReport report =
      checker.Check(install ? UpdateScope::kInstall : UpdateScope::kCompareOnly);

  Json::StreamWriterBuilder builder;
  builder["emitUTF8"] = true;
  builder["indentation"] = "";
  const std::unique_ptr<Json::StreamWriter> writer(builder.newStreamWriter());
  writer->write(ReportToJson(checker, report), &std::cout);
  std::cout << std::endl;
  // The script waits for this process to end before it moves the executable.
  if (report.replacement_started) services.processes.Exit(0);
  return std::cout.good() ? 0 : 1;
}

}  // namespace launcher::tool
