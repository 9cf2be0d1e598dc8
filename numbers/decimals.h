// The decimals a result may show: the window's choices, zephrane-cli's --decimals and the
// page's, 2 to 5. The number texts themselves take 0 to 5.
#pragma once

inline constexpr int MinDecimals = 2;
inline constexpr int MaxDecimals = 5;
