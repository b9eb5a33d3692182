#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace launcher::tool {

// Prints "launcher-tool COMMAND: MESSAGE" to the standard error; returns the failing status.
int Fail(const char* command, const std::string& message);

// Why the last system call failed, in words.
std::string Reason();

// Creates the file with the given mode; refuses to replace an existing one when asked.
bool WriteFile(const std::string& path, const void* data, size_t size, mode_t mode, bool exclusive,
               std::string* error);

}  // namespace launcher::tool
