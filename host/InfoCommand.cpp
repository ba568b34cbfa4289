// evenlane-host info: what the module publishes and what the plug-in offers a host.

#include "Command.h"
#include "CommandLine.h"
#include "PluginInstance.h"
#include "PluginModule.h"
#include "StandardOutput.h"
#include "TextUtil.h"

#include <cstdio>

namespace evenlane::host {

namespace {

using namespace Steinberg;

// The rates at which PrintLatencies activates the plug-in to read its latency.
constexpr double kProbeRates[] = {44100, 48000, 88200, 96000, 176400, 192000};

// Sixteen ID bytes become 32 upper-case hex digits, two per byte; byte holds two digits and the
// terminating NUL.
std::string Hex(const TUID id) {
  std::string text;
  char byte[4];
  for (int i = 0; i < 16; ++i) {
    std::snprintf(byte, sizeof(byte), "%02X", static_cast<unsigned char>(id[i]));
    text += byte;
  }
  return text;
}

void PrintFactory(IPluginFactory* factory) {
  PFactoryInfo info;
  factory->getFactoryInfo(&info);
  Print(stdout, "Factory\n  vendor  %s\n  url     %s\n  e-mail  %s\n  flags   %d\n", info.vendor, info.url, info.email,
        info.flags);
  FUnknownPtr<IPluginFactory2> factory2(factory);
  // countClasses is asked of the base factory, but a class is printed only when IPluginFactory2 is
  // offered and answers for that index; otherwise it is left out.
  for (int32 i = 0; i < factory->countClasses(); ++i) {
    PClassInfo2 c;
    if (!factory2 || factory2->getClassInfo2(i, &c) != kResultOk)
      continue;
    Print(stdout,
          "Class %d\n  name           %s\n  category       %s\n  sub-categories %s\n  vendor         %s\n"
          "  version        %s\n  SDK version    %s\n  class ID       %s\n  cardinality    %d\n"
          "  class flags    %u\n",
          i, c.name, c.category, c.subCategories, c.vendor[0] ? c.vendor : "(the factory's)", c.version, c.sdkVersion,
          Hex(c.cid).c_str(), c.cardinality, c.classFlags);
  }
}

void PrintParameters(const std::vector<ParameterDescription>& parameters) {
  Print(stdout, "Parameters (%zu)\n  %-6s %-13s %-24s %-16s %s\n", parameters.size(), "ID", "name", "range", "default",
        "values");
  for (const ParameterDescription& p : parameters) {
    char range[64];
    // List parameters show their item count; others show their plain range, with the unit after it
    // when there is one.
    if (p.IsList())
      std::snprintf(range, sizeof(range), "list of %zu", p.valueTexts.size());
    else
      std::snprintf(range, sizeof(range), "%g to %g%s%s", p.minPlain, p.maxPlain, p.units.empty() ? "" : " ",
                    p.units.c_str());
    std::string def = p.defaultText;
    if (!p.IsList() && !p.units.empty())
      def += " " + p.units;
    std::string values;
    for (const std::string& text : p.valueTexts)
      values += (values.empty() ? "" : " | ") + text;
    // For a program-change parameter, the preset list printed next replaces any value texts.
    if (p.IsProgramChange())
      values = "(program change: the presets below)";
    Print(stdout, "  %-6u %-13s %-24s %-16s %s\n", p.id, p.title.c_str(), range, def.c_str(), values.c_str());
  }
}

void PrintPrograms(const ProgramList& programs) {
  Print(stdout, "Presets: \"%s\" (list ID %d, %zu programs)\n", programs.name.c_str(), programs.id,
        programs.programs.size());
  // The index printed is the program's position in the list, starting at 0.
  for (size_t i = 0; i < programs.programs.size(); ++i)
    Print(stdout, "  %2zu %s\n", i, programs.programs[i].c_str());
}

Status PrintLatencies(PluginInstance& plugin) {
  Print(stdout, "Latency by sample rate (stereo)\n");
  for (double rate : kProbeRates) {
    // Each rate is tried with a stereo main bus, no side-chain and 512-frame blocks, and the
    // plug-in is deactivated again before the next rate. The first failure ends the listing, after
    // the lines already printed for earlier rates; for example, 64 samples at 48000 Hz prints 1.33
    // ms.
    EVENLANE_RETURN_IF_ERROR(plugin.Activate(2, 0, rate, 512));
    const uint32 latency = plugin.Latency();
    plugin.Deactivate();
    Print(stdout, "  %6.0f Hz  %5u samples  %6.2f ms\n", rate, latency, 1000.0 * latency / rate);
  }
  return Status::Ok();
}

int RunInfo(const std::vector<std::string>& args) {
  ModuleOptions options;
  const Status parsed = ParseModuleOptions(args, options);
  if (!parsed.IsOk())
    return Fail(parsed.Message() + " (try evenlane-host info --help)", kExitUsage);
  std::unique_ptr<PluginModule> module;
  // Without --module, the host's default module path is loaded.
  Status status = PluginModule::Load(options.module.empty() ? DefaultModulePath() : options.module, module);
  if (!status.IsOk())
    return Fail(status.Message());
  Print(stdout, "Module  %s\n", EscapeControls(module->Path()).c_str());
  PrintFactory(module->Factory());
  std::unique_ptr<PluginInstance> plugin;
  status = PluginInstance::Create(*module, plugin);
  if (!status.IsOk())
    return Fail(status.Message());
  PrintParameters(plugin->Parameters());
  PrintPrograms(plugin->Programs());
  status = PrintLatencies(*plugin);
  if (!status.IsOk())
    return Fail(status.Message());
  return kExitOk;
}

// Initialising this constant registers the command during static initialisation, before main runs.
const bool kRegistered = RegisterCommand(Command{
    "info", "[--module PATH]",
    "    Lists the factory and class information, every parameter (ID, name, range, default,\n"
    "    unit, value texts), the factory presets and the latency at each sample-rate tier.\n",
    RunInfo});

} // namespace

} // namespace evenlane::host
