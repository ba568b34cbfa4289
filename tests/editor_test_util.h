#pragma once
// Evenlane's editor opened headless in the test program, with its real art: the VST3 build finds
// the images through the shared folder under a temporary HOME, the AAX build inside the test
// program, which carries them as the module does.

#include <cairo.h>

#include <cstdlib>
#include <string>

#include "IControls.h"
#include "IGraphics.h"
#include "IKnobControls.h"
#include "IVRadioButtonControl2.h"
#include "igraphics_test_editor.h"
#include "processor_probe.h"

namespace edtest
{
using namespace iplug;
using namespace iplug::igraphics;

// HOME is a temporary folder whose Music/Evenlane/Resources is the build's resource folder.
class ResourceHome
{
public:
  ResourceHome() : mOld(std::getenv("HOME") ? std::getenv("HOME") : "")
  {
    std::system(("mkdir -p '" + mDir.File("Music/Evenlane") + "' && ln -s '" EVENLANE_RESOURCE_DIR "' '" +
                 mDir.File("Music/Evenlane/Resources") + "'")
                  .c_str());
    setenv("HOME", mDir.Path().c_str(), 1);
  }
  ~ResourceHome() { setenv("HOME", mOld.c_str(), 1); }

private:
  igtest::TempDir mDir;
  std::string mOld;
};

class EditorFixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    mPlug.OnParamReset(kReset);
    ASSERT_TRUE(mPlug.OpenHeadless());
  }
  void TearDown() override { mPlug.CloseWindow(); }

  IGraphics& UI() { return *mPlug.GetUI(); }
  IControl* Tagged(int tag) { return UI().GetControlWithTag(tag); }
  double TagValue(int tag) { return Tagged(tag)->GetValue(); }
  // The first control bound to the parameter.
  IControl* Bound(int paramIdx)
  {
    for (int i = 0; i < UI().NControls(); ++i)
    {
      if (UI().GetControl(i)->LinkedToParam(paramIdx) == 0)
        return UI().GetControl(i);
    }
    return nullptr;
  }
  bool Disabled(int paramIdx) { return Bound(paramIdx)->IsDisabled(); }

  ResourceHome mHome;
  EvenlaneProbe mPlug;
};
} // namespace edtest
