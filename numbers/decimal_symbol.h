// The decimal symbol of the user's regional settings.
#pragma once

// Reads the first character of the decimal symbol of the user's locale (LC_NUMERIC; on
// Windows the regional settings), or the full stop when the locale gives none (or one
// outside ASCII). Call it once at start and pass the
// result down: the text of a result must not change while the program runs.
char ReadUserDecimalSymbol();
