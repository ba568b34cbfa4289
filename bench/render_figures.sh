#!/usr/bin/env bash
# make bench: the signal-path benchmark, then, in the same run, the figures of renders through
# evenlane-host: the real-time factor that render reports for UpComp at 48 kHz stereo in 512-frame
# blocks beside the benchmark's figure for that case, and the peak resident memory of a render of
# one hour of 96 kHz stereo audio. The audio files are made here and deleted afterwards.
#
# usage: bench/render_figures.sh BUILD_DIR    (a Release build with EVENLANE_BENCH=ON)
# EVENLANE_BENCH_LONG_SECONDS sets the length of the memory render (default 3600).
set -euo pipefail

BUILD=${1:?usage: bench/render_figures.sh BUILD_DIR}
LONG_SECONDS=${EVENLANE_BENCH_LONG_SECONDS:-3600}
SPEED_SECONDS=300 # long enough that render's figure does not hinge on a few blocks
RUNS=3            # the median of three renders
HOST=$BUILD/evenlane-host
NOISE=$BUILD/bench/evenlane_stepped_noise
WORK=$BUILD/render-figures

rm -rf "$WORK"
mkdir -p "$WORK"
trap 'rm -rf "$WORK"' EXIT

"$BUILD/bench/evenlane_bench" --benchmark_out="$WORK/signalpath.json" --benchmark_out_format=json
signalpath=$(jq -r '.benchmarks[] | select(.name == "UpComp") | .realtime_factor' "$WORK/signalpath.json")

# The real-time factor out of render's summary line "... (655x real time); ...".
render_factor() {
  "$HOST" render "$@" | sed -n 's/.*(\([0-9.]*\)x real time).*/\1/p'
}

echo
echo "Renders through $HOST"
"$NOISE" "$WORK/speed.wav" 48000 "$SPEED_SECONDS"
render=$(for _ in $(seq "$RUNS"); do
  render_factor "$WORK/speed.wav" "$WORK/speed-out.wav" --preset UpComp --block 512
done | sort -n | sed -n "$(((RUNS + 1) / 2))p")
awk -v r="$render" -v s="$signalpath" -v secs="$SPEED_SECONDS" 'BEGIN {
  d = 100 * (r - s) / s
  printf "  UpComp, 48 kHz stereo, 512-frame blocks, %d s: render reports %dx real time (median of 3), " \
         "the signal-path benchmark %.0fx: %+.1f %% (%s 10 %%)\n", secs, r, s, d, (d >= -10 && d <= 10) ? "within" : "NOT within"
}'

"$NOISE" "$WORK/long.wav" 96000 "$LONG_SECONDS"
bytes=$(stat -c %s "$WORK/long.wav")
/usr/bin/time -f %M -o "$WORK/rss.txt" "$HOST" render "$WORK/long.wav" "$WORK/long-out.wav" --preset UpComp \
  >"$WORK/long.txt"
awk -v kb="$(cat "$WORK/rss.txt")" -v bytes="$bytes" -v secs="$LONG_SECONDS" 'BEGIN {
  mb = kb / 1024
  printf "  %d s at 96 kHz stereo (a 32-bit float WAV of %.2f GB): peak resident memory %.1f MB (%s 64 MB)\n",
         secs, bytes / 1e9, mb, mb < 64 ? "under" : "NOT under"
}'
sed 's/^/  /' "$WORK/long.txt"
