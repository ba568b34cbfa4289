// Where the editor finds its images and font: the bundle of its module, the shared folder under
// the user's Music folder, or (AAX) inside its module through the module handle; a resource that
// is missing or unreadable is reported once and draws nothing.

#include <dlfcn.h>

#include <fstream>

#include "IGraphicsMac.h"
#include "IGraphicsResources.h"
#include "igraphics_test_editor.h"

using namespace igtest;

namespace
{
// Creates the parent folders, then writes a single "x": the file exists but is no image, which is
// enough where only its path is looked up.
void Touch(const std::string& path)
{
  std::system(("mkdir -p \"$(dirname '" + path + "')\"").c_str());
  std::ofstream(path) << "x";
}

// HOME points into a temporary folder while it lives.
class ScopedHome
{
public:
  // An unset HOME is kept as an empty string, so the destructor sets HOME to empty rather than
  // removing it.
  explicit ScopedHome(const std::string& home) : mOld(std::getenv("HOME") ? std::getenv("HOME") : "")
  {
    setenv("HOME", home.c_str(), 1);
  }
  ~ScopedHome() { setenv("HOME", mOld.c_str(), 1); }

private:
  std::string mOld;
};
} // namespace

// The module sits in Plug.vst3/Contents/x86_64-linux, so its bundle's resources are in
// Contents/Resources; inbundle.png exists in both places and the bundle copy wins.
TEST(Resources, BundleFirstThenTheSharedLocation)
{
  TempDir dir;
  const std::string module = dir.File("Plug.vst3/Contents/x86_64-linux/Plug.so");
  Touch(module);
  Touch(dir.File("Plug.vst3/Contents/Resources/inbundle.png"));
  Touch(dir.File("home/Music/Plug/Resources/shared.png"));
  Touch(dir.File("home/Music/Plug/Resources/inbundle.png"));
  ScopedHome home(dir.File("home"));

  std::string path;
  EXPECT_TRUE(iplug::LocateResource(module, "Plug", "inbundle.png", path));
  EXPECT_EQ(path, dir.File("Plug.vst3/Contents/Resources/inbundle.png"));
  EXPECT_TRUE(iplug::LocateResource(module, "Plug", "shared.png", path));
  EXPECT_EQ(path, dir.File("home/Music/Plug/Resources/shared.png"));
  EXPECT_FALSE(iplug::LocateResource(module, "Plug", "neither.png", path));
  // The shared folder is chosen by the sub-path, so "Other" finds nothing under Music/Plug.
  EXPECT_FALSE(iplug::LocateResource(module, "Other", "shared.png", path));
  // A folder of that name is not a resource.
  std::system(("mkdir -p '" + dir.File("Plug.vst3/Contents/Resources/folder.png") + "'").c_str());
  EXPECT_FALSE(iplug::GetResourcePathFromBundle(module, "folder.png", path));
}

TEST_F(EditorTest, MacContextFallsBackToTheSharedLocation)
{
  Touch(mDir.File("home/Music/Plug/Resources/strip.png"));
  // Overwrites the placeholder with a real 2-frame strip of 20 x 40 pixels, stored at two pixels
  // per point.
  WriteStrip(mDir.File("home/Music/Plug/Resources/strip.png"), 10, 10, 2);
  ScopedHome home(mDir.File("home"));
  IGraphicsMac g(mPlug, 100, 100, 60, 1.0f);
  g.SetSharedResourcesSubPath("Plug");
  g.SetBundleID("com.Maker.vst3.Plug");
  EXPECT_STREQ(g.GetBundleID(), "com.Maker.vst3.Plug");
  // Nothing is in a bundle here, so the file comes from the shared folder under HOME.
  const IBitmap bitmap = g.LoadBitmap("strip.png", 2);
  ASSERT_TRUE(bitmap.IsValid());
  EXPECT_EQ(bitmap.W(), 10);
  // Sizes are reported in points: 10 wide, 20 for the whole strip, and 10 per frame.
  EXPECT_EQ(bitmap.H(), 20);
  EXPECT_EQ(bitmap.FH(), 10);
}

TEST_F(EditorTest, MissingOrUnreadableResourceIsReportedOnceAndDrawsNothing)
{
  std::ofstream(mDir.File("garbage.png")) << "not a png";
  IControl* pControl = nullptr;
  // stderr is captured across the layout and the first Draw, so reports from both are checked.
  testing::internal::CaptureStderr();
  IGraphics& g = Open([&](IGraphics* pG) {
    pControl = pG->AttachControl(new IBitmapControl(0.0f, 0.0f, pG->LoadBitmap("/nonexistent/missing-image.png", 3)));
    // The same missing path is loaded a second time, so the check below can prove it is reported
    // only once.
    EXPECT_FALSE(pG->LoadBitmap("/nonexistent/missing-image.png", 3).IsValid());
    EXPECT_FALSE(pG->LoadBitmap(mDir.File("garbage.png").c_str()).IsValid());
    EXPECT_FALSE(pG->LoadFont("Nope", "/nonexistent/missing-font.ttf"));
  });
  g.Draw();
  const std::string err = testing::internal::GetCapturedStderr();
  // The first and last occurrence of the name are the same, so it appears exactly once.
  EXPECT_EQ(err.find("missing-image.png"), err.rfind("missing-image.png")) << err;
  EXPECT_NE(err.find("missing-image.png\" was not found"), std::string::npos) << err;
  EXPECT_NE(err.find("garbage.png\" is not a readable PNG image"), std::string::npos) << err;
  EXPECT_NE(err.find("missing-font.ttf"), std::string::npos) << err;
  // A control with an invalid bitmap paints nothing, even after a full draw.
  EXPECT_TRUE(pControl->GetPaintedRECT().Empty());
}

TEST(Resources, ModuleCarriesItsResourcesFoundThroughItsHandle)
{
  // RESOURCE_MODULE_PATH and EMBEDDED_PNG_PATH are given by the build.
  void* module = dlopen(RESOURCE_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  using HandleFn = void* (*)();
  using SizeFn = int (*)(void*, const char*);
  using BitmapFn = bool (*)(const char*, int*, int*);
  auto moduleHandle = reinterpret_cast<HandleFn>(dlsym(module, "TestModuleHandle"));
  auto resourceSize = reinterpret_cast<SizeFn>(dlsym(module, "TestResourceSize"));
  auto loadBitmap = reinterpret_cast<BitmapFn>(dlsym(module, "TestLoadBitmap"));
  ASSERT_TRUE(moduleHandle && resourceSize && loadBitmap);

  // The loader handed DllMain the module's base address.
  Dl_info info = {};
  ASSERT_TRUE(dladdr(reinterpret_cast<void*>(moduleHandle), &info));
  void* handle = moduleHandle();
  // The handle that DllMain kept equals the base address dladdr reports for the module.
  EXPECT_EQ(handle, info.dli_fbase);

  // Opened at its end, tellg gives the file size, which must equal the embedded resource's size.
  std::ifstream png(EMBEDDED_PNG_PATH, std::ios::binary | std::ios::ate);
  EXPECT_EQ(resourceSize(handle, "embedded.png"), static_cast<int>(png.tellg()));
  EXPECT_EQ(resourceSize(handle, "missing.png"), -1);
  EXPECT_EQ(resourceSize(nullptr, "embedded.png"), -1) << "another module's handle finds nothing";
  int w = 0;
  int h = 0;
  EXPECT_TRUE(loadBitmap("embedded.png", &w, &h));
  // The embedded picture is 12 x 18 pixels at scale 1.
  EXPECT_EQ(w, 12);
  EXPECT_EQ(h, 18);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(loadBitmap("missing.png", &w, &h));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("missing.png"), std::string::npos);
  dlclose(module);
}
