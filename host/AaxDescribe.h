#pragma once
// evenlane-host aax-describe [--module PATH]: registers the AAX module as an AAX host does, prints
// what it described, then makes one instance per component, renders a few blocks and releases it.

// argv[0] is the command's name; returns the program's exit code.
int RunAaxDescribe(int argc, char** argv);
