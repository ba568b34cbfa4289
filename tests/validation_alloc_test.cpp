// No allocation inside the process call: every operator new of this program is counted, the
// loaded module's included, while blocks with random automation and program changes run in
// every channel layout.

#include "counting_allocator.h"
#include "validation_host.h"
#include "vst3_single_precision.h"

using namespace validation;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// A host's component handler, which belongs to its user-interface thread: nothing inside the
// process call may reach it.
class CountingHandler : public IComponentHandler {
public:
  // The handler offers no other interface and nulls the out pointer.
  tresult PLUGIN_API queryInterface(const TUID, void** obj) override {
    *obj = nullptr;
    return kNoInterface;
  }
  // The counts are fixed because the handler is a stack object, not reference-counted.
  uint32 PLUGIN_API addRef() override { return 1; }
  uint32 PLUGIN_API release() override { return 1; }
  tresult PLUGIN_API beginEdit(ParamID) override { return kResultOk; }
  // Only performEdit is counted, since it is the call that carries a value to the host.
  tresult PLUGIN_API performEdit(ParamID, ParamValue) override {
    ++mEdits;
    return kResultOk;
  }
  tresult PLUGIN_API endEdit(ParamID) override { return kResultOk; }
  tresult PLUGIN_API restartComponent(int32) override { return kResultOk; }

  long Edits() const { return mEdits; }

private:
  long mEdits = 0;
};

} // namespace

// This checks that the counter sees the module: creating an instance must raise it. Otherwise a
// zero in the process tests would prove nothing.
TEST(ValidationAlloc, TheCountSeesTheModulesAllocations) {
  std::unique_ptr<PluginModule> module = LoadModule();
  ASSERT_NE(module, nullptr);
  PClassInfo info;
  ASSERT_EQ(module->Factory()->getClassInfo(0, &info), kResultOk);
  void* obj = nullptr;
  const long before = CountedAllocations();
  ASSERT_EQ(module->Factory()->createInstance(info.cid, FUnknown::iid, &obj), kResultOk);
  EXPECT_GT(CountedAllocations() - before, 0);
  static_cast<FUnknown*>(obj)->release();
}

TEST(ValidationAlloc, ProcessCallsWithAutomationAllocateNothing) {
  std::unique_ptr<PluginModule> module = LoadModule();
  ASSERT_NE(module, nullptr);
  SeededRandom random(0xA110u);
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(layout.name);
    CountingHandler handler; // outlives the instance
    std::unique_ptr<PluginInstance> plugin = NewInstance(*module);
    ASSERT_NE(plugin, nullptr);
    ASSERT_EQ(plugin->Controller()->setComponentHandler(&handler), kResultOk);
    const std::vector<ParameterDescription>& parameters = plugin->Parameters();
    constexpr int kBlock = 512;
    // The largest block is 512, and every block below stays within it.
    ASSERT_TRUE(plugin->Activate(layout.main, layout.sidechain, 96000, kBlock).IsOk());
    NoiseBlocks blocks(layout, kBlock);
    ChangeQueue changes(static_cast<int>(parameters.size()));
    // The host's list for the changes the plug-in reports, sized before processing starts.
    ChangeQueue reported(static_cast<int>(parameters.size()));
    long reports = 0;
    for (int b = 0; b < 300; ++b) {
      // Every tenth block (b = 9, 19, and so on) has no samples. The others have at least one.
      const int n = b % 10 == 9 ? 0 : 1 + random.Index(kBlock);
      changes.Clear();
      // Up to five changes go to random parameters, possibly the same one twice. Each has an
      // offset inside the block, or 0 when the block is empty.
      for (int k = random.Index(6); k > 0; --k) {
        const ParameterDescription& p = parameters[random.Index(static_cast<int>(parameters.size()))];
        changes.Add(p.id, n > 0 ? random.Index(n) : 0, random.Uniform(0.0, 1.0));
      }
      // The amplitude is drawn up to 4, well past full scale.
      blocks.Fill(random, n, random.Uniform(0.0, 4.0));
      reported.Clear();
      // The count brackets only the process call. Reading the reported list and the asserts come
      // after it, so they add nothing to the count.
      const long before = CountedAllocations();
      const Status processed = blocks.Process(*plugin, n, changes.Get(), reported.Get());
      const long allocations = CountedAllocations() - before;
      // Reports are summed over all blocks, and the check after the loop needs at least one.
      reports += reported.Get()->getParameterCount();
      ASSERT_TRUE(processed.IsOk()) << processed.Message();
      ASSERT_EQ(allocations, 0) << "block " << b << " of " << n << " samples";
    }
    EXPECT_GT(reports, 0) << "the copies of linked settings were made and reported inside the count";
    EXPECT_EQ(handler.Edits(), 0) << "the host's handler was called from inside the process call";
  }
}

TEST(ValidationAlloc, SinglePrecisionProcessCallsAllocateNothing) {
  std::unique_ptr<PluginModule> module = LoadModule();
  ASSERT_NE(module, nullptr);
  std::unique_ptr<PluginInstance> plugin = NewInstance(*module);
  ASSERT_NE(plugin, nullptr);
  SeededRandom random(0xF32u);
  constexpr int kBlock = 512;
  SinglePrecisionHost host(kBlock, true);
  ASSERT_TRUE(host.Start(*plugin, 44100));
  const std::vector<ParameterDescription>& parameters = plugin->Parameters();
  ChangeQueue changes(static_cast<int>(parameters.size())), reported(static_cast<int>(parameters.size()));
  for (int b = 0; b < 200; ++b) {
    const int n = b % 10 == 9 ? 0 : 1 + random.Index(kBlock);
    changes.Clear();
    reported.Clear();
    for (int k = random.Index(6); k > 0; --k) {
      const ParameterDescription& p = parameters[random.Index(static_cast<int>(parameters.size()))];
      changes.Add(p.id, n > 0 ? random.Index(n) : 0, random.Uniform(0.0, 1.0));
    }
    for (int c = 0; c < 4; ++c)
      for (int i = 0; i < n; ++i)
        host.Line(c)[i] = static_cast<float>(random.Uniform(-1.0, 1.0));
    const long before = CountedAllocations();
    ASSERT_EQ(host.Process(*plugin, n, changes.Get(), reported.Get()), kResultOk);
    ASSERT_EQ(CountedAllocations() - before, 0) << "block " << b << " of " << n << " samples";
    for (int channel = 4; channel < 6; ++channel)
      for (int i = 0; i < n; ++i)
        ASSERT_TRUE(IsClean(host.Line(channel)[i])) << "block " << b << " line " << channel << " sample " << i;
  }
  // The instance is deactivated before it is destroyed.
  plugin->Component()->setActive(false);
}
