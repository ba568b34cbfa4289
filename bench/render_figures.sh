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
RUNS=7            # alternating renders and signal-path benchmarks
HOST=$BUILD/evenlane-host
NOISE=$BUILD/bench/evenlane_stepped_noise
WORK=$BUILD/render-figures

rm -rf "$WORK"
mkdir -p "$WORK"
trap 'rm -rf "$WORK"' EXIT

"$BUILD/bench/evenlane_bench"

# The real-time factor out of render's summary line "... (655x real time); ...", and the
# signal-path benchmark's for UpComp.
render_factor() {
  "$HOST" render "$WORK/speed.wav" "$WORK/speed-out.wav" --preset UpComp --block 512 |
    sed -n 's/.*(\([0-9.]*\)x real time).*/\1/p'
}
signalpath_factor() {
  "$BUILD/bench/evenlane_bench" --benchmark_filter='^UpComp$' --benchmark_format=json |
    jq -r '.benchmarks[0].realtime_factor'
}
# The best and the median of numbers, one a line.
best_and_median() {
  sort -g | awk '{ v[NR] = $1 } END { printf "%.0f %.0f\n", v[NR], v[int((NR + 1) / 2)] }'
}

echo
echo "Renders through $HOST"
"$NOISE" "$WORK/speed.wav" 48000 "$SPEED_SECONDS"
# The machine is shared: the two alternate, so that both meet the same load, and the best of
# each is compared.
for _ in $(seq "$RUNS"); do
  echo "signalpath $(signalpath_factor)"
  echo "render $(render_factor)"
done >"$WORK/speed.txt"
read -r signalpath signalpath_median < <(awk '$1 == "signalpath" { print $2 }' "$WORK/speed.txt" | best_and_median)
read -r render render_median < <(awk '$1 == "render" { print $2 }' "$WORK/speed.txt" | best_and_median)
awk -v r="$render" -v rm="$render_median" -v s="$signalpath" -v sm="$signalpath_median" -v runs="$RUNS" \
  -v secs="$SPEED_SECONDS" 'BEGIN {
  d = 100 * (r - s) / s
  printf "  UpComp, 48 kHz stereo, 512-frame blocks, %d s of audio, best of %d (median): render reports %dx (%dx) " \
         "real time, the signal-path benchmark %dx (%dx): %+.1f %% (%s 10 %%)\n", secs, runs, r, rm, s, sm, d,
         (d >= -10 && d <= 10) ? "within" : "NOT within"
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
