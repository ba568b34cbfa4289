#pragma once
// The Windows deliverable's context (here in an X11 window): its bitmaps and font are built into
// its module and found through the module's instance handle.

#include "IGraphicsLinux.h"

namespace iplug
{
namespace igraphics
{

class IGraphicsWin : public IGraphicsLinux
{
public:
  using IGraphicsLinux::IGraphicsLinux;

  void SetWinModuleHandle(void* pInstance) { mHInstance = pInstance; }
  void* GetWinModuleHandle() const { return mHInstance; }

protected:
  // By name, with the file's extension as the resource type ("PNG", "TTF").
  bool ReadResource(const char* name, std::vector<unsigned char>& data) const override;

private:
  void* mHInstance = nullptr;
};

} // namespace igraphics
} // namespace iplug
