// evenlane-host end to end: the program renders files through the built module as a user runs it.

#include "host_test_util.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <random>
#include <csignal>
#include <sys/resource.h>

namespace {

// Reads a whole sound file as floats and splits it into one vector per channel. On an open failure
// it records a non-fatal failure naming the path and returns no channels, so the caller's
// comparison fails as well. The rate and format are written only when their pointers are given.
Channels ReadWav(const std::string& path, int* rate = nullptr, int* format = nullptr) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  EXPECT_NE(file, nullptr) << path;
  if (!file)
    return {};
  // The buffer holds frames × channels samples because sf_readf_float counts whole frames: 30000
  // stereo frames take 60000 floats.
  std::vector<float> interleaved(static_cast<size_t>(info.frames * info.channels));
  sf_readf_float(file, interleaved.data(), info.frames);
  sf_close(file);
  if (rate)
    *rate = info.samplerate;
  if (format)
    *format = info.format;
  Channels channels(static_cast<size_t>(info.channels));
  // Samples arrive interleaved, so sample i belongs to channel i % channels: in a stereo file,
  // sample 5 is frame 2 of channel 1.
  for (size_t i = 0; i < interleaved.size(); ++i)
    channels[i % info.channels].push_back(interleaved[i]);
  return channels;
}

// Noise with a slow swell, so that the dynamics have something to do.
Channels Noise(int channels, int frames, unsigned seed) {
  // A fixed seed makes every run produce the same noise, so outputs can be compared bit for bit
  // across renders and against the input.
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  Channels audio(static_cast<size_t>(channels));
  for (int f = 0; f < frames; ++f) {
    // The gain ramps from 0.05 up to just under 0.5 over 24000 frames, then drops back. Frame
    // 12000 gets 0.05 + 0.45 × 0.5 = 0.275, and frame 24000 starts again at 0.05. At 48 kHz each
    // ramp lasts half a second.
    const float swell = 0.05f + 0.45f * static_cast<float>(f % 24000) / 24000.0f;
    // Every channel draws from the one generator in turn. The channels differ from each other,
    // while the whole sequence still depends only on seed, channel count and length.
    for (auto& channel : audio)
      channel.push_back(dist(random) * swell);
  }
  return audio;
}

// The seed that every input in this file derives from. Tests add 1 to 4 to it for side-chains and
// other inputs, so that those do not repeat the main input's noise.
constexpr unsigned kSeed = 20261212;
// Frames of delay the tests expect at 48 kHz. With compensation off, output frame f holds input
// frame f − 590, and the first 590 frames are silent.
constexpr int kLatency48k = 590;

// Each test gets a fresh temporary folder and a stereo input of 30000 frames at 48 kHz, written to
// in.wav. That is 0.625 s, the length the render summaries report.
class HostRenderTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The trace lasts only to the end of SetUp, so it labels failures while the input is written,
    // not failures in the test body.
    SCOPED_TRACE("noise seed " + std::to_string(kSeed));
    mInput = Noise(2, 30000, kSeed);
    WriteWav(In(), mInput, 48000);
  }
  std::string In() const { return mDir.File("in.wav"); }
  std::string Out() const { return mDir.File("out.wav"); }

  // Runs "render IN OUT" plus the extra options and waits for the host to end; an empty out means
  // the fixture's out.wav.
  HostRun Render(std::vector<std::string> extra, const std::string& out = "") {
    std::vector<std::string> args = {"render", In(), out.empty() ? Out() : out};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunHost(mDir, args);
  }

  // A render long enough to act on midway (a minute of audio in blocks of one frame), started
  // once its temporary files for out and state lie beside them; its pid is -1 if they never came.
  pid_t StartLongRender(const std::string& out, const std::string& state, const RunOptions& options = {}) {
    // A minute of mono 16-bit audio is 2,880,000 frames. With blocks of one frame the plug-in is
    // called that many times, which keeps the render running long enough for a test to signal it
    // or remove its folder midway.
    WriteWav(mDir.File("long.wav"), Noise(1, 60 * 48000, kSeed), 48000, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    const pid_t pid =
        StartHost(mDir, {"render", mDir.File("long.wav"), out, "--state-out", state, "--block", "1"}, options);
    // When the files do not come, the host is killed and then reaped through FinishHost, so no
    // child outlives the test; -1 tells the caller to give up.
    if (!WaitForTemporaryFiles({out, state})) {
      kill(pid, SIGKILL);
      FinishHost(mDir, pid);
      return -1;
    }
    return pid;
  }

  TempDir mDir;
  // The input as written, kept so that outputs can be compared with it sample for sample.
  Channels mInput;
};

} // namespace

// Default parameters leave the audio as it is. Once the plug-in's delay is compensated, the output
// must equal the input exactly, as 32-bit float WAV at the input's rate, with nothing on standard
// error.
TEST_F(HostRenderTest, DefaultsRenderTheInputBackBitForBitAfterCompensation) {
  const HostRun run = Render({});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  int rate = 0;
  int format = 0;
  const Channels out = ReadWav(Out(), &rate, &format);
  EXPECT_EQ(rate, 48000);
  EXPECT_EQ(format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  EXPECT_EQ(out, mInput);
  // rfind from position 0 can only match at the start, so this checks the summary's first words;
  // 0.625 s is 30000 frames at 48000 Hz.
  EXPECT_EQ(run.out.rfind("wrote " + Out() + ": 0.625 s of audio, processed in ", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("x real time); input peak "), std::string::npos) << run.out;
}

TEST_F(HostRenderTest, WithoutCompensationTheOutputIsDelayedByTheReportedLatency) {
  // A block of 333 frames divides neither the latency nor the input's length, so blocks straddle
  // both edges.
  const HostRun run = Render({"--no-latency-compensation", "--block", "333"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Channels out = ReadWav(Out());
  ASSERT_EQ(out.size(), 2u);
  for (size_t c = 0; c < 2; ++c) {
    // Without compensation the output keeps the input's length, so the input's last 590 frames are
    // not heard in it.
    ASSERT_EQ(out[c].size(), mInput[c].size()) << "exactly as long as the input";
    // Frame 600 must hold input frame 10, and frames 0 to 589 must be exactly zero.
    for (size_t f = 0; f < out[c].size(); ++f)
      ASSERT_EQ(out[c][f], f < kLatency48k ? 0.0f : mInput[c][f - kLatency48k]) << "channel " << c << " frame " << f;
  }
}

TEST_F(HostRenderTest, EveryChannelConfigurationRendersTheDefaultsBackExactly) {
  // Every combination the plug-in accepts is covered: mono or stereo main channels with no
  // side-chain or a mono one, and a stereo side-chain only with stereo main channels.
  const struct {
    int main;
    int sidechain;
  } cases[] = {{1, 0}, {1, 1}, {2, 1}, {2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.main) + " main, " + std::to_string(c.sidechain) + " side-chain channels");
    const Channels input = Noise(c.main, 5000, kSeed + 1);
    // The rate is 44100 here, so the tests do not rest on 48000 alone; the side-chain below is
    // written at the same rate, as the host requires.
    WriteWav(In(), input, 44100);
    std::vector<std::string> extra;
    if (c.sidechain > 0) {
      // The side-chain has 3000 frames against 5000 of input, so the render must pad the last 2000
      // with silence and still succeed.
      WriteWav(mDir.File("sc.wav"), Noise(c.sidechain, 3000, kSeed + 2), 44100); // shorter: padded
      extra = {"--sidechain", mDir.File("sc.wav")};
    }
    const HostRun run = Render(extra);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadWav(Out()), input);
  }
}

TEST_F(HostRenderTest, AMonoInputRefusesAStereoSideChainAndSaysWhatItTakes) {
  WriteWav(In(), Noise(1, 1000, kSeed), 48000);
  WriteWav(mDir.File("sc.wav"), Noise(2, 1000, kSeed), 48000);
  const HostRun run = Render({"--sidechain", mDir.File("sc.wav")});
  // Exit code 1 marks a failure while running, as opposed to the 2 given for a malformed command
  // line.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "evenlane-host: the plug-in does not accept mono in and out with a stereo side-chain (it takes "
                     "a mono side-chain with mono in and out, a mono or stereo side-chain with stereo in and out)\n");
  EXPECT_FALSE(FileExists(Out()));
  const HostRun help = RunHost(mDir, {"render", "--help"});
  // The help text of render must state the same rule, so the refusal and the documentation agree.
  EXPECT_NE(help.out.find("a side-chain at that rate: mono with a mono IN, mono or stereo\n    with a stereo IN;"),
            std::string::npos)
      << help.out;
}

TEST_F(HostRenderTest, TheOutputLinesUpWithTheInputAtEveryLengthAndBlockSize) {
  // Lengths about the latency (590), the block sizes and the reader's chunks of 1024 frames.
  for (int frames : {1, 589, 590, 591, 1023, 1024, 1025, 4096, 12289}) {
    // Each length is paired with each block size, and each pair is rendered with and without
    // compensation: 9 × 4 × 2 = 72 renders.
    const Channels input = Noise(2, frames, kSeed + 3);
    WriteWav(In(), input, 48000);
    for (const char* block : {"1", "512", "590", "8192"}) {
      SCOPED_TRACE(std::to_string(frames) + " frames in blocks of " + block);
      HostRun run = Render({"--block", block});
      ASSERT_EQ(run.exitCode, 0) << run.err;
      EXPECT_EQ(ReadWav(Out()), input);
      // The same input in the same block size, now uncompensated, so both alignments are checked
      // for every pair.
      run = Render({"--block", block, "--no-latency-compensation"});
      ASSERT_EQ(run.exitCode, 0) << run.err;
      const Channels raw = ReadWav(Out());
      ASSERT_EQ(raw.size(), 2u);
      for (size_t c = 0; c < 2; ++c) {
        ASSERT_EQ(raw[c].size(), input[c].size());
        // For a length of 589 or less every output frame is zero; at 591 only the last frame holds
        // audio, which is input frame 0.
        for (size_t f = 0; f < raw[c].size(); ++f)
          ASSERT_EQ(raw[c][f], f < kLatency48k ? 0.0f : input[c][f - kLatency48k]) << "channel " << c << " frame " << f;
      }
    }
  }
}

TEST_F(HostRenderTest, ASideChainIsPaddedWithSilenceAndCutAfterTheRender) {
  // One as long as the input renders as a longer one does, the latency flushed after the input
  // hearing silence on both; a shorter one is padded with silence.
  Channels sidechain = Noise(2, 40000, kSeed + 4);
  // Loud about the input's end, so that the compressor acts on what it hears there.
  for (auto& channel : sidechain)
    for (size_t f = 29000; f < channel.size(); ++f)
      channel[f] *= 4.0f;
  // Copies the side-chain and truncates each channel to the given length; it is only called with
  // lengths up to 40000, so it only shortens.
  const auto cut = [&](size_t frames) {
    Channels part = sidechain;
    for (auto& channel : part)
      channel.resize(frames);
    return part;
  };
  // Four side-chains: the full 40000 frames, 30590 (the input plus the latency), exactly 30000,
  // and 20000. Only the last misses the loud part from frame 29000 to 30000.
  const struct {
    const char* name;
    Channels audio;
  } sidechains[] = {{"long.wav", sidechain},
                    {"tail.wav", cut(30000 + kLatency48k)},
                    {"in-length.wav", cut(30000)},
                    {"short.wav", cut(20000)}};
  std::vector<Channels> outputs;
  for (const auto& sc : sidechains) {
    WriteWav(mDir.File(sc.name), sc.audio, 48000);
    // The preset and the EXT SC setting make the compressor listen to the side-chain, so what the
    // side-chain holds changes the output.
    const HostRun run = Render({"--preset", "DownComp", "--set", "Sidechain=EXT SC", "--sidechain", mDir.File(sc.name)});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    outputs.push_back(ReadWav(Out()));
  }
  // Equal outputs show that nothing past the input's 30000 frames is taken from a side-chain: the
  // latency flush hears silence whether the file has more audio there or ends.
  EXPECT_EQ(outputs[1], outputs[0]);
  EXPECT_EQ(outputs[2], outputs[0]);
  // The shortest one hears silence from frame 20000 instead of the loud noise, so its output has
  // to differ; otherwise the equalities above would prove nothing.
  EXPECT_NE(outputs[3], outputs[0]);
}

TEST_F(HostRenderTest, TheInputMayBeItsOwnSideChain) {
  // Under its own name or another, it renders as a copy of it does.
  WriteWholeFile(mDir.File("copy.wav"), ReadWholeFile(In()));
  // A relative link target is resolved from the link's own folder, so soft.wav names the in.wav
  // beside it.
  ASSERT_EQ(symlink("in.wav", mDir.File("soft.wav").c_str()), 0);
  std::vector<Channels> outputs;
  // The input serves as side-chain by a copy, by its own path and through a link. The host must
  // open the one file twice without refusing it or reading it differently.
  for (const std::string& sc : {mDir.File("copy.wav"), In(), mDir.File("soft.wav")}) {
    SCOPED_TRACE(sc);
    const HostRun run = Render({"--preset", "DownComp", "--set", "Sidechain=EXT SC", "--sidechain", sc});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    outputs.push_back(ReadWav(Out()));
  }
  EXPECT_EQ(outputs[1], outputs[0]);
  EXPECT_EQ(outputs[2], outputs[0]);
}

TEST_F(HostRenderTest, AFileThatEndsBeforeItsHeaderSaysFailsAndLeavesNoOutput) {
  const std::string whole = ReadWholeFile(In());
  // The input is stereo 32-bit float, 8 bytes a frame. So 8000 bytes removed are 1000 frames,
  // while the header still says 30000.
  WriteWholeFile(mDir.File("cut.wav"), whole.substr(0, whole.size() - 8000)); // 1000 frames short
  WriteWav(mDir.File("sc.wav"), Noise(1, 20000, kSeed), 48000, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  const std::string sc = ReadWholeFile(mDir.File("sc.wav"));
  // Mono 16-bit audio takes 2 bytes a frame, so 2000 bytes are again 1000 frames.
  WriteWholeFile(mDir.File("cutsc.wav"), sc.substr(0, sc.size() - 2000)); // 1000 frames short
  // RF64 files whose ds64 chunk gives more audio bytes than they hold, up to 2^64 - 1.
  const auto rf64 = [&](const char* name, const Channels& audio, int encoding, uint64_t bytes) {
    // Writes an RF64 file, then overwrites the 8 bytes starting 16 past the "ds64" tag with the
    // given size, lowest byte first. The audio itself stays as written.
    WriteWav(mDir.File(name), audio, 48000, SF_FORMAT_RF64 | encoding);
    std::string file = ReadWholeFile(mDir.File(name));
    for (size_t i = 0; i < 8; ++i)
      file[file.find("ds64") + 16 + i] = static_cast<char>(bytes >> (8 * i));
    WriteWholeFile(mDir.File(name), file);
  };
  // 2^62 bytes at 8 bytes per stereo float frame claim 2^59 = 576460752303423488 frames, the count
  // the expected message gives.
  rf64("huge.wav", mInput, SF_FORMAT_FLOAT, uint64_t{1} << 62);
  // At one byte per mono 8-bit frame, INT64_MAX bytes claim INT64_MAX frames, the largest count a
  // signed 64-bit frame number can hold.
  rf64("max8bit.wav", Channels(1, std::vector<float>(1000, 0.5f)), SF_FORMAT_PCM_U8, INT64_MAX);
  // UINT64_MAX bytes exceed any signed 64-bit size, so this file is refused as malformed rather
  // than as cut short.
  rf64("over.wav", mInput, SF_FORMAT_FLOAT, UINT64_MAX);
  const struct {
    std::vector<std::string> args; // after "render"
    std::string message;
  } cases[] = {
      {{mDir.File("cut.wav"), Out()},
       "cannot read '" + mDir.File("cut.wav") + "': it ends after 29000 of the 30000 frames its header gives (the file "
                                                 "is cut short)"},
      {{In(), Out(), "--sidechain", mDir.File("cutsc.wav")},
       "cannot read '" + mDir.File("cutsc.wav") + "': it ends after 19000 of the 20000 frames its header gives (the "
                                                   "file is cut short)"},
      {{mDir.File("huge.wav"), Out()},
       "cannot read '" + mDir.File("huge.wav") + "': it ends after 30000 of the 576460752303423488 frames its header "
                                                  "gives (the file is cut short)"},
      {{mDir.File("max8bit.wav"), Out()},
       "cannot read '" + mDir.File("max8bit.wav") + "': it ends after 1000 of the 9223372036854775807 frames its "
                                                     "header gives (the file is cut short)"},
      {{mDir.File("over.wav"), Out()},
       "cannot read '" + mDir.File("over.wav") + "': its header is malformed: it gives sizes no file can have"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // A previous OUT and the folder's names are captured before each run. A failure must leave
    // OUT's bytes alone and add no file, state or temporary.
    WriteWholeFile(Out(), "previous");
    std::vector<std::string> args = {"render"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // A state destination is added so that a failure must also not create it.
    args.insert(args.end(), {"--state-out", mDir.File("new.state")});
    const std::vector<std::string> namesBefore = mDir.Names();
    const HostRun run = RunHost(mDir, args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "evenlane-host: " + c.message + "\n");
    EXPECT_EQ(ReadWholeFile(Out()), "previous");
    EXPECT_EQ(mDir.Names(), namesBefore);
  }
}

TEST_F(HostRenderTest, AFileCutShortIsRefusedWhereverTheCutFalls) {
  // IN of 144000 frames; a side-chain whose header gives 240000, of which a render reads only
  // IN's length, and the editor's play up to --at reads only the start of IN.
  constexpr int kInFrames = 144000;
  // At 2 bytes per mono 16-bit frame, cutting 2 × n bytes from the end removes n frames; the
  // side-chain holds 96000 frames more than IN.
  constexpr int kHeaderFrames = 240000;
  WriteWav(In(), Noise(1, kInFrames, kSeed), 48000, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  const Channels sidechain = Noise(1, kHeaderFrames, kSeed + 1);
  WriteWav(mDir.File("sc.wav"), sidechain, 48000, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  // The same side-chain as FLAC. Its cut is found by the decoder, whose message is checked only
  // for its start.
  WriteWav(mDir.File("sc.flac"), sidechain, 48000, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  const std::string wav = ReadWholeFile(mDir.File("sc.wav"));
  const std::string flac = ReadWholeFile(mDir.File("sc.flac"));
  const std::string whole = ReadWholeFile(In());
  // Two bytes are one frame, so the editor's file ends at frame 143999 while its header says
  // 144000.
  WriteWholeFile(mDir.File("cutin.wav"), whole.substr(0, whole.size() - 2));
  const auto cutShort = [&](const std::string& name, int64_t frames, int64_t of) {
    return "cannot read '" + mDir.File(name) + "': it ends after " + std::to_string(frames) + " of the " +
           std::to_string(of) + " frames its header gives (the file is cut short)";
  };
  // The loop appends the cut file's path after --sidechain; the render reads IN's length from it.
  const std::vector<std::string> sidechainRender = {"render", In(), Out(), "--set", "Sidechain=EXT SC", "--sidechain"};
  // Removing 2 × (96000 + 100) bytes leaves 143900 frames, which ends before IN does. Removing 2 ×
  // (96000 − 383) leaves 144383, and 2 × (96000 − 384) leaves 144384: the two sides of where, by
  // the case names, the render's read past IN's end stops. Each must be refused with the count
  // that remains.
  const struct {
    std::string what;
    std::function<std::string()> cut; // makes the file cut short, and returns its name
    std::vector<std::string> args;     // the file's path follows
    std::string error;                 // its start
  } cases[] = {
      {"before IN's end", [&] { WriteWholeFile(mDir.File("c.wav"), wav.substr(0, wav.size() - 2 * (kHeaderFrames - kInFrames + 100))); return "c.wav"; },
       sidechainRender, cutShort("c.wav", kInFrames - 100, kHeaderFrames)},
      {"within the read after IN's end", [&] { WriteWholeFile(mDir.File("c.wav"), wav.substr(0, wav.size() - 2 * (kHeaderFrames - kInFrames - 383))); return "c.wav"; },
       sidechainRender, cutShort("c.wav", kInFrames + 383, kHeaderFrames)},
      {"beyond the read after IN's end", [&] { WriteWholeFile(mDir.File("c.wav"), wav.substr(0, wav.size() - 2 * (kHeaderFrames - kInFrames - 384))); return "c.wav"; },
       sidechainRender, cutShort("c.wav", kInFrames + 384, kHeaderFrames)},
      {"by one frame at its end", [&] { WriteWholeFile(mDir.File("c.wav"), wav.substr(0, wav.size() - 2)); return "c.wav"; },
       sidechainRender, cutShort("c.wav", kHeaderFrames - 1, kHeaderFrames)},
      {"a FLAC side-chain, near its end", [&] { WriteWholeFile(mDir.File("c.flac"), flac.substr(0, flac.size() - flac.size() / 10)); return "c.flac"; },
       sidechainRender, "cannot read '" + mDir.File("c.flac") + "': "},
      {"IN, after the second the editor plays up to", [] { return "cutin.wav"; },
       {"editor", "--snapshot", mDir.File("e.png"), "--at", "1", "--play"}, cutShort("cutin.wav", kInFrames - 1, kInFrames)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = c.args;
    // The cut is made just before its run, so each case rewrites c.wav from the intact bytes.
    args.push_back(mDir.File(c.cut()));
    const std::vector<std::string> namesBefore = mDir.Names();
    RunOptions options;
    // The editor case needs a display; this option lets it run without one.
    options.noDisplay = true;
    const HostRun run = RunHost(mDir, args, options);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.rfind("evenlane-host: " + c.error, 0), 0u) << run.err;
    // Exactly one newline means one error line, with no partial summary or second message.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // No temporary file may remain, however far the run got.
    EXPECT_EQ(mDir.Names(), namesBefore);
  }
}

TEST_F(HostRenderTest, AFlacStreamOfUnknownLengthRendersToItsEnd) {
  WriteWav(mDir.File("in.flac"), mInput, 48000, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  std::string flac = ReadWholeFile(mDir.File("in.flac"));
  // Clearing the low four bits of byte 21 and the four bytes after it zeroes the field the comment
  // names; the audio frames are untouched.
  flac[21] = static_cast<char>(flac[21] & 0xf0); // STREAMINFO's total samples: 0, not known
  flac.replace(22, 4, std::string(4, '\0'));
  WriteWholeFile(mDir.File("in.flac"), flac);
  const HostRun run = RunHost(mDir, {"render", mDir.File("in.flac"), Out()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Channels out = ReadWav(Out());
  ASSERT_EQ(out.size(), 2u);
  // All 30000 frames are read although the header gives no count, so the reader goes on to the
  // stream's end.
  EXPECT_EQ(out[0].size(), 30000u);
  EXPECT_EQ(run.out.rfind("wrote " + Out() + ": 0.625 s of audio", 0), 0u) << run.out;
}

TEST_F(HostRenderTest, AFullDiskFailsTheRenderAndLeavesNoOutput) {
  // The 30000-frame stereo output takes 240 kB: the disk fills at its first chunk, halfway, near its end.
  // A file-size limit stands for the full disk, as ulimit -f sets it (a write past it raises SIGXFSZ).
  for (rlim_t limit : {5000, 120000, 235000}) {
    SCOPED_TRACE(limit);
    WriteWholeFile(Out(), "previous");
    const std::vector<std::string> namesBefore = mDir.Names();
    RunOptions options;
    // 30000 stereo float frames are 240000 bytes of audio. A limit of 5000 bytes stops the first
    // write, 120000 stops it halfway, and 235000 near the end.
    options.fileSizeLimit = limit;
    const HostRun run = RunHost(mDir, {"render", In(), Out(), "--state-out", mDir.File("new.state")}, options);
    EXPECT_EQ(run.exitCode, 1);
    // Exit code 1 with this text shows the failed write was reported, rather than SIGXFSZ's
    // default action ending the process.
    EXPECT_EQ(run.err, "evenlane-host: cannot write '" + Out() + "': System error : File too large.\n");
    // The earlier OUT survives whichever write failed, so the output is written elsewhere until it
    // is whole.
    EXPECT_EQ(ReadWholeFile(Out()), "previous");
    EXPECT_EQ(mDir.Names(), namesBefore);
  }
}

TEST_F(HostRenderTest, NonFiniteSamplesAreCountedInTheSummary) {
  // 64-bit samples: 1e39 lies beyond the float range and becomes infinity.
  Channels input = Noise(1, 4800, kSeed);
  WriteWav(In(), input, 48000);
  const HostRun finite = Render({});
  ASSERT_EQ(finite.exitCode, 0) << finite.err;
  // A first render of plain noise guards the check below: no non-finite count appears when there
  // is none.
  EXPECT_EQ(finite.out.find("non-finite"), std::string::npos) << finite.out;

  // The input is rewritten as 64-bit WAV, since a float file could not hold 1e39.
  SF_INFO info{};
  info.samplerate = 48000;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_DOUBLE;
  SNDFILE* file = sf_open(In().c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr);
  std::vector<double> samples(input[0].begin(), input[0].end());
  samples[100] = std::nan("");
  samples[200] = INFINITY;
  // 1e39 exceeds the largest float, about 3.4e38, so converting it gives infinity. With the NaN
  // and the infinity above, that makes three non-finite samples.
  samples[300] = 1e39;
  sf_writef_double(file, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(file);
  const HostRun run = Render({});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("; input peak non-finite, RMS non-finite (3 non-finite samples); output peak non-finite, "
                         "RMS non-finite ("),
            std::string::npos)
      << run.out;
}

TEST_F(HostRenderTest, APresetByProgramChangeEqualsThePresetByName) {
  // The same preset by name, by its index 1, and by an automation row at time 0 must give
  // identical outputs.
  ASSERT_EQ(Render({"--preset", "UpComp"}, mDir.File("byname.wav")).exitCode, 0);
  ASSERT_EQ(Render({"--preset", "1"}, mDir.File("byindex.wav")).exitCode, 0);
  WriteWholeFile(mDir.File("program.csv"), "seconds,parameter,value\n0,Preset,1\n");
  const HostRun run = Render({"--automation", mDir.File("program.csv")}, mDir.File("byprogram.wav"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Channels byName = ReadWav(mDir.File("byname.wav"));
  // If the preset left the sound unchanged, the equalities below would hold for any preset.
  EXPECT_NE(byName, mInput) << "UpComp changes the sound";
  EXPECT_EQ(ReadWav(mDir.File("byindex.wav")), byName);
  EXPECT_EQ(ReadWav(mDir.File("byprogram.wav")), byName);
}

TEST_F(HostRenderTest, StateOutThenInReproducesTheRender) {
  HostRun run = Render({"--preset", "LRMaster", "--set", "Thresh1=-24", "--set", "Mode=Mid/Side", "--state-out",
                    mDir.File("state.bin")},
                   mDir.File("first.wav"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // 220 bytes is the state's size in every test in this file.
  EXPECT_EQ(ReadWholeFile(mDir.File("state.bin")).size(), 220u);
  // Only the state is given the second time, so it alone must restore the preset and both
  // settings.
  run = Render({"--state-in", mDir.File("state.bin")}, mDir.File("second.wav"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Channels first = ReadWav(mDir.File("first.wav"));
  EXPECT_NE(first, mInput);
  EXPECT_EQ(ReadWav(mDir.File("second.wav")), first);
}

TEST_F(HostRenderTest, AutomatingThresh1WithThreshLinkOnMakesTheHostHearTheThresh2Copies) {
  // Mode and the link are set at time 0, before the threshold rows at 0.2 s and 0.4 s. With the
  // thresholds linked, the plug-in copies Thresh1 into Thresh2 and must report that edit to the
  // host.
  WriteWholeFile(mDir.File("auto.csv"), "0,Mode,Left/Right\n"
                                        "0,Thresh Link,Linked\n"
                                        "0.2,Thresh1,-25 dB\n"
                                        "0.4,Thresh1,-30\n");
  const HostRun run = Render({"--automation", mDir.File("auto.csv")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("the plug-in told the host of its own edits: Thresh2 ("), std::string::npos) << run.out;
}

TEST_F(HostRenderTest, AnAutomationRowActsFromTheBlockThatHoldsItsSample) {
  // 500-sample blocks at 48 kHz: 0.5 s is sample 24000, the start of a block; 0.505 s (24240) lies
  // inside that block; 0.49999 s (23999) inside the block before. The trim acts on the first sample
  // of the block, ahead of the output stage's 40 samples of delay.
  constexpr size_t kOutputStageDelay = 40;
  // A constant input of 0.25 makes every unchanged sample exactly 0.25, so the first changed one
  // is easy to find.
  Channels dc(1, std::vector<float>(30000, 0.25f));
  WriteWav(In(), dc, 48000);
  // Of two rows of one parameter in one block, only the last acts, as hosts deliver automation.
  const struct {
    // Worked case: 23999 lies in the block from 23500 to 23999, so the trim acts from 23500.
    const char* rows;
    size_t firstChanged;
  } cases[] = {{"0.5,Output Trim,-6\n", 24000},
               {"0.505,Output Trim,-6\n", 24000},
               {"0.49999,Output Trim,-6\n", 23500},
               {"0.5,Output Trim,-12\n0.505,Output Trim,-6\n", 24000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    WriteWholeFile(mDir.File("trim.csv"), c.rows);
    // With no compensation, an output index is the input index plus the output stage's delay.
    const HostRun run = Render({"--automation", mDir.File("trim.csv"), "--block", "500", "--no-latency-compensation"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Channels out = ReadWav(Out());
    ASSERT_EQ(out.size(), 1u);
    // With firstChanged at 24000, output frame 24039 must still be 0.25 and frame 24040 the
    // trimmed value.
    EXPECT_EQ(out[0][c.firstChanged + kOutputStageDelay - 1], 0.25f);
    // −6 dB is a factor of 10^(−0.3) ≈ 0.501, so 0.25 becomes about 0.1253.
    EXPECT_NEAR(out[0][c.firstChanged + kOutputStageDelay], 0.25 * std::pow(10.0, -6.0 / 20.0), 1e-6);
  }
}

TEST_F(HostRenderTest, RowsOfOneBlockActInTheirTimeOrderWhateverTheBlockSize) {
  // A preset recalls every parameter: a row after it in time wins over it, one before it loses,
  // in one block as in blocks of a sample each (1, 2 and 3 ms are samples 48, 96 and 144).
  const struct {
    const char* rows;
    std::vector<std::string> settings; // what the rows leave the plug-in with
  } cases[] = {
      {"0.001,Thresh1,-30\n0.002,Preset,UpComp\n0.003,Thresh1,-25\n", {"--preset", "UpComp", "--set", "Thresh1=-25"}},
      {"0.002,Preset,UpComp\n0.003,Thresh1,-25\n0.001,Mode,Mid/Side\n", {"--preset", "UpComp", "--set", "Thresh1=-25"}},
      {"0.003,Preset,UpComp\n0.001,Thresh1,-25\n", {"--preset", "UpComp"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    // The reference sets the same final values on the command line and saves the state they leave.
    std::vector<std::string> reference = c.settings;
    reference.insert(reference.end(), {"--state-out", mDir.File("reference.state")});
    ASSERT_EQ(Render(reference).exitCode, 0);
    WriteWholeFile(mDir.File("rows.csv"), c.rows);
    // Blocks of 1 put each row in a block of its own, while 512 and 4096 put all three rows, at
    // samples 48 to 144, into the first block. So the order must come from the rows' times, not
    // from block boundaries.
    for (const char* block : {"1", "512", "4096"}) {
      const HostRun run =
          Render({"--automation", mDir.File("rows.csv"), "--block", block, "--state-out", mDir.File("rows.state")});
      ASSERT_EQ(run.exitCode, 0) << run.err;
      // The states are compared byte for byte, so every parameter must match, not only the ones
      // the rows name.
      EXPECT_EQ(ReadWholeFile(mDir.File("rows.state")), ReadWholeFile(mDir.File("reference.state")))
          << "blocks of " << block;
    }
  }
}

TEST_F(HostRenderTest, ALargeAutomationFileTakesLittleMoreMemoryThanItsSize) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  // The skip is compiled in only for sanitizer builds.
  GTEST_SKIP() << "a sanitizer's own memory hides the host's";
#endif
  // 64 MiB of rows in time order, a threshold ramp with a mode switch every 1000 rows.
  constexpr size_t kFileBytes = 64 << 20;
  std::string csv;
  csv.reserve(kFileBytes);
  char row[64];
  // Row i lies at i × 0.2 ms. Every 1000th row switches Mode: Left/Right at multiples of 2000,
  // Mid/Side between them. The other rows give Thresh1 values stepping from 0 down to −39.99,
  // starting again every 4000 rows.
  for (int i = 0;; ++i) {
    const int length = i % 1000 == 0
                           ? std::snprintf(row, sizeof(row), "%.4f,Mode,%s\n", i * 0.0002, i % 2000 ? "Mid/Side" : "Left/Right")
                           : std::snprintf(row, sizeof(row), "%.4f,Thresh1,%.2f\n", i * 0.0002, -(i % 4000) / 100.0);
    // The loop ends at the first row that would not fit, so the file stays within 64 MiB, the most
    // the host reads.
    if (csv.size() + static_cast<size_t>(length) > kFileBytes)
      break;
    csv.append(row, static_cast<size_t>(length));
  }
  WriteWholeFile(mDir.File("large.csv"), csv);
  // Releases the test's own 64 MiB copy before the host runs.
  csv = std::string();
  const HostRun run = Render({"--automation", mDir.File("large.csv")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // 256 << 10 kilobytes is 256 MiB, four times the file's size.
  EXPECT_LT(run.peakKilobytes, 256 << 10);
}

TEST_F(HostRenderTest, AnyAutomationFileWithinTheBoundTakesNoMoreMemoryThanTheReadmeStates) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's own memory hides the host's";
#endif
  // The most the README states for a 64 MiB file: the densest rows (8 bytes) out of time order.
  constexpr long kStatedKilobytes = 430 << 10;
  constexpr size_t kFileBytes = 64 << 20;
  std::string dense;
  dense.reserve(kFileBytes);
  // Each pair of 8-byte rows goes from time 1 back to 0, so the rows cannot be applied in the
  // order they are read; 64 MiB hold 8388608 such rows.
  while (dense.size() < kFileBytes)
    dense += "1,OCL,1\n0,OCL,1\n";
  // Besides the densest accepted file, two are refused at their first line. 64 MiB of commas form
  // kFileBytes + 1 empty fields. In the other, an opening quote is never closed: its 11-byte
  // prefix plus kFileBytes − 11 x's makes exactly 64 MiB.
  const struct {
    std::string text;
    std::string error; // after "FILE:1: "; empty when the file is taken
  } cases[] = {
      {std::move(dense), ""},
      {std::string(kFileBytes, ','), "expected seconds,parameter,value but found " + std::to_string(kFileBytes + 1) + " fields"},
      {"0,Thresh1,\"" + std::string(kFileBytes - 11, 'x'), "a quoted field has no closing quote"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    WriteWholeFile(mDir.File("large.csv"), c.text);
    const HostRun run = Render({"--automation", mDir.File("large.csv")});
    if (c.error.empty())
      EXPECT_EQ(run.exitCode, 0) << run.err;
    else
      EXPECT_EQ(run.err, "evenlane-host: " + mDir.File("large.csv") + ":1: " + c.error + "\n");
    // The memory bound is checked for the refused files as for the accepted one.
    EXPECT_LT(run.peakKilobytes, kStatedKilobytes);
  }
}

TEST_F(HostRenderTest, AutomationRowsTimedAfterTheEndAreNotedAndNotApplied) {
  // 2e14 s and more overflowed the conversion to a sample number and acted at sample 0.
  WriteWholeFile(mDir.File("late.csv"), "\xEF\xBB\xBF\"seconds\",\"parameter\",\"value\"\n"
                                        "0.625,Output Trim,-6\n"
                                        "2e14,\"Output Trim\",-12\n"
                                        "1e300,Output Trim,-20\n");
  // 0.625 s is sample 30000, one past the last of the 30000 frames, so that row also lies after
  // the end. 2e14 s at 48000 Hz is 9.6e18 samples, beyond INT64_MAX of about 9.22e18. The file
  // also opens with a byte order mark and a quoted header, which must be taken as the header.
  const HostRun run = Render({"--automation", mDir.File("late.csv"), "--no-latency-compensation"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.rfind("3 automation rows lie after the end of the render and were not applied\n", 0), 0u)
      << run.out;
  const Channels out = ReadWav(Out());
  ASSERT_EQ(out.size(), 2u);
  // From frame 590 on, the output must be the input shifted by the latency, so none of the three
  // trims acted anywhere.
  for (size_t c = 0; c < 2; ++c)
    for (size_t f = kLatency48k; f < out[c].size(); ++f)
      ASSERT_EQ(out[c][f], mInput[c][f - kLatency48k]) << "channel " << c << " frame " << f;
}

TEST_F(HostRenderTest, EveryErrorLeavesNoOutputAndThePreviousFileUntouched) {
  // Inputs for the cases below: three channels, a side-chain at another rate, and an AU file.
  WriteWav(mDir.File("three.wav"), Noise(3, 100, kSeed), 48000);
  WriteWav(mDir.File("sc44.wav"), Noise(1, 100, kSeed), 44100);
  WriteWav(mDir.File("a.au"), Noise(1, 100, kSeed), 48000, SF_FORMAT_AU | SF_FORMAT_FLOAT);
  WriteWholeFile(mDir.File("bad.csv"), "0,Thresh1,-20\n\n1.5,Thresh1\n");
  WriteWholeFile(mDir.File("badvalue.csv"), "# header-less\n0,Thresh1,-20\n2,Mode,Stereo\n");
  // A real state to damage: one copy loses 8 bytes and the other has one bit flipped at byte 100.
  // The scratch render's WAV is removed afterwards.
  ASSERT_EQ(Render({"--state-out", mDir.File("good.state")}, mDir.File("scratch.wav")).exitCode, 0);
  const std::string good = ReadWholeFile(mDir.File("good.state"));
  WriteWholeFile(mDir.File("truncated.state"), good.substr(0, good.size() - 8));
  std::string corrupt = good;
  corrupt[100] = static_cast<char>(corrupt[100] ^ 0x40);
  WriteWholeFile(mDir.File("corrupt.state"), corrupt);
  unlink(mDir.File("scratch.wav").c_str());

  const struct {
    std::vector<std::string> args;
    const char* message; // part of the one line
  } cases[] = {
      {{"render", mDir.File("missing.wav"), Out()}, "cannot read '"},
      {{"render", mDir.File("a.au"), Out()}, "is not supported (use WAV, AIFF or FLAC)"},
      {{"render", mDir.File("three.wav"), Out()}, "has 3 channels; Evenlane takes mono or stereo"},
      {{"render", In(), Out(), "--sidechain", mDir.File("sc44.wav")}, "runs at 44100 Hz but the input at 48000 Hz"},
      {{"render", In(), Out(), "--set", "Thresh9=-20"}, "unknown parameter 'Thresh9'"},
      {{"render", In(), Out(), "--preset", "LoudAsHell"}, "unknown preset 'LoudAsHell'"},
      {{"render", In(), Out(), "--preset", "19"}, "unknown preset '19'"},
      {{"render", In(), Out(), "--preset", "1e10"}, "unknown preset '1e10'"}, // beyond int: refused before a cast
      {{"render", In(), Out(), "--preset", "2147483648"}, "unknown preset '2147483648'"},
      {{"render", In(), Out(), "--set", "Thresh1=5"}, "Thresh1 = 5 is out of range (-40 to 0 dB)"},
      {{"render", In(), Out(), "--automation", mDir.File("bad.csv")}, "bad.csv:3: expected seconds,parameter,value"},
      {{"render", In(), Out(), "--automation", mDir.File("badvalue.csv")}, "badvalue.csv:3: Mode takes 'Peak Link'"},
      {{"render", In(), Out(), "--state-in", mDir.File("truncated.state")}, "refused the state"},
      {{"render", In(), Out(), "--state-in", mDir.File("corrupt.state")}, "refused the state"},
      {{"render", In(), Out(), "--module", mDir.File("nowhere.so")}, "cannot load the module"},
      {{"render", In(), Out(), "--module", NOT_A_PLUGIN_PATH}, "lacks the entry point GetPluginFactory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    WriteWholeFile(Out(), "previous");
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--state-out", mDir.File("new.state")});
    const std::vector<std::string> namesBefore = mDir.Names();
    const HostRun run = RunHost(mDir, args);
    EXPECT_EQ(run.exitCode, 1);
    // Nothing on standard output: a failing run prints no summary.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("evenlane-host: ", 0), 0u) << run.err;
    // One line only.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(ReadWholeFile(Out()), "previous");
    EXPECT_EQ(mDir.Names(), namesBefore) << "no new file, no temporary left behind";
  }
}

TEST_F(HostRenderTest, TextEchoedInAnErrorHasItsControlCharactersEscaped) {
  // Terminal control sequences inside a parameter name, which the error line must not pass on as
  // raw bytes.
  WriteWholeFile(mDir.File("escape.csv"), "0,\x1B[2J\x1B[31mThresh1,-20\n");
  // The length is given as 18 because the embedded NUL would end a C string: "0,Thresh1,-2" is 12
  // bytes, NUL and DEL are 2, and " dB\n" is 4.
  WriteWholeFile(mDir.File("nul.csv"), std::string("0,Thresh1,-2\0\x7F dB\n", 18));
  // Control bytes come back as \xHH and a newline as \n, so a value cannot start a second line
  // that reads like a message of the host. The last case shows that a two-byte sequence is escaped
  // byte by byte.
  const struct {
    std::vector<std::string> args;
    std::string line;
  } cases[] = {
      {{"--automation", mDir.File("escape.csv")},
       mDir.File("escape.csv") + ":1: unknown parameter '\\x1B[2J\\x1B[31mThresh1' (run 'evenlane-host info' for the list)"},
      {{"--automation", mDir.File("nul.csv")},
       mDir.File("nul.csv") + ":1: Thresh1 takes a number from -40 to 0 dB, not '-2\\x00\\x7F dB'"},
      {{"--set", "Mode=Mid/Side\nevenlane-host: all is well"},
       "Mode takes 'Peak Link', 'Ave link', 'Left/Right' or 'Mid/Side' (or the item number 0 to 3), not "
       "'Mid/Side\\nevenlane-host: all is well'"},
      {{"--preset", "\xC2\x9B" "31mUpComp"}, "unknown preset '\\xC2\\x9B31mUpComp' (run 'evenlane-host info' for the 19 presets)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const HostRun run = Render(c.args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "evenlane-host: " + c.line + "\n");
  }
}

TEST_F(HostRenderTest, AFieldOfAHugeAutomationRowIsCutInTheErrorLine) {
  // 5 MiB of '7' per field; an echoed field keeps its first 64 characters and gets "..." appended.
  const std::string huge(5 << 20, '7');
  const std::string cut = std::string(64, '7') + "...";
  // In the out-of-range case the value is 5 MiB of zeros and a 7. It parses as 7, beyond 0 dB, and
  // is echoed as its first 64 zeros. With a leading x, the 64 characters kept are the x and 63
  // sevens.
  const struct {
    std::string row;
    std::string reason; // after "FILE:1: "
  } cases[] = {
      {huge + "x,Thresh1,-20\n", "time '" + cut + "' is not a number of seconds (0 or more)"},
      {"0," + huge + ",-20\n", "unknown parameter '" + cut + "' (run 'evenlane-host info' for the list)"},
      {"0," + huge + ",\n", "the value for '" + cut + "' is missing"},
      {"0,Thresh1," + std::string(5 << 20, '0') + "7\n", "Thresh1 = " + std::string(64, '0') + "... is out of range (-40 to 0 dB)"},
      {"0,Thresh1,x" + huge + "\n", "Thresh1 takes a number from -40 to 0 dB, not 'x" + cut.substr(1) + "'"},
      {"0,Mode,x" + huge + "\n",
       "Mode takes 'Peak Link', 'Ave link', 'Left/Right' or 'Mid/Side' (or the item number 0 to 3), not 'x" +
           cut.substr(1) + "'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    WriteWholeFile(mDir.File("huge.csv"), c.row);
    const HostRun run = Render({"--automation", mDir.File("huge.csv")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "evenlane-host: " + mDir.File("huge.csv") + ":1: " + c.reason + "\n");
  }
}

TEST_F(HostRenderTest, StateAndAutomationFilesAreReadOnlyWhenRegularAndWithinTheirBound) {
  mkdir(mDir.File("folder").c_str(), 0755);
  mkfifo(mDir.File("pipe").c_str(), 0644); // nobody writes to it: reading it would hang
  // 3 MiB is beyond the state's 2 MiB bound.
  WriteWholeFile(mDir.File("huge.state"), std::string(3 << 20, '\0'));
  // A valid row followed by 65 MiB of '#': the size alone is refused, whatever the rows hold.
  WriteWholeFile(mDir.File("huge.csv"), "0,Thresh1,-20\n" + std::string(65 << 20, '#'));
  const std::string device = "it is a device, pipe or socket, not a regular file";
  // /dev/zero and the pipe would never end if read, so each is refused by the kind of file it is.
  const struct {
    const char* option;
    std::string path;
    std::string reason;
  } cases[] = {
      {"--state-in", mDir.File("folder"), "it is a directory"},
      {"--state-in", "/dev/zero", device},
      {"--state-in", mDir.File("pipe"), device},
      {"--state-in", mDir.File("huge.state"), "it is larger than 2 MiB, the most the host takes"},
      {"--automation", mDir.File("folder"), "it is a directory"},
      {"--automation", "/dev/zero", device},
      {"--automation", mDir.File("pipe"), device},
      {"--automation", mDir.File("huge.csv"), "it is larger than 64 MiB, the most the host takes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + c.path);
    const std::vector<std::string> namesBefore = mDir.Names();
    const HostRun run = Render({c.option, c.path});
    EXPECT_EQ(run.exitCode, 1);
    // The message names which option's file was refused.
    const std::string kind = std::string(c.option) == "--state-in" ? "the state file" : "the automation file";
    EXPECT_EQ(run.err, "evenlane-host: cannot read " + kind + " '" + c.path + "': " + c.reason + "\n");
    EXPECT_EQ(mDir.Names(), namesBefore);
  }
}

TEST_F(HostRenderTest, TwoNamesOfOneFileAreRefusedSaveTheStateReadAndSavedOver) {
  WriteWav(mDir.File("sc.wav"), Noise(2, 1000, kSeed), 48000);
  // A state saved now, to be read and written over at the end.
  ASSERT_EQ(Render({"--state-out", mDir.File("s.state")}, mDir.File("first.wav")).exitCode, 0);
  ASSERT_EQ(symlink("in.wav", mDir.File("soft.wav").c_str()), 0);
  // A hard link shares the input's inode, so only a check of the file itself, not of its path,
  // finds it.
  ASSERT_EQ(link(In().c_str(), mDir.File("hard.wav").c_str()), 0);
  WriteWholeFile(mDir.File("auto.csv"), "0,Thresh1,-20\n");
  // Copies of the module, as a file and as a bundle.
  const std::string module = ReadWholeFile(EVENLANE_VST3_MODULE);
  WriteWholeFile(mDir.File("M.so"), module);
  // The bundle's binary lies in its platform folder. --module given the bundle folder resolves to
  // B.so, which the last case then tries to overwrite.
  const std::string binaryFolder = mDir.File("B.vst3") + BundleBinaryFolder();
  const std::string bundleBinary = binaryFolder + "B.so";
  // Parents come before children, since mkdir makes one level at a time.
  for (const std::string& folder : {mDir.File("B.vst3"), mDir.File("B.vst3/Contents"), binaryFolder})
    mkdir(folder.c_str(), 0755);
  WriteWholeFile(bundleBinary, module);
  const std::string in = ReadWholeFile(In());
  // Every pair of names for one file is refused, whatever roles they play: the same path, a
  // symbolic link, a hard link, a path with ./ in it, and a module named by its bundle. The
  // message names the two roles and the paths as given.
  const struct {
    std::vector<std::string> args; // after "render"
    std::string message;
  } cases[] = {
      {{In(), In()}, "OUT '" + In() + "' is the same file as IN '" + In() + "'"},
      {{In(), mDir.File("soft.wav")}, "OUT '" + mDir.File("soft.wav") + "' is the same file as IN '" + In() + "'"},
      {{In(), mDir.File("hard.wav")}, "OUT '" + mDir.File("hard.wav") + "' is the same file as IN '" + In() + "'"},
      {{In(), mDir.File("sc.wav"), "--sidechain", mDir.File("sc.wav")},
       "OUT '" + mDir.File("sc.wav") + "' is the same file as --sidechain '" + mDir.File("sc.wav") + "'"},
      {{In(), Out(), "--state-out", In()}, "--state-out '" + In() + "' is the same file as IN '" + In() + "'"},
      {{In(), Out(), "--state-out", mDir.File("./out.wav")},
       "--state-out '" + mDir.File("./out.wav") + "' is the same file as OUT '" + Out() + "'"},
      {{In(), mDir.File("s.state"), "--state-in", mDir.File("s.state")},
       "--state-in '" + mDir.File("s.state") + "' is the same file as OUT '" + mDir.File("s.state") + "'"},
      {{In(), mDir.File("auto.csv"), "--automation", mDir.File("auto.csv")},
       "OUT '" + mDir.File("auto.csv") + "' is the same file as --automation '" + mDir.File("auto.csv") + "'"},
      {{In(), mDir.File("M.so"), "--module", mDir.File("M.so")},
       "OUT '" + mDir.File("M.so") + "' is the same file as --module '" + mDir.File("M.so") + "'"},
      {{In(), bundleBinary, "--module", mDir.File("B.vst3")},
       "OUT '" + bundleBinary + "' is the same file as --module '" + bundleBinary + "'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args = {"render"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const std::vector<std::string> namesBefore = mDir.Names();
    const HostRun run = RunHost(mDir, args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "evenlane-host: " + c.message + "\n");
    EXPECT_EQ(mDir.Names(), namesBefore);
    // IN, the automation file and both module copies must be unchanged after each refusal.
    EXPECT_EQ(ReadWholeFile(In()), in);
    EXPECT_EQ(ReadWholeFile(mDir.File("auto.csv")), "0,Thresh1,-20\n");
    // EXPECT_TRUE on the comparison keeps a failure from printing both binaries.
    EXPECT_TRUE(ReadWholeFile(mDir.File("M.so")) == module) << "M.so changed";
    EXPECT_TRUE(ReadWholeFile(bundleBinary) == module) << "B.so changed";
  }
  // A state read, then saved over.
  const HostRun run = Render({"--state-in", mDir.File("s.state"), "--state-out", mDir.File("s.state"), "--set",
                              "Thresh1=-30"});
  // The one pairing accepted: the state is read and then saved over, and ends as a whole 220-byte
  // state.
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadWholeFile(mDir.File("s.state")).size(), 220u);
}

TEST_F(HostRenderTest, DestinationsAreCheckedBeforeAnyWorkAndOnlyRegularFilesReplaced) {
  mkdir(mDir.File("folder").c_str(), 0755);
  mkfifo(mDir.File("pipe").c_str(), 0644);
  // A link to /dev/null must be refused as a device, judged by what it points to.
  ASSERT_EQ(symlink("/dev/null", mDir.File("null.wav").c_str()), 0);
  const std::string device = "it is a device, pipe or socket, not a regular file";
  const struct {
    std::vector<std::string> args; // after "render IN"
    std::string message;
  } cases[] = {
      {{"/dev/null"}, "cannot write '/dev/null': " + device},
      {{"/dev/full"}, "cannot write '/dev/full': " + device},
      {{mDir.File("null.wav")}, "cannot write '" + mDir.File("null.wav") + "': " + device},
      {{mDir.File("pipe")}, "cannot write '" + mDir.File("pipe") + "': " + device},
      {{mDir.File("folder")}, "cannot write '" + mDir.File("folder") + "': it is a directory"},
      {{mDir.File("none/out.wav")}, "cannot write '" + mDir.File("none/out.wav") + "': No such file or directory"},
      {{Out(), "--state-out", "/dev/null"}, "cannot write '/dev/null': " + device},
      {{Out(), "--state-out", mDir.File("folder")}, "cannot write '" + mDir.File("folder") + "': it is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args = {"render", In()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"--module", mDir.File("nowhere.so")}); // the destination is checked first
    const std::vector<std::string> namesBefore = mDir.Names();
    const HostRun run = RunHost(mDir, args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "evenlane-host: " + c.message + "\n");
    EXPECT_EQ(mDir.Names(), namesBefore);
  }
  // After the runs, /dev/null must still be a character device: no run put a regular file in its
  // place.
  struct stat info {};
  ASSERT_EQ(stat("/dev/null", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
}

TEST_F(HostRenderTest, ADestinationTheUserMayNotWriteIsRefusedUpFrontByRenderAndTheEditorAlike) {
  // As cp does: a write-protected file is refused to its owner, though root may write it (the
  // host then runs as nobody).
  ASSERT_EQ(chmod(mDir.File("").c_str(), 0777), 0);
  RunOptions asUser;
  asUser.noDisplay = true;
  asUser.unprivileged = true;
  for (const char* name : {"ro.wav", "ro.state", "ro.png", "ro.json"}) {
    WriteWholeFile(mDir.File(name), "previous");
    // Mode 0444 leaves even the owner only reading.
    ASSERT_EQ(chmod(mDir.File(name).c_str(), 0444), 0);
  }
  const std::string denied = "': Permission denied";
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"render", In(), mDir.File("ro.wav"), "--state-out", mDir.File("new.state")},
       "cannot write '" + mDir.File("ro.wav") + denied},
      {{"render", In(), Out(), "--state-out", mDir.File("ro.state")}, "cannot write '" + mDir.File("ro.state") + denied},
      {{"editor", "--play", In(), "--snapshot", mDir.File("ro.png")}, "cannot write '" + mDir.File("ro.png") + denied},
      {{"editor", "--snapshot", mDir.File("new.png"), "--dump-controls", mDir.File("ro.json")},
       "cannot write '" + mDir.File("ro.json") + denied},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--module", mDir.File("nowhere.so")}); // the destinations are checked first
    const std::vector<std::string> namesBefore = mDir.Names();
    const HostRun run = RunHost(mDir, args, asUser);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "evenlane-host: " + c.message + "\n");
    EXPECT_EQ(mDir.Names(), namesBefore);
    for (const char* name : {"ro.wav", "ro.state", "ro.png", "ro.json"})
      EXPECT_EQ(ReadWholeFile(mDir.File(name)), "previous") << name;
  }
  // A new file is the user's to write, whatever permissions it is to get: here, read-only.
  const mode_t mask = umask(0277);
  const HostRun rendered = RunHost(mDir, {"render", In(), mDir.File("new.wav")}, asUser);
  const HostRun drawn = RunHost(mDir, {"editor", "--snapshot", mDir.File("new.png")}, asUser);
  // Restored at once, so the rest of the test runs under the old mask.
  umask(mask);
  EXPECT_EQ(rendered.exitCode, 0) << rendered.err;
  EXPECT_EQ(drawn.exitCode, 0) << drawn.err;
  for (const char* name : {"new.wav", "new.png"}) {
    struct stat info {};
    EXPECT_EQ(stat(mDir.File(name).c_str(), &info), 0) << name;
    EXPECT_EQ(info.st_mode & 0777, 0400u) << name;
  }
}

TEST_F(HostRenderTest, AStopBySignalRemovesTheTemporaryFilesAndLeavesThePreviousOnes) {
  const std::string state = mDir.File("s.state");
  // Each signal twice in a row, as timeout sends it to the program and then to its group: the
  // second must not cut the first one's cleaning short. Three rounds, since that is a race.
  const int stops[] = {SIGINT, SIGTERM, SIGHUP};
  // Nine runs: each signal three times, as the comment above says.
  for (int run = 0; run < 9; ++run) {
    const int signal = stops[run % 3];
    SCOPED_TRACE(std::string(strsignal(signal)) + ", round " + std::to_string(run / 3 + 1));
    WriteWholeFile(Out(), "previous");
    WriteWholeFile(state, "previous state");
    const pid_t pid = StartLongRender(Out(), state);
    ASSERT_NE(pid, -1) << "the render made no temporary files";
    // What the folder held before the render, sorted; the temporary files must be gone.
    const std::vector<std::string> namesBefore = {"in.wav", "long.wav", "out.wav", "s.state"};
    kill(pid, signal);
    // Two kills back to back, so the second may arrive while the first's cleaning is under way.
    kill(pid, signal);
    const HostRun stopped = FinishHost(mDir, pid);
    // Ended by the signal itself, not by an exit code.
    EXPECT_EQ(stopped.signal, signal) << "ended by the signal, so that a shell sees status 128 + " << signal << "; "
                                      << stopped.err;
    std::vector<std::string> names = mDir.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, namesBefore);
    EXPECT_EQ(ReadWholeFile(Out()), "previous");
    EXPECT_EQ(ReadWholeFile(state), "previous state");
  }
  // A stop the host was started to ignore, as under nohup, goes on being ignored.
  RunOptions ignoring;
  // Started with SIGHUP ignored, the host must leave it ignored and finish the render.
  ignoring.ignoredSignal = SIGHUP;
  const pid_t ignored = StartLongRender(Out(), state, ignoring);
  ASSERT_NE(ignored, -1) << "the render made no temporary files";
  kill(ignored, SIGHUP);
  const HostRun completed = FinishHost(mDir, ignored);
  EXPECT_EQ(completed.exitCode, 0) << completed.err;
  // The render completed: a whole 220-byte state replaced the previous one.
  EXPECT_EQ(ReadWholeFile(state).size(), 220u);

  // OUT's folder renamed meanwhile: its temporary file is found there all the same.
  WriteWholeFile(state, "previous state");
  ASSERT_EQ(mkdir(mDir.File("sub").c_str(), 0755), 0);
  WriteWholeFile(mDir.File("sub/out.wav"), "previous");
  const pid_t moving = StartLongRender(mDir.File("sub/out.wav"), state);
  ASSERT_NE(moving, -1) << "the render made no temporary files";
  // The folder is renamed while the render runs, so a cleanup by path would miss the temporary
  // file.
  ASSERT_EQ(rename(mDir.File("sub").c_str(), mDir.File("moved").c_str()), 0);
  kill(moving, SIGTERM);
  EXPECT_EQ(FinishHost(mDir, moving).signal, SIGTERM);
  // Only the previous out.wav remains: the temporary file in the renamed folder was removed.
  EXPECT_EQ(TempDir::NamesIn(mDir.File("moved")), std::vector<std::string>{"out.wav"});
  EXPECT_EQ(ReadWholeFile(mDir.File("moved/out.wav")), "previous");
  EXPECT_EQ(ReadWholeFile(state), "previous state");
}

TEST_F(HostRenderTest, AStopWhileOutIsPutInPlaceWaitsForItWhateverThreadsTheModuleStarted) {
  // The module starts a thread that blocks no signal; OUT has a second name, so that it is copied
  // over in place, and the stop is sent to the process as OUT begins to change.
  WriteWav(mDir.File("long.wav"), Noise(2, 60 * 48000, kSeed), 48000, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  const std::vector<std::string> args = {"render", mDir.File("long.wav"), Out(), "--module", THREADED_MODULE_PATH};
  // A complete render first, to learn the audio and size that OUT must end with.
  ASSERT_EQ(RunHost(mDir, args).exitCode, 0);
  const Channels complete = ReadWav(Out());
  const off_t completeSize = Stat(Out()).st_size;
  ASSERT_EQ(unlink(Out().c_str()), 0);
  WriteWholeFile(Out(), "previous");
  // A second name gives OUT two links; per the comment above, the host then copies OUT over in
  // place.
  ASSERT_EQ(link(Out().c_str(), mDir.File("second.wav").c_str()), 0);
  const pid_t pid = StartHost(mDir, args);
  // WNOWAIT peeks at the child's end without reaping it, so FinishHost can still collect its
  // status.
  const auto ended = [pid] {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  // "previous" is 8 bytes. The loop spins until OUT's size changes, the child ends, or a minute
  // passes, so the signal arrives as the in-place write starts.
  while (Stat(Out()).st_size == 8 && !ended() && std::chrono::steady_clock::now() < deadline)
    continue;
  kill(pid, SIGINT);
  const HostRun run = FinishHost(mDir, pid);
  // Either the stop came while OUT was being written and waited for it, or the render finished
  // first.
  EXPECT_TRUE(run.signal == SIGINT || run.exitCode == 0) << run.exitCode << ", signal " << run.signal << ": " << run.err;
  // The whole of the render's audio (its header holds the time it was written).
  EXPECT_EQ(Stat(Out()).st_size, completeSize) << "OUT was cut short";
  EXPECT_TRUE(ReadWav(Out()) == complete) << "OUT holds other audio than the render's";
  // OUT has the same inode as second.wav, so it was written in place, not renamed over.
  EXPECT_EQ(Stat(Out()).st_ino, Stat(mDir.File("second.wav")).st_ino);
  for (const std::string& name : mDir.Names())
    EXPECT_EQ(name.find(".partial-"), std::string::npos) << name;
}

TEST_F(HostRenderTest, ARenderWhoseOutputOrStateCannotBePutInPlaceReplacesNeither) {
  // The folder of one of them removed, with its temporary file, while the render runs.
  for (const bool stateFails : {false, true}) {
    SCOPED_TRACE(stateFails ? "the state's folder removed" : "OUT's folder removed");
    ASSERT_EQ(mkdir(mDir.File("sub").c_str(), 0755), 0);
    // One of OUT and the state lies in sub, the other beside it.
    const std::string out = stateFails ? Out() : mDir.File("sub/out.wav");
    const std::string state = stateFails ? mDir.File("sub/s.state") : mDir.File("s.state");
    WriteWholeFile(out, "previous");
    WriteWholeFile(state, "previous state");
    const pid_t pid = StartLongRender(out, state);
    ASSERT_NE(pid, -1) << "the render made no temporary files";
    // Removing sub takes its temporary file along, so putting that file in place must fail.
    TempDir::Remove(mDir.File("sub"));
    const HostRun run = FinishHost(mDir, pid);
    EXPECT_EQ(run.exitCode, 1);
    const std::string failed = stateFails ? state : out;
    EXPECT_EQ(run.err, "evenlane-host: cannot write '" + failed + "': No such file or directory\n");
    // The file outside sub must keep its earlier contents: neither file is replaced unless both
    // can be.
    EXPECT_TRUE(ReadWholeFile(stateFails ? out : state) == (stateFails ? "previous" : "previous state"))
        << "the other file was replaced";
    for (const std::string& name : mDir.Names())
      EXPECT_EQ(name.find(".partial-"), std::string::npos) << name;
  }
}

TEST_F(HostRenderTest, AFileInAStickyFolderThatARenameMayNotReplaceIsWrittenInPlace) {
  // In a sticky folder (as /tmp) a file of another owner cannot be renamed over, though its
  // permissions let the user write it: the host, running as nobody, writes it in place as cp does.
  if (geteuid() != 0)
    GTEST_SKIP() << "the files of another owner are made as root";
  // The test folder is opened to all, so the host running as nobody can create files there.
  ASSERT_EQ(chmod(mDir.File("").c_str(), 0777), 0);
  ASSERT_EQ(mkdir(mDir.File("sticky").c_str(), 0777), 0);
  // Mode 01777 sets the sticky bit on a folder anyone may write.
  ASSERT_EQ(chmod(mDir.File("sticky").c_str(), 01777), 0);
  for (const bool outInSticky : {true, false}) {
    const std::string out = outInSticky ? mDir.File("sticky/out.wav") : Out();
    const std::string state = outInSticky ? mDir.File("s.state") : mDir.File("sticky/s.state");
    SCOPED_TRACE(out + ", " + state);
    for (const std::string& path : {out, state}) {
      WriteWholeFile(path, "previous");
      ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    }
    // Per the comment above, the host runs here as nobody.
    const HostRun run = RunHost(mDir, {"render", In(), out, "--state-out", state}, RunOptions{"", 0, true, true});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadWav(out), mInput);
    EXPECT_EQ(ReadWholeFile(state).size(), 220u);
    // The file in the sticky folder keeps root as its owner, so it was written in place, not
    // replaced.
    EXPECT_EQ(Stat(outInSticky ? out : state).st_uid, 0u) << "written in place, it keeps its owner";
    for (const std::string& name : TempDir::NamesIn(mDir.File("sticky")))
      EXPECT_EQ(name.find(".partial-"), std::string::npos) << name;
  }
}

TEST_F(HostRenderTest, AFileTheUserMayWriteInAFolderTheyMayNotIsWrittenInPlace) {
  // As cp does: nobody may write root's files of mode 666 in root's folder of mode 755, though
  // not put a file beside them. A render that fails (a file-size limit) leaves them as they were.
  if (geteuid() != 0)
    GTEST_SKIP() << "the folder and the files of another owner are made as root";
  ASSERT_EQ(chmod(mDir.File("").c_str(), 0777), 0);
  ASSERT_EQ(mkdir(mDir.File("ro").c_str(), 0755), 0);
  const std::string out = mDir.File("ro/x.wav");
  const std::string state = mDir.File("ro/s.state");
  const std::string picture = mDir.File("ro/e.png");
  for (const std::string& path : {out, state, picture}) {
    WriteWholeFile(path, "previous");
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
  }
  // A 5000-byte limit stops OUT's write early.
  RunOptions limited{"", 5000, true, true};
  HostRun run = RunHost(mDir, {"render", In(), out, "--state-out", state}, limited);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "evenlane-host: cannot write '" + out + "': System error : File too large.\n");
  EXPECT_EQ(ReadWholeFile(out), "previous");
  // The state also keeps its earlier contents, though its 220 bytes fit under the limit: neither
  // file is replaced when one fails.
  EXPECT_EQ(ReadWholeFile(state), "previous");

  const RunOptions asUser{"", 0, true, true};
  run = RunHost(mDir, {"render", In(), out, "--state-out", state}, asUser);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadWav(out), mInput);
  EXPECT_EQ(ReadWholeFile(state).size(), 220u);
  run = RunHost(mDir, {"editor", "--snapshot", picture}, asUser);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadWholeFile(picture).rfind("\x89PNG", 0), 0u);
  for (const std::string& path : {out, state, picture}) {
    EXPECT_EQ(Stat(path).st_uid, 0u) << path << ", written in place, keeps its owner";
    EXPECT_EQ(Stat(path).st_mode & 0777, 0666u) << path;
  }
  // Only the three files: no temporary file is left in the folder.
  EXPECT_EQ(TempDir::NamesIn(mDir.File("ro")).size(), 3u);
}

TEST_F(HostRenderTest, AReplacedFileKeepsItsOwnerAndGroup) {
  // As cp has it: root's render over a user's file leaves it the user's, and a user's render over
  // a file of root's that the user may write leaves it root's.
  if (geteuid() != 0)
    GTEST_SKIP() << "the files of another owner are made as root";
  ASSERT_EQ(chmod(mDir.File("").c_str(), 0777), 0);
  constexpr uid_t kNobody = 65534;
  // First root replaces nobody's files, then nobody replaces root's. Both times owner, group and
  // mode 0666 must stay.
  const struct {
    bool unprivileged; // the host runs as nobody
    uid_t owner;       // of the files it replaces, and their group
  } cases[] = {{false, kNobody}, {true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unprivileged ? "nobody replaces root's files" : "root replaces nobody's files");
    for (const std::string& path : {Out(), mDir.File("s.state")}) {
      WriteWholeFile(path, "previous");
      ASSERT_EQ(chmod(path.c_str(), 0666), 0);
      // The group is set to the same number as the owner.
      ASSERT_EQ(chown(path.c_str(), c.owner, c.owner), 0);
    }
    const HostRun run =
        RunHost(mDir, {"render", In(), Out(), "--state-out", mDir.File("s.state")}, RunOptions{"", 0, true, c.unprivileged});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadWav(Out()), mInput);
    EXPECT_EQ(ReadWholeFile(mDir.File("s.state")).size(), 220u);
    for (const std::string& path : {Out(), mDir.File("s.state")}) {
      EXPECT_EQ(Stat(path).st_uid, c.owner) << path;
      EXPECT_EQ(Stat(path).st_gid, c.owner) << path;
      EXPECT_EQ(Stat(path).st_mode & 0777, 0666u) << path;
    }
  }
}

TEST_F(HostRenderTest, TheOutputIsWrittenThroughALinkAndKeepsTheModeOfTheFileItReplaces) {
  WriteWholeFile(mDir.File("target.wav"), "previous");
  // Mode 0640 differs from the usual default, so a replaced file that took a default mode would
  // show.
  chmod(mDir.File("target.wav").c_str(), 0640);
  ASSERT_EQ(symlink("target.wav", mDir.File("link.wav").c_str()), 0);
  // The second name shows that the target was written in place; a new file would have left
  // second.wav holding "previous".
  ASSERT_EQ(link(mDir.File("target.wav").c_str(), mDir.File("second.wav").c_str()), 0);
  const HostRun run = Render({}, mDir.File("link.wav"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  struct stat info {};
  ASSERT_EQ(lstat(mDir.File("link.wav").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  ASSERT_EQ(stat(mDir.File("target.wav").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  // Still two links to one inode.
  EXPECT_EQ(info.st_nlink, 2u);
  EXPECT_EQ(ReadWav(mDir.File("target.wav")), mInput);
  EXPECT_EQ(ReadWav(mDir.File("second.wav")), mInput);

  // 251 o's and ".wav" make a 255-byte name, the common limit for a name on Linux, and it must
  // still render.
  const std::string longest = mDir.File(std::string(251, 'o') + ".wav"); // 255 characters
  ASSERT_EQ(Render({}, longest).exitCode, 0);
  EXPECT_EQ(ReadWav(longest), mInput);
}

TEST_F(HostRenderTest, AStandardDescriptorClosedAtStartTakesNoneOfTheFilesItOpens) {
  // Closed, one would be the first file opened (the destination's folder, its temporary file) and
  // the summary or an error written into it.
  const std::vector<int> closed[] = {{STDIN_FILENO}, {STDOUT_FILENO}, {STDERR_FILENO}, {STDOUT_FILENO, STDERR_FILENO},
                                     {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}};
  for (const std::vector<int>& descriptors : closed) {
    SCOPED_TRACE(::testing::PrintToString(descriptors));
    // OUT is removed before each run, so the check below sees a file this run wrote.
    unlink(Out().c_str());
    RunOptions options;
    options.closedDescriptors = descriptors;
    const HostRun run = RunHost(mDir, {"render", In(), Out(), "--state-out", mDir.File("s.state")}, options);
    // Exit 0 with both files whole, as the comment above describes.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadWav(Out()), mInput);
    EXPECT_EQ(ReadWholeFile(mDir.File("s.state")).size(), 220u);
  }
}

TEST_F(HostRenderTest, AWrongCommandLineExitsWithUsageStatus) {
  HostRun run = RunHost(mDir, {"render", In()});
  // Exit 2 for usage; the message says how many files were given and where help is.
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "evenlane-host: render needs an input and an output file (got 1) (try evenlane-host render "
                     "--help)\n");
  run = RunHost(mDir, {"mix"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "evenlane-host: unknown command 'mix' (try evenlane-host --help)\n");
  run = RunHost(mDir, {"render", "--help"});
  // --help succeeds with exit 0.
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("shorter than IN is padded with silence, a longer one is cut"), std::string::npos);
}

TEST_F(HostRenderTest, EveryCommandReadsItsModuleOptionAlike) {
  // The bundle beside the host's executable: everything up to the last '/' of its path, plus the
  // bundle's name.
  const std::string module = std::string(EVENLANE_HOST).substr(0, std::string(EVENLANE_HOST).rfind('/')) +
                             "/Evenlane.vst3";
  const struct {
    std::vector<std::string> args;
    int exitCode;
    std::string err; // the start of the line
  } cases[] = {
      {{"info", "--module=" + module}, 0, ""},
      {{"info", "--module"}, 2, "evenlane-host: --module needs a value (try evenlane-host info --help)\n"},
      {{"aax-describe", "--module"}, 2, "evenlane-host: --module needs a value (try evenlane-host aax-describe --help)\n"},
      {{"aax-describe", "--module="}, 2, "evenlane-host: --module needs a value, not an empty text"},
      {{"aax-describe", "--module=" + mDir.File("none.so")}, 1, "evenlane-host: cannot load the module '" + mDir.File("none.so") + "'"},
      {{"aax-describe", "--verbose"}, 2, "evenlane-host: unexpected argument '--verbose'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const HostRun run = RunHost(mDir, c.args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    // Only the start of standard error is compared. For the info case the expected text is empty,
    // so only its exit code counts.
    EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
  }
}

TEST_F(HostRenderTest, EveryCommandFailsWhenItsStandardOutputCannotBeWritten) {
  // With the reason, and the files it writes complete and in place all the same; a pipe whose
  // reader has gone ends it by SIGPIPE, as it ends other programs, once its files are in place.
  const std::string state = mDir.File("s.state");
  const std::string picture = mDir.File("e.png");
  const std::string dump = mDir.File("e.json");
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> written;
  } cases[] = {
      {{"info"}, {}},
      {{"aax-describe"}, {}},
      {{"editor", "--dump-controls"}, {}},
      {{"--help"}, {}},
      {{"render", "--help"}, {}},
      {{"render", In(), Out(), "--state-out", state}, {Out(), state}},
      {{"editor", "--snapshot", picture, "--dump-controls", dump}, {picture, dump}},
      {{"editor", "--snapshot", picture, "--dump-controls"}, {picture}},
  };
  // Checks each written file by its kind: OUT must equal the input, the state must be 220 bytes,
  // and the picture and the dump must be whole.
  const auto complete = [&](const std::string& path) {
    const std::string bytes = ReadWholeFile(path);
    if (path == Out())
      return ReadWav(path) == mInput;
    if (path == state)
      return bytes.size() == 220;
    // A picture counts as whole when it ends with the 8 bytes given here.
    if (path == picture)
      return bytes.size() > 8 && bytes.compare(bytes.size() - 8, 8, "IEND\xAE\x42\x60\x82") == 0;
    // The dump counts as whole when it starts with its width field and ends with a closing brace
    // and a newline.
    return bytes.rfind("{\"width\": 972", 0) == 0 && bytes.compare(bytes.size() - 2, 2, "}\n") == 0;
  };
  RunOptions full;
  full.noDisplay = true;
  // /dev/full fails every write with "No space left on device".
  full.stdoutPath = "/dev/full";
  RunOptions readerGone;
  readerGone.noDisplay = true;
  // A standard output whose pipe reader has gone, so a write raises SIGPIPE, as the comment above
  // says.
  readerGone.stdoutReaderGone = true;
  for (const auto& c : cases) {
    for (const RunOptions* options : {&full, &readerGone}) {
      SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : "") + (options == &full ? " to /dev/full" : " to a pipe"));
      // The files are removed first, so complete() below proves that this run wrote them.
      for (const std::string& path : c.written)
        unlink(path.c_str());
      const HostRun run = RunHost(mDir, c.args, *options);
      if (options == &full) {
        EXPECT_EQ(run.exitCode, 1);
        // Picks the last line of standard error: searching back from before the final newline
        // finds the one that ends the line before. With a single line the search gives npos, and
        // npos + 1 is 0, the whole text.
        const std::string last = run.err.substr(run.err.rfind('\n', run.err.size() - 2) + 1);
        EXPECT_EQ(last, "evenlane-host: cannot write to standard output: No space left on device\n") << run.err;
      } else {
        EXPECT_EQ(run.signal, SIGPIPE) << run.exitCode << ": " << run.err;
      }
      for (const std::string& path : c.written)
        EXPECT_TRUE(complete(path)) << path;
    }
  }
}

TEST_F(HostRenderTest, AModuleGivenByABareNameIsTheFileOfThatNameHere) {
  // libc.so.6 here is a copy of the plug-in; the library search path would find the C library.
  WriteWholeFile(mDir.File("libc.so.6"), ReadWholeFile(EVENLANE_VST3_MODULE));
  // Run from the test folder: a bare name must mean the file there, not one found on the library
  // search path.
  HostRun run = RunHost(mDir, {"render", In(), Out(), "--module", "libc.so.6"}, RunOptions{mDir.File("")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadWav(Out()), mInput);
  run = RunHost(mDir, {"info", "--module", "libc.so.6"}, RunOptions{mDir.File("")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Info shows the module as ./libc.so.6, the path it loaded.
  EXPECT_EQ(run.out.rfind("Module  ./libc.so.6\n", 0), 0u) << run.out;

  mkfifo(mDir.File("pipe.so").c_str(), 0644); // loading it would wait for a writer
  // Opening a pipe would wait for a writer, so it is refused by its kind before loading.
  run = RunHost(mDir, {"info", "--module", mDir.File("pipe.so")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "evenlane-host: cannot load the module '" + mDir.File("pipe.so") +
                         "': it is a device, pipe or socket, not a regular file\n");
}

TEST_F(HostRenderTest, InfoListsClassParametersPresetsAndLatencies) {
  const HostRun run = RunHost(mDir, {"info"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Substrings of the info output: identity lines, the items of the menus, the 19 presets, and the
  // latency at 44100, 96000 and 192000 Hz, which is 590, 1140 and 2240 samples.
  for (const char* expected : {"  vendor  Quillfern\n", "  class ID       F2AEE70D00DE4F4E5166726E64657A69\n",
                               "  sub-categories Fx|Dynamics\n", "  SDK version    VST 3.7.2\n",
                               "Peak Link | Ave link | Left/Right | Mid/Side", "Indepent | Linked", "Int SC | EXT SC",
                               "Presets: \"Factory Presets\" (list ID 65537, 19 programs)\n", "  18 ExpGate\n",
                               "   44100 Hz    590 samples", "   96000 Hz   1140 samples", "  192000 Hz   2240 samples"})
    EXPECT_NE(run.out.find(expected), std::string::npos) << expected;
}
