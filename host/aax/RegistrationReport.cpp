/*
 * Turns what a RecordingHost recorded into indented text. For each effect it prints the names,
 * categories, components and creation callbacks. It then prints the package's names, maker and
 * version, and the reports and traces the host services kept. Helpers in the unnamed namespace
 * format single values: four-character IDs, hex words, stem formats with their channel counts, and
 * readable names for property, MIDI node and callback IDs.
 */
#include "RegistrationReport.h"

#include <cstdio>
#include <string>

namespace aaxhost
{
namespace
{
// Always eight hex digits, e.g. 2 gives "0x00000002"; the ten characters and the terminator fit
// the 16-byte buffer.
std::string Hex(uint32_t value)
{
  char text[16];
  std::snprintf(text, sizeof(text), "0x%08X", value);
  return text;
}

// Reads the top byte first and shows the hex value too, e.g. 0x41424344 gives "'ABCD'
// (0x41424344)".
std::string FourChars(uint32_t value)
{
  std::string text = "'";
  for (int shift = 24; shift >= 0; shift -= 8)
  {
    const char c = static_cast<char>((value >> shift) & 0xFF);
    // Only printable ASCII is shown as itself; a byte of 0x80 or more is negative in a signed
    // char, fails the first test, and also becomes '?'.
    text += (c >= 0x20 && c < 0x7F) ? c : '?';
  }
  return text + "' (" + Hex(value) + ")";
}

const char* PropertyName(int32_t id)
{
  switch (id)
  {
    case AAX_eProperty_ManufacturerID: return "manufacturer ID";
    case AAX_eProperty_ProductID: return "product ID";
    case AAX_eProperty_PlugInID_Native: return "native plug-in ID";
    case AAX_eProperty_PlugInID_AudioSuite: return "AudioSuite plug-in ID";
    case AAX_eProperty_InputStemFormat: return "input stem format";
    case AAX_eProperty_OutputStemFormat: return "output stem format";
    case AAX_eProperty_LatencyContribution: return "latency contribution";
    case AAX_eProperty_CanBypass: return "can bypass";
    case AAX_eProperty_HybridOutputStemFormat: return "hybrid output stem format";
    case AAX_eProperty_HybridInputStemFormat: return "hybrid input stem format";
    case AAX_eProperty_SupportsSideChainInput: return "side-chain input";
    case AAX_eProperty_UsesClientGUI: return "host-generated GUI";
    case AAX_eProperty_Constraint_Location: return "location constraint";
    case AAX_eProperty_Constraint_MultiMonoSupport: return "multi-mono support";
    case AAX_eProperty_UsesTransport: return "uses transport";
    // IDs not listed here print under this generic name.
    default: return "property";
  }
}

// IDs print as four characters, stem formats as hex with their channel count, and every other
// property as a decimal number.
std::string PropertyValue(int32_t id, int32_t value)
{
  switch (id)
  {
    case AAX_eProperty_ManufacturerID:
    case AAX_eProperty_ProductID:
    case AAX_eProperty_PlugInID_Native:
    case AAX_eProperty_PlugInID_AudioSuite: return FourChars(static_cast<uint32_t>(value));
    case AAX_eProperty_InputStemFormat:
    case AAX_eProperty_OutputStemFormat:
    case AAX_eProperty_HybridOutputStemFormat:
    case AAX_eProperty_HybridInputStemFormat:
    {
      const int32_t channels = AAX_STEM_FORMAT_CHANNEL_COUNT(static_cast<uint32_t>(value));
      // For example, 0x00010002 gives "0x00010002 (2 channels)", and a count of 1 takes the
      // singular.
      return Hex(static_cast<uint32_t>(value)) + " (" + std::to_string(channels) +
             (channels == 1 ? " channel)" : " channels)");
    }
    default: return std::to_string(value);
  }
}

const char* MIDINodeKind(AAX_EMIDINodeType type)
{
  switch (type)
  {
    case AAX_eMIDINodeType_LocalInput: return "input";
    case AAX_eMIDINodeType_LocalOutput: return "output";
    case AAX_eMIDINodeType_Global: return "global";
    case AAX_eMIDINodeType_Transport: return "transport";
  }
  // Reached by values outside the enum, since no case matches them.
  return "unknown";
}

const char* ProcPtrKind(AAX_EProcPtrID id)
{
  switch (id)
  {
    case kAAX_ProcPtrID_Create_EffectParameters: return "creates the parameters object";
    case kAAX_ProcPtrID_Create_EffectGUI: return "creates the GUI object";
  }
  return "unknown";
}

// Joins the texts in quotes, e.g. {"A", "B"} gives "A", "B" with each name quoted; an empty list
// gives "none".
template <typename Texts>
std::string Quoted(const Texts& texts)
{
  std::string line;
  for (const std::string& text : texts)
    line += (line.empty() ? "\"" : ", \"") + text + "\"";
  return line.empty() ? "none" : line;
}

// The number counts from 1 in the effect's component order.
void PrintComponent(std::ostream& out, size_t number, const RecordingComponent& component)
{
  out << "  component " << number << "\n    fields:";
  for (const RecordingComponent::Field& field : component.Fields())
  {
    out << " " << field.mKind << " @" << field.mIndex;
    // The size shows only for private data, whose size is above 0.
    if (field.mSize > 0)
      out << " (" << field.mSize << " bytes)";
  }
  out << "\n";
  for (const RecordingComponent::MIDINode& node : component.MIDINodes())
    out << "    MIDI node \"" << node.mName << "\" (" << MIDINodeKind(node.mType) << ", mask " << Hex(node.mMask)
        << ") @" << node.mIndex << "\n";
  for (const RecordingComponent::Meters& meters : component.MeterSets())
    out << "    meters @" << meters.mIndex << ": " << meters.mIDs.size() << "\n";
  for (const RecordingComponent::AuxOutputStem& stem : component.AuxOutputStems())
    out << "    aux output \"" << stem.mName << "\" " << Hex(stem.mStemFormat) << " @" << stem.mIndex << "\n";
  for (const RecordingComponent::ProcessProc& proc : component.ProcessProcs())
  {
    out << "    native render callback, properties:\n";
    for (const RecordingPropertyMap::Property& p : proc.mProperties->Properties())
    {
      char line[128];
      // %3d right-aligns the ID and %-26s pads the name; the longest name is 25 characters, so the
      // values line up.
      std::snprintf(line, sizeof(line), "      %3d %-26s ", static_cast<int>(p.mID), PropertyName(p.mID));
      out << line << PropertyValue(p.mID, p.mValue) << "\n";
    }
  }
}
} // namespace

void PrintRegistration(std::ostream& out, const RecordingHost& host)
{
  const RecordingCollection& collection = host.Collection();
  if (collection.Effects().empty())
    out << "effects: none\n";
  for (const RecordingCollection::Effect& entry : collection.Effects())
  {
    const RecordingEffect& effect = *entry.mDescriptor;
    out << "effect \"" << entry.mID << "\"\n  names: " << Quoted(effect.Names()) << "\n  categories:";
    for (uint32_t category : effect.Categories())
      out << " " << category << (category == AAX_ePlugInCategory_Dynamics ? " (dynamics)" : "");
    out << "\n";
    for (size_t i = 0; i < effect.Components().size(); i++)
      PrintComponent(out, i + 1, *effect.Components()[i]);
    for (const RecordingEffect::ProcPtr& proc : effect.ProcPtrs())
      out << "  callback " << proc.mID << ": " << ProcPtrKind(proc.mID) << "\n";
  }
  out << "package names: " << Quoted(collection.PackageNames()) << "\n";
  out << "manufacturer name: "
      << (collection.ManufacturerName().empty() ? "not set" : "\"" + collection.ManufacturerName() + "\"") << "\n";
  out << "package version: " << (collection.HasPackageVersion() ? Hex(collection.PackageVersion()) : "not set")
      << "\n";
  // "none" stays on the header line; otherwise each report follows on its own indented line.
  out << "assertion reports: " << (host.Services().AssertReports().empty() ? "none" : "") << "\n";
  for (const RecordingHostServices::AssertReport& report : host.Services().AssertReports())
    out << "  " << report.mFile << ":" << report.mLine << ": " << report.mNote << " (flags " << report.mFlags << ")\n";
  out << "trace messages: " << (host.Services().TraceMessages().empty() ? "none" : "") << "\n";
  for (const RecordingHostServices::TraceMessage& trace : host.Services().TraceMessages())
    out << "  [" << trace.mPriority << "] " << trace.mMessage << "\n";
}
} // namespace aaxhost
