#pragma once
// Where a plug-in module's file is, and opening it: shared by the VST3 and the AAX module loaders.

#include "Status.h"

#include <string>

namespace evenlane::host {

// A bundle folder NAME.vst3 or NAME.aaxplugin names its Contents/<arch>-linux/NAME.so, <arch> the
// processor the host is built for (x86_64, aarch64); a bare name is the file of that name here
// (dlopen would look it up on the library search path instead).
std::string ResolveModulePath(const std::string& path);
// The module of the bundle built beside this program, e.g. Evenlane.vst3.
std::string ModuleBesideProgram(const std::string& bundle);
// Loads the module at path (resolved as above) with dlopen: only a readable regular file, since a
// named pipe would hang the load. file is the path loaded; on failure the one line says why.
Status OpenModule(const std::string& path, void*& handle, std::string& file);
// The start of every module-loading error: "cannot load the module 'FILE': ".
std::string CannotLoad(const std::string& file);

} // namespace evenlane::host
