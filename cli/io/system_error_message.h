// The line that reports a failed read or write.
#pragma once

#include <string>
#include <string_view>

// "zephrane-cli: cannot <action>: <system message for error>", without a line end.
std::string TroubleMessage(std::string_view action, int error);
