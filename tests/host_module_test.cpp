// Loading modules: paths of bundles and the refusals for what is not a module.

#include "ModulePath.h"
#include "PluginModule.h"
#include "host_test_util.h"

#include <gtest/gtest.h>

using namespace evenlane::host;

// ResolveModulePath turns a bundle directory into BUNDLE + folder + stem + ".so". It leaves a path
// to a file as it is and gives a bare name a "./" prefix.
TEST(PluginModuleTest, ABundleDirectoryNamesItsLinuxBinary) {
  // The build's own module: BUNDLE/Contents/FOLDER/Evenlane.so, FOLDER named after the processor.
  const std::string built = EVENLANE_VST3_MODULE;
  const std::string folder = BundleBinaryFolder();
  ASSERT_FALSE(folder.empty()) << built;
  // The text before the last occurrence of folder in the built path is the bundle directory.
  // Resolving it must give back the built path.
  EXPECT_EQ(ResolveModulePath(built.substr(0, built.rfind(folder))), built);

  TempDir dir;
  const std::string bundle = dir.File("Evenlane.vst3");
  mkdir(bundle.c_str(), 0755);
  EXPECT_EQ(ResolveModulePath(bundle), bundle + folder + "Evenlane.so");
  // A trailing slash on the bundle is dropped before the folder is appended.
  EXPECT_EQ(ResolveModulePath(bundle + "/"), bundle + folder + "Evenlane.so");
  EXPECT_EQ(ResolveModulePath(dir.File("x.so")), dir.File("x.so"));
  EXPECT_EQ(ResolveModulePath("libc.so.6"), "./libc.so.6") << "the file named, not one on the library path";
  std::system(("mkdir -p '" + dir.File("Other.aaxplugin") + "'").c_str());
  // The binary is named after the bundle's stem whatever the bundle's extension is, here "Other"
  // from Other.aaxplugin.
  EXPECT_EQ(ResolveModulePath(dir.File("Other.aaxplugin")), dir.File("Other.aaxplugin") + folder + "Other.so");
  const std::string def = DefaultModulePath();
  const std::string tail = "/Evenlane.vst3" + folder + "Evenlane.so";
  ASSERT_GT(def.size(), tail.size());
  // Only the end of the default path is compared.
  EXPECT_EQ(def.substr(def.size() - tail.size()), tail);
}

TEST(PluginModuleTest, RefusesMissingFilesNonModulesAndMissingEntryPoints) {
  TempDir dir;
  std::unique_ptr<PluginModule> module;
  Status s = PluginModule::Load(dir.File("none.so"), module);
  EXPECT_EQ(s.Message(), "cannot load the module '" + dir.File("none.so") +
                             "': no such readable file (build it, or name another with --module PATH)");

  WriteWholeFile(dir.File("text.so"), "not a shared object");
  s = PluginModule::Load(dir.File("text.so"), module);
  // A prefix check, since the reason after it is the loader's own text.
  EXPECT_EQ(s.Message().rfind("cannot load the module '" + dir.File("text.so") + "': ", 0), 0u) << s.Message();

  // A named pipe is refused at once rather than opened, which would wait for a writer.
  mkfifo(dir.File("pipe.so").c_str(), 0644);
  s = PluginModule::Load(dir.File("pipe.so"), module);
  EXPECT_EQ(s.Message(), "cannot load the module '" + dir.File("pipe.so") +
                             "': it is a device, pipe or socket, not a regular file");

  // This shared object loads, so the refusal comes from the missing factory entry point.
  s = PluginModule::Load(NOT_A_PLUGIN_PATH, module);
  EXPECT_EQ(s.Message(),
            std::string("cannot load the module '") + NOT_A_PLUGIN_PATH + "': it lacks the entry point GetPluginFactory");
  EXPECT_EQ(module, nullptr);
}
