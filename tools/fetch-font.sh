#!/usr/bin/env bash
# Fetches the editor's font, Poppins Medium (SIL Open Font License), once into the user's cache,
# from a pinned npm package whose tarball is checked against a recorded SHA-256 before use.
# The build finds it there (CMake cache variable EVENLANE_FONT_DIR). Idempotent.
set -euo pipefail
package=@expo-google-fonts/poppins
version=0.4.1
sha256=de5ee7515fec3f68ce73aea4ceec8dee1d51434a3791bcdf1b994e76385a3c89
cache="${XDG_CACHE_HOME:-$HOME/.cache}/evenlane"
dir="$cache/poppins"
stamp="$package@$version $sha256"

[ -f "$dir/stamp" ] && [ "$(cat "$dir/stamp")" = "$stamp" ] && exit 0

fail() { echo "deps: $*" >&2; exit 1; }
command -v npm >/dev/null || fail "npm not found (tools/deps.sh installs Debian's npm when there is none)"
mkdir -p "$cache" || fail "cannot create the cache folder $cache"
work=$(mktemp -d "$cache/.fetch-XXXXXX")
trap 'rm -rf "$work"' EXIT

if ! (cd "$work" && npm pack --loglevel=error "$package@$version" >/dev/null 2>npm.log); then
  fail "npm could not fetch $package@$version (network or registry?): $(grep -m1 '^npm error code' "$work/npm.log" || head -n1 "$work/npm.log")"
fi
tarball="$work/expo-google-fonts-poppins-$version.tgz"
echo "$sha256  $tarball" | sha256sum --check --status \
  || fail "$package@$version does not match its recorded SHA-256; not using it"
tar -xzf "$tarball" -C "$work" package/500Medium/Poppins_500Medium.ttf package/LICENSE_FONT \
  || fail "$package@$version lacks the Medium weight or its licence"

# Assemble beside the target and rename, so an interrupted fetch never leaves a half-filled folder.
mkdir "$work/out"
mv "$work/package/500Medium/Poppins_500Medium.ttf" "$work/out/Poppins-Medium.ttf"
mv "$work/package/LICENSE_FONT" "$work/out/Poppins-OFL.txt"
echo "$stamp" >"$work/out/stamp"
rm -rf "$dir"
mv "$work/out" "$dir"
echo "Fetched Poppins Medium into $dir"
