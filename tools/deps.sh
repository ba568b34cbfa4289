#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, then fetches the font.
# Idempotent: does nothing when everything is already there.
set -euo pipefail
# ardour: the real VST3 host the Ardour check drives, headless and on a virtual display.
# libxcb1-dev: the Ardour check's window tool asks XCB which client made a window.
packages=(g++ make cmake pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libsndfile1-dev
          libcairo2-dev libx11-dev libxcb1-dev libfreetype-dev libpng-dev xvfb xauth
          ardour "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
# The font comes through npm: Debian's package when no npm is on the PATH (a Node.js installed
# otherwise brings its own, which Debian's would conflict with).
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
"$(dirname "$0")/fetch-font.sh"
