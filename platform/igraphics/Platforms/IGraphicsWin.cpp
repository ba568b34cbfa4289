/*
 * Loads a resource built into the module, using the name's extension upper-cased as the resource
 * type. For example, "knob.png" is found with name "knob.png" and type "PNG".
 */
#include "IGraphicsWin.h"

#include <cctype>
#include <cstring>
#include <string>

#include "windows.h"

namespace iplug
{
namespace igraphics
{

bool IGraphicsWin::ReadResource(const char* name, std::vector<unsigned char>& data) const
{
  // A missing name or a name without a dot is not found.
  const char* dot = name ? std::strrchr(name, '.') : nullptr;
  if (!dot)
    return false;
  std::string type(dot + 1);
  for (char& c : type)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const HRSRC hResource = FindResourceA(mHInstance, name, type.c_str());
  if (!hResource)
    return false;
  const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(mHInstance, hResource)));
  data.assign(bytes, bytes + SizeofResource(mHInstance, hResource));
  return true;
}

} // namespace igraphics
} // namespace iplug
