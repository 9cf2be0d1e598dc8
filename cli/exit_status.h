// The exit statuses of zephrane-cli.
#pragma once

enum ExitStatus : int {
    ExitAllRead = 0,      // every formula was read without error
    ExitFormulaError = 1, // at least one formula had an error
    ExitTrouble = 2,      // a usage error, or reading or writing failed
};
