#include "IGraphicsMac.h"

#include "IGraphicsResources.h"

namespace iplug
{
namespace igraphics
{

namespace
{
// An address inside whichever module this code is linked into.
void ModuleMarker() {}
} // namespace

bool IGraphicsMac::ReadResource(const char* name, std::vector<unsigned char>& data) const
{
  std::string path;
  return LocateResource(GetModulePath(reinterpret_cast<const void*>(&ModuleMarker)), mSharedResourcesSubPath.c_str(),
                        name, path) &&
         ReadResourceFile(path, data);
}

} // namespace igraphics
} // namespace iplug
