#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, then fetches the font.
# Idempotent: does nothing when everything is already there.
set -euo pipefail
# ardour: the real VST3 host the Ardour check drives, headless and on a virtual display;
# dpf-source: its ISC-licensed description of the VST3 binary interface, the reference for
# platform/vst3. libxcb1-dev: the Ardour check's window tool asks XCB which client made a window.
packages=(g++ make cmake pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libsndfile1-dev
          libcairo2-dev libx11-dev libxcb1-dev libfreetype-dev libpng-dev xvfb xauth
          ardour dpf-source "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
"$(dirname "$0")/fetch-font.sh"
