#pragma once
// A small editor for the graphics layer's tests: a plug-in with three parameters whose editor is
// laid out, headless, from film strips the test draws into a temporary folder. Each frame of a
// strip is one flat colour, so pixels tell which frame was drawn.

#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Controls/IControls.h"
#include "IGraphics.h"
#include "IPlugAPIBase.h"

namespace igtest
{
using namespace iplug;
using namespace iplug::igraphics;

inline Config EditorConfig()
{
  return Config{3, 1, "2-2", "Plug", "Product", "Maker", 0x00010000, 'abcd', 'Mkr1', 0, false, false, false, false,
                0, true, 300, 200, 150, 600, 100, 400, false, "com.Maker.vst3.Plug"};
}

// Flat colour of frame k (1-based) of a strip: distinct per frame, opaque.
inline IColor FrameColor(int k) { return IColor(255, (k * 37) % 256, (k * 91 + 60) % 256, (255 + 256 * 8 - k * 13) % 256); }

// Reads the pixel at (x, y) of an RGB24 or ARGB32 image.
inline IColor PixelAt(cairo_surface_t* surface, int x, int y)
{
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  uint32_t p = 0;
  std::memcpy(&p, data + y * stride + x * 4, 4);
  const int a = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24 ? 255 : static_cast<int>(p >> 24);
  return IColor(a, static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF));
}

inline ::testing::AssertionResult ColorNear(const IColor& expected, const IColor& actual, int tolerance = 2)
{
  if (std::abs(expected.R - actual.R) <= tolerance && std::abs(expected.G - actual.G) <= tolerance &&
      std::abs(expected.B - actual.B) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected (" << expected.R << "," << expected.G << "," << expected.B
                                       << ") got (" << actual.R << "," << actual.G << "," << actual.B << ")";
}

// A temporary folder, removed with everything in it when the test ends.
class TempDir
{
public:
  TempDir()
  {
    char pattern[] = "/tmp/igraphics-test-XXXXXX";
    mPath = mkdtemp(pattern);
  }
  ~TempDir() { std::system(("rm -rf '" + mPath + "'").c_str()); }
  const std::string& Path() const { return mPath; }
  std::string File(const std::string& name) const { return mPath + "/" + name; }

private:
  std::string mPath;
};

// Writes a film strip of n frames of w x h points, stored at two pixels per point, frame k filled
// with FrameColor(k).
inline void WriteStrip(const std::string& path, int w, int h, int n, bool horizontal = false)
{
  const int fw = 2 * w;
  const int fh = 2 * h;
  cairo_surface_t* surface =
    cairo_image_surface_create(CAIRO_FORMAT_ARGB32, horizontal ? fw * n : fw, horizontal ? fh : fh * n);
  cairo_t* cr = cairo_create(surface);
  for (int k = 1; k <= n; ++k)
  {
    const IColor c = FrameColor(k);
    cairo_set_source_rgb(cr, c.R / 255.0, c.G / 255.0, c.B / 255.0);
    cairo_rectangle(cr, horizontal ? fw * (k - 1) : 0, horizontal ? 0 : fh * (k - 1), fw, fh);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
}

// The plug-in side: parameters, and what the editor told the host.
class EditorPlug : public IPlugAPIBase
{
public:
  enum
  {
    kGain,
    kChoice,
    kSwitch
  };

  struct Gesture
  {
    bool begin;
    int paramIdx;
  };

  EditorPlug()
  : IPlugAPIBase(EditorConfig())
  {
    GetParam(kGain)->InitDouble("Gain", 0.0, -10.0, 10.0, 0.1, "dB");
    GetParam(kChoice)->InitEnum("Choice", 0, 3, "", 0, "", "A", "B", "C");
    GetParam(kSwitch)->InitEnum("Switch", 0, 2, "", 0, "", "Off", "On");
    mMakeGraphicsFunc = [this] { return new IGraphics(*this, 300, 200, 60, 1.0f); };
    mLayoutFunc = [this](IGraphics* pGraphics) {
      ++mLayouts;
      if (mLayout)
        mLayout(pGraphics);
    };
  }

  void DropGraphicsFactory() { mMakeGraphicsFunc = nullptr; }
  void BeginInformHostOfParamChange(int paramIdx) override { mGestures.push_back({true, paramIdx}); }
  void EndInformHostOfParamChange(int paramIdx) override { mGestures.push_back({false, paramIdx}); }
  void OnParamChange(int paramIdx) override { mParamChanges.push_back(paramIdx); }
  void OnParamChangeUI(int paramIdx, EParamSource) override
  {
    mUIChanges.push_back({paramIdx, GetUI() ? GetUI()->NControls() : -1});
  }

  std::function<void(IGraphics*)> mLayout;
  int mLayouts = 0;
  std::vector<Gesture> mGestures;
  std::vector<int> mParamChanges;
  // Each OnParamChangeUI: the parameter, and the number of controls then (-1 while closed).
  std::vector<std::pair<int, int>> mUIChanges;
};

// An open headless editor over a folder of strips: "knob.png" (11 frames of 40 x 40), "switch.png"
// (3 frames of 20 x 20), "bar.png" (5 frames of 100 x 10), "panel.png" (one frame of 300 x 200).
class EditorTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    WriteStrip(mDir.File("knob.png"), 40, 40, 11);
    WriteStrip(mDir.File("switch.png"), 20, 20, 3);
    WriteStrip(mDir.File("bar.png"), 100, 10, 5);
    WriteStrip(mDir.File("panel.png"), 300, 200, 1);
  }
  void TearDown() override { mPlug.CloseWindow(); }

  // Opens the editor with this layout.
  IGraphics& Open(std::function<void(IGraphics*)> layout)
  {
    mPlug.mLayout = std::move(layout);
    EXPECT_TRUE(mPlug.OpenHeadless());
    return *mPlug.GetUI();
  }
  IBitmap Load(IGraphics* pGraphics, const char* name, int frames)
  {
    return pGraphics->LoadBitmap(mDir.File(name).c_str(), frames);
  }
  // The colour at point (x, y) of the image once everything dirty is drawn.
  IColor At(float x, float y)
  {
    IGraphics& g = *mPlug.GetUI();
    g.Draw();
    const float s = g.GetTotalScale();
    return PixelAt(g.GetDrawSurface(), static_cast<int>(x * s), static_cast<int>(y * s));
  }

  TempDir mDir;
  EditorPlug mPlug;
};

} // namespace igtest
