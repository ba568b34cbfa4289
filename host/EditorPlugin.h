#pragma once
// The plug-in as the editor command drives it, in either format: prepared for the blocks of the
// input it plays, processing them with their automation, and showing its editor in the host's
// window or headless through the probe.

#include "CommandLine.h"
#include "EditorFrame.h"
#include "IGraphicsProbe.h"
#include "Status.h"

#include <cstdint>
#include <memory>

namespace evenlane::host {

class EditorPlugin {
public:
  virtual ~EditorPlugin() = default;

  // Prepares blocks of blockSize frames with these main and side-chain channels (0 for none).
  virtual Status Activate(int mainChannels, int sidechainChannels, double sampleRate, int blockSize) = 0;
  // One block at sample pos of the play, with the automation due in it.
  virtual Status Process(double* const* in, double* const* sidechain, double* const* out, int frames,
                         int64_t pos) = 0;
  // The play starts again from its beginning: so does its automation.
  virtual void Rewind() = 0;
  // Without a play: the settings reach the processor in a process call of no frames, as a host
  // flushes parameter changes while no audio runs.
  virtual Status Flush() = 0;
  // The editor's probe; null when the plug-in offers none.
  virtual iplug::igraphics::IGraphicsProbe* Probe() = 0;
  // The editor's size in pixels at this screen scale, as it will open.
  virtual Status EditorSize(float screenScale, int& width, int& height) = 0;
  // Opens the editor inside the frame's window, with the frame's run loop serving it.
  virtual Status AttachEditor(EditorFrame& frame) = 0;
  virtual void DetachEditor() = 0;
};

// The VST3 module, set up by the options (state, preset, settings, automation at sampleRate).
Status MakeVst3EditorPlugin(const EditorOptions& options, double sampleRate, std::unique_ptr<EditorPlugin>& plugin);
// The AAX module, instantiated for mainChannels at sampleRate; it takes no parameter options.
Status MakeAaxEditorPlugin(const EditorOptions& options, double sampleRate, int mainChannels,
                           std::unique_ptr<EditorPlugin>& plugin);

} // namespace evenlane::host
