#!/usr/bin/env bash
# Builds Evenlane and evenlane-host, makes a demo input (speech and a drum pattern) and renders it
# through a few factory presets into build/demo/. Run from the repository root (make demo).
set -euo pipefail

JOBS=${JOBS:-$(nproc)}
BUILD=build/plain
DEMO=build/demo
HOST=$BUILD/evenlane-host

say() { printf '\n== %s\n' "$*"; }

say "Building evenlane-host, Evenlane.vst3 and Evenlane.aaxplugin in $BUILD"
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target evenlane-host Evenlane_vst3 Evenlane_aax >/dev/null

rm -rf "$DEMO"
mkdir -p "$DEMO/parts"
cd "$DEMO"
HOST=../../$HOST
F32="-r 48000 -c 2 -b 32 -e floating-point"

say "Making the demo input"
espeak-ng -s 150 -w parts/speech-raw.wav \
  "This is Evenlane, a dynamics processor with two detectors. \
   Quiet words and LOUD WORDS come out more even. \
   It can compress, expand, and gate, upwards and downwards."
# Speech with a quiet middle phrase, so that the presets have dynamics to work on.
sox parts/speech-raw.wav $F32 parts/speech.wav norm -3 \
  vol 1.0 pad 0.3 0.3
# A drum-like pattern at 120 bpm: kick on one and three, snare on two and four, eighth-note hats.
sox -n $F32 parts/kick.wav synth 0.18 sine 150:45 fade q 0.002 0.18 0.15 pad 0 0.32
sox -n $F32 parts/snare.wav synth 0.2 whitenoise band 1800 1500 fade q 0.001 0.2 0.18 vol 0.7 pad 0 0.3
sox -n $F32 parts/hat.wav synth 0.05 whitenoise vol 0.25 highpass 7000 fade q 0.001 0.05 0.045 pad 0 0.2
sox -n $F32 parts/rest.wav trim 0 0.5
sox parts/kick.wav parts/rest.wav parts/kick.wav parts/rest.wav parts/kicks.wav repeat 3
sox parts/rest.wav parts/snare.wav parts/rest.wav parts/snare.wav parts/snares.wav repeat 3
sox parts/hat.wav parts/hats.wav repeat 31
sox -m parts/kicks.wav parts/snares.wav parts/hats.wav parts/drums.wav norm -1
sox -n $F32 parts/gap.wav trim 0 0.5
sox parts/speech.wav parts/gap.wav parts/drums.wav demo-input.wav
echo "demo-input.wav: speech from espeak-ng, then 8 s of synthetic drums (48 kHz stereo, 32-bit float)"

render() {
  local out=$1
  shift
  echo "\$ evenlane-host render demo-input.wav $out $*"
  "$HOST" render demo-input.wav "$out" "$@"
}

say "Rendering through factory presets"
render default.wav
render upcomp.wav --preset UpComp
render downcomp.wav --preset DownComp
render leadvox.wav --preset LeadVox
render paralleldrums.wav --preset ParallelDrums
render lrmaster.wav --preset LRMaster --state-out lrmaster.state
render expgate.wav --preset ExpGate

say "Automation and a side-chain"
cat > threshold-sweep.csv <<'CSV'
seconds,parameter,value
0,Mode,Ave link
0,Ratio1,0.4
0,Thresh Link,Linked
2,Thresh1,-20
4,Thresh1,-30
6,Thresh1,-40
CSV
render sweep.wav --automation threshold-sweep.csv
echo "\$ evenlane-host render parts/drums.wav ducked-drums.wav --sidechain parts/speech.wav --preset DownComp --set Sidechain=\"EXT SC\" --set \"Output Trim=0\""
"$HOST" render parts/drums.wav ducked-drums.wav --sidechain parts/speech.wav --preset DownComp --set "Sidechain=EXT SC" --set "Output Trim=0"

say "The editor, mid-play, drawn without a display"
editor() {
  echo "\$ evenlane-host editor $*"
  "$HOST" editor "$@"
}
editor --preset LeadVox --play demo-input.wav --at 2.0 --snapshot editor-leadvox.png
editor --preset MSMaster --play demo-input.wav --at 10.0 --scale 2 --snapshot editor-msmaster@2x.png \
  --dump-controls editor-msmaster.json

say "Done"
echo "Files are in $(pwd):"
ls -1 *.wav *.state *.csv *.png *.json | sed 's/^/  /'
echo "Editor pictures: $(pwd)/editor-leadvox.png and $(pwd)/editor-msmaster@2x.png"
echo "default.wav is the input passed through at the default settings (latency compensated)."
echo "evenlane-host info lists every parameter and preset: $BUILD/evenlane-host info"
