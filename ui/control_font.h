// The controls' font: the one named "System", 13 pixels high, bold, or as near to it as
// the fonts of the machine allow without cutting any text.
#pragma once

#include <initializer_list>

class QWidget;

// Gives `controls` the bold font at 13 pixels, or at the largest smaller size at which
// each label, button and group among them has room for its text (down to 8 pixels).
void SetControlFont(std::initializer_list<QWidget*> controls);
