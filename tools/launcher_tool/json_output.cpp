/*
 * Serialises a JSON value to standard output through JsonCpp's stream writer.
 */
#include "json_output.h"

#include <iostream>
#include <memory>

namespace launcher::tool {

bool PrintJson(const Json::Value& document, JsonLayout layout) {
  Json::StreamWriterBuilder builder;
  builder["emitUTF8"] = true;
  builder["indentation"] = layout == JsonLayout::kIndented ? "  " : "";
  const std::unique_ptr<Json::StreamWriter> writer(builder.newStreamWriter());
  writer->write(document, &std::cout);
  // Flushing here lets the check below see a write error still held back by the buffer.
  std::cout << std::endl;
  return std::cout.good();
}

}  // namespace launcher::tool
