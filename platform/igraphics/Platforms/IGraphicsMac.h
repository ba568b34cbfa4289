#pragma once
// The macOS deliverable's context (here in an X11 window): it finds its bitmaps and font in the
// bundle of the module it is compiled into, and falls back to the shared location under the
// user's Music folder.

#include <string>

#include "IGraphicsLinux.h"

namespace iplug
{
namespace igraphics
{

class IGraphicsMac : public IGraphicsLinux
{
public:
  using IGraphicsLinux::IGraphicsLinux;

  void SetBundleID(const char* bundleID) { mBundleID = bundleID ? bundleID : ""; }
  const char* GetBundleID() const { return mBundleID.c_str(); }
  void SetSharedResourcesSubPath(const char* subPath) { mSharedResourcesSubPath = subPath ? subPath : ""; }
  const char* GetSharedResourcesSubPath() const { return mSharedResourcesSubPath.c_str(); }

protected:
  bool ReadResource(const char* name, std::vector<unsigned char>& data) const override;

private:
  std::string mBundleID;
  std::string mSharedResourcesSubPath;
};

} // namespace igraphics
} // namespace iplug
