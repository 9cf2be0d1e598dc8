// The texts of --help and --version.
#pragma once

#include <string>

inline constexpr const char* ProgramName = "zephrane-cli";

std::string HelpText();
std::string VersionText();
