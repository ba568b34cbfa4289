#pragma once
// evenlane-host aax-describe [--module PATH]: registers the AAX module as an AAX host does, prints
// what it described, then makes one instance per component, renders a few blocks and releases it.

#include <string>

// modulePath empty: the module built beside this program. Returns the program's exit code.
int RunAaxDescribe(const std::string& modulePath);
