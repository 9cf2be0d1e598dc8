/*
 * Decides once, at construction, whether error lines join the results' buffer or keep their own.
 */
#include "cli/io/standard_outputs.h"

#include "cli/io/platform_io.h"

StandardOutputs::StandardOutputs()
    : results_(StandardOutput, IsTerminal(StandardOutput)),
      errors_(StandardError, IsTerminal(StandardError)),
      errorsShareResults_(IsSameFile(StandardOutput, StandardError)) {}

StandardOutputs::StandardOutputs(LineOutput::InMemory inMemory, bool errorsShareResults)
    : results_(inMemory), errors_(inMemory), errorsShareResults_(errorsShareResults) {}

void StandardOutputs::Flush() {
    // Results go out first; with a shared buffer they already include the error lines.
    results_.Flush();
    errors_.Flush();
}
