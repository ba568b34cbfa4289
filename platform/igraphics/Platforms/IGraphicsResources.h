#pragma once
// Where the editor's resources (PNG and TTF files) live on disk: in the bundle of the module that
// holds the code, or in the shared location under the user's Music folder.

#include <string>
#include <vector>

namespace iplug
{

// The file of the loaded module (shared object or program) that holds the address.
std::string GetModulePath(const void* addressInModule);
// <bundle>/Contents/Resources/<name>, where the module is <bundle>/Contents/<arch>/<module>; true
// when that file exists.
bool GetResourcePathFromBundle(const std::string& modulePath, const char* name, std::string& path);
// $HOME/Music/<subPath>/Resources/<name>; true when that file exists.
bool GetResourcePathFromSharedLocation(const char* subPath, const char* name, std::string& path);
// The bundle first, then the shared location.
bool LocateResource(const std::string& modulePath, const char* subPath, const char* name, std::string& path);
// The whole of a regular file; false for anything else or a failed read.
bool ReadResourceFile(const std::string& path, std::vector<unsigned char>& data);

} // namespace iplug
