/*
 * Joins the program name, the action and the system's text for an errno value into one line.
 */
#include "cli/io/system_error_message.h"

#include "cli/help_text.h"

#include <cstring>

std::string TroubleMessage(std::string_view action, int error) {
    std::string message(ProgramName);
    message.append(": cannot ");
    message.append(action);
    message.append(": ");
    message.append(std::strerror(error));
    return message;
}
