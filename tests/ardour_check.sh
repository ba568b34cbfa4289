#!/usr/bin/env bash
# Evenlane in a real VST3 host: Ardour 7, headless, on its dummy audio backend.
#   ardour_check.sh BUNDLE EVENLANE_HOST WAV_TOOL SESSION_SCRIPT WINDOW_TOOL
# 1. Ardour's scanner finds the installed bundle with its class ID, vendor, category and version.
# 2. At its defaults Evenlane passes the signal through exactly: a dry and a processed track on
#    one input, exported in one pass, carry the same samples, as Ardour compensates the latency.
# 3. With a factory preset and a control set through Lua, Ardour's bounce of the take through
#    Evenlane equals evenlane-host's render of that take with the same preset and setting, bit
#    for bit.
# 4. Saved and reloaded, the session bounces the same audio again (the state restored through
#    the host), and saved again it holds the plug-in's state as it was, byte for byte.
# 5. Factory presets recalled through Ardour's own preset call, stopped, rolling, exporting and
#    deactivated, each after a run of recalls without a pause: Ardour then reads every one of the
#    25 parameters at the value the plug-in gives it in that preset, and its own controls (its
#    generic editor's, its automation lanes') show the same values, as the saved session tells.
# 6. Factory presets recalled through Ardour in pairs 0, 5, 10, 20 and 40 ms apart (as a mouse
#    wheel over its preset menu recalls them), stopped and rolling, ten rounds of each gap, each
#    round from a settled preset of its own: Ardour then reads the second preset's values, its
#    controls and saved reads show them, and so does the plug-in's own state in the saved session.
# 7. Ardour's own program, on a virtual display of its own, opens Evenlane's editor in a window
#    of its own: titled with the track, plug-in and vendor, holding the editor's window (made by
#    the plug-in's own X connection) at its size, which shows exactly what evenlane-host's editor
#    draws at the defaults and answers the mouse wheel (X events and redraws served through
#    Ardour's run loop).
# Everything happens under a temporary HOME, so the user's own Ardour set-up is untouched. Exits
# 77 (skipped) only when Ardour 7 is not installed; every failing step says what failed.

set -u
bundle=$1 host=$2 wavtool=$3 script=$4 windowtool=$5
ardour_lib=/usr/lib/ardour7
scanner=$ardour_lib/ardour-vst3-scanner
if ! command -v ardour7-lua >/dev/null || [ ! -x "$scanner" ]; then
  echo "skipped: Ardour 7 is not installed (tools/deps.sh installs the package ardour)"
  exit 77
fi

preset=LeadVox
control=17 # Thresh1
value=-30
export_preset_id=6b1f0c2e-8d3a-4f5b-9e71-2a4c5d6e7f80

work=$(mktemp -d /tmp/evenlane-ardour-XXXXXX)
# Ardour's program and its display, ended whatever happens, the program first.
gui_pids=()
end_gui() {
  local i
  for ((i = ${#gui_pids[@]} - 1; i >= 0; i--)); do
    kill "${gui_pids[i]}" 2>/dev/null && wait "${gui_pids[i]}"
  done
}
trap 'end_gui; rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
export XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$HOME/.vst3" "$XDG_CONFIG_HOME/ardour7/export"

# Installed as a user installs it. The scanner stamps its cache with the module's time in whole
# seconds, and Ardour takes a module newer than its cache for unscanned: whole-second times.
cp -r "$bundle" "$HOME/.vst3/Evenlane.vst3"
find "$HOME/.vst3" -exec touch -h -d "2024-01-01 00:00:00" {} +

# The stock "BWAV 32float Export" format, chosen through an export preset of the user's own.
cat > "$XDG_CONFIG_HOME/ardour7/export/evenlane-float.preset" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<ExportPreset id="$export_preset_id" name="Evenlane check">
  <ExportFormat id="20b4ab09-6452-4cb3-bd66-b921cdbd2942"/>
  <ExportFilename>
    <Folder relative="1" path="export"/>
    <Field name="label" enabled="1"/>
  </ExportFilename>
</ExportPreset>
EOF

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

# Runs one command of the session script and leaves its output in $work/ardour.log. Ardour 7.3
# run headless now and then crashes on its own, so a run that ends without "done" is tried
# again, up to four times, each crash reported; a run that says why it failed is not.
ardour_lua() {
  local what=$1
  shift
  for attempt in 1 2 3 4; do
    timeout 120 ardour7-lua "$script" "$@" > "$work/ardour.log" 2>&1
    local status=$?
    tr -d '\000' < "$work/ardour.log" > "$work/ardour.txt"
    grep -qx "done" "$work/ardour.txt" && return 0
    if grep -q "^failed: " "$work/ardour.txt"; then
      fail "$what: $(grep "^failed: " "$work/ardour.txt" | head -1)"
      return 1
    fi
    echo "note: Ardour ended with status $status during '$what' (attempt $attempt); its last line: $(tail -1 "$work/ardour.txt")"
  done
  fail "$what: Ardour did not finish in four attempts"
  return 1
}

# The lines of Evenlane's processor in a saved session.
evenlane_xml() {
  sed -n '/<Processor [^>]*name="Evenlane"/,/<\/Processor>/p' "$1"
}

# compare A CHANNEL B CHANNEL WHAT: bit for bit, or a failure with the first difference.
same() {
  local result
  if result=$("$wavtool" compare "$1" "$2" "$3" "$4" 2>&1); then
    pass "$5 ($result)"
  else
    fail "$5: $result"
  fi
}

differ() {
  local result status
  result=$("$wavtool" compare "$1" "$2" "$3" "$4" 2>&1)
  status=$?
  case $status in
    1) pass "$5" ;;
    0) fail "$5: the two are identical" ;;
    *) fail "$5: $result" ;;
  esac
}

# 1. The scan.
scan=$(LD_LIBRARY_PATH=$ardour_lib "$scanner" -f "$HOME/.vst3/Evenlane.vst3" 2>&1)
if ! grep -q "Found Plugin: Evenlane" <<< "$scan"; then
  fail "ardour-vst3-scanner did not find Evenlane; its last line: $(tail -1 <<< "$scan")"
  exit 1
fi
cache=$(cat "$XDG_CACHE_HOME"/ardour7/vst/*.v3i 2>/dev/null)
for field in 'uid="F2AEE70D00DE4F4E5166726E64657A69"' 'name="Evenlane"' 'vendor="Quillfern"' \
             'category="Fx|Dynamics"' 'version="1.0.3"' 'n_inputs="2"' 'n_outputs="2"' 'n_aux_inputs="2"'; do
  grep -qF "$field" <<< "$cache" || fail "Ardour's scan cache lacks $field: $cache"
done
[ $failures -eq 0 ] && pass "the scanner finds Evenlane with its class ID, vendor, category and version"

# The session: the same input recorded on both tracks.
recorded=$work/recorded
ardour_lua "recording the session" record "$recorded" || exit 1
takes=("$recorded"/interchange/*/audiofiles/Take1_Dry*.wav "$recorded"/interchange/*/audiofiles/Take1_Processed*.wav)
take=${takes[1]}
same "${takes[0]}" 0 "$take" 0 "both tracks recorded the same take"
peak=$("$wavtool" peak "$take" 0)
if awk -v p="$peak" 'BEGIN { exit !(p > 0.1) }'; then pass "the take is not silent (peak $peak)"; else fail "the take is silent (peak $peak)"; fi

# 2. Defaults: dry left, processed right, one export.
cp -r "$recorded" "$work/defaults"
if ardour_lua "exporting at the defaults" export "$work/defaults" "$work/export-defaults"; then
  exported=$(ls "$work"/export-defaults/*.wav)
  peak=$("$wavtool" peak "$exported" 0)
  awk -v p="$peak" 'BEGIN { exit !(p > 0.1) }' || fail "the export's dry channel is silent (peak $peak)"
  same "$exported" 0 "$exported" 1 "at its defaults Evenlane's channel of the export equals the dry one"
fi

# 3. A preset and a control set through Lua, bounced.
session=$work/preset
cp -r "$recorded" "$session"
expected=$work/expected.wav
if ardour_lua "bouncing with $preset and control $control=$value" bounce "$session" "$preset" "$control=$value"; then
  bounced=$(sed -n 's/^bounced: //p' "$work/ardour.txt")
  cp "$bounced" "$work/bounced.wav"
  if "$host" render "$take" "$expected" --preset "$preset" --set "Thresh1=$value" > "$work/render.log" 2>&1; then
    same "$work/bounced.wav" 0 "$expected" 0 "with $preset and Thresh1=$value Ardour's bounce equals evenlane-host render"
    differ "$work/bounced.wav" 0 "$take" 0 "with $preset and Thresh1=$value Evenlane changes the take"
    "$host" render "$take" "$work/preset-only.wav" --preset "$preset" > /dev/null 2>&1
    differ "$work/bounced.wav" 0 "$work/preset-only.wav" 0 "the control set through Lua took effect"
  else
    fail "evenlane-host render: $(tail -1 "$work/render.log")"
  fi

  # 4. The saved session, reloaded.
  if ardour_lua "bouncing the reloaded session" rebounce "$session"; then
    rebounced=$(sed -n 's/^bounced: //p' "$work/ardour.txt")
    same "$rebounced" 0 "$work/bounced.wav" 0 "the reloaded session bounces the same audio"
    saved=$(evenlane_xml "$session/evenlane.ardour" | grep -o '<chunk>[^<]*')
    resaved=$(evenlane_xml "$session/reloaded.ardour" | grep -o '<chunk>[^<]*')
    if [ -z "$saved" ]; then
      fail "the saved session holds no state of Evenlane"
    elif [ "$saved" = "$resaved" ]; then
      pass "saved again after a reload, the session holds Evenlane's state byte for byte as before"
    else
      fail "saved again after a reload, Evenlane's state differs: $saved, then $resaved"
    fi
  fi
fi

# 5. Presets recalled through Ardour: what Ardour reads and what its controls show against the
# plug-in's own values, which evenlane-host's state of each preset gives (a header, then the 25
# values as doubles). Ardour keeps a normalised value in single precision, so a value agrees
# within 1e-4 of its unit.

# The values of a list of 25 that are more than 1e-4 away from the preset's, or a count that is
# not 25; nothing when all agree.
off_preset() {
  awk -v got="$1" -v expected="$2" 'BEGIN {
    n = split(got, g, " "); m = split(expected, e, " ")
    if (n != 25 || m != 25) { print " " n " values against the preset'"'"'s " m; exit }
    for (i = 1; i <= 25; i++) {
      d = g[i] - e[i]; if (d < 0) d = -d
      if (d > 1e-4) printf " parameter %d: %s, the preset %s;", i - 1, g[i], e[i]
    }
  }'
}

check_presets() {
  local names=(LeadVox MSMaster) name state session=$work/presets loads=200 values
  cp -r "$recorded" "$session"
  ardour_lua "recalling ${names[*]} through Ardour's preset call" presets "$session" stopped,rolling,deactivated \
    "$loads" "${names[@]}" || return
  values=$(grep "^values " "$work/ardour.txt")
  # One export in a run: each preset last in a run of its own.
  for order in "${names[1]} ${names[0]}" "${names[0]} ${names[1]}"; do
    ardour_lua "recalling ${order##* } through Ardour's preset call while exporting" presets "$session" exporting \
      "$loads" $order || return
    values+=$'\n'$(grep "^values " "$work/ardour.txt")
  done
  for name in "${names[@]}"; do
    local preset_state=$work/$name.state expected
    if ! "$host" render "$take" "$work/$name.wav" --preset "$name" --state-out "$preset_state" > "$work/render.log" 2>&1; then
      fail "evenlane-host render --preset $name: $(tail -1 "$work/render.log")"
      continue
    fi
    expected=$(od -A n -v -t f8 -j 20 "$preset_state" | tr -s ' \n' ' ')
    for state in stopped rolling exporting deactivated; do
      local read ports controls problems snapshot=$session/$state-$name.ardour
      read=$(sed -n "s/^values $state $name //p" <<< "$values")
      ports=$(evenlane_xml "$snapshot" | sed -n 's/.*<Port id="[0-9]*" value="\([^"]*\)".*/\1/p' | tr '\n' ' ')
      controls=$(evenlane_xml "$snapshot" | sed -n 's/.*<Controllable .*value="\([^"]*\)" parameter="[0-9]*".*/\1/p' | tr '\n' ' ')
      problems=$(off_preset "$read" "$expected")
      [ -n "$problems" ] && problems=" it reads$problems"
      [ -n "$(off_preset "$controls" "$expected")" ] && problems="$problems its controls show$(off_preset "$controls" "$expected")"
      [ "$ports" = "$controls" ] || problems="$problems its controls ($controls) differ from its saved reads ($ports)"
      if [ -z "$problems" ]; then
        pass "$state, after $loads recalls and then $name through Ardour, Ardour reads and its controls show all 25 parameters at the preset's values"
      else
        fail "$state, after Ardour recalls $name:$problems"
      fi
    done
  done
}
check_presets

# 6. Presets recalled in pairs a few milliseconds apart, as a mouse wheel over Ardour's preset menu
# recalls them: the second must win in what Ardour reads, in its controls and saved reads, and in
# the plug-in's own state that the session saves.

# The values in one of the plug-in's states, from the <chunk> of a saved session decoded into
# FILE: Ardour saves a VST3 preset there, whose chunk list (at the offset in its bytes 40-47)
# gives each state (ID "Comp" the processor's, "Cont" the controller's) an offset and a size; a
# state is a 20-byte header, then the 25 values as doubles. Nothing when ID is not listed.
chunk_values() {
  local file=$1 id=$2 list count i entry offset size
  list=$(od -A n -t d8 -j 40 -N 8 "$file" 2> /dev/null | tr -d ' ')
  [[ $list =~ ^[0-9]+$ ]] && [ "$(od -A n -t c -j "$list" -N 4 "$file" 2> /dev/null | tr -d ' ')" = List ] || return
  count=$(od -A n -t d4 -j $((list + 4)) -N 4 "$file" 2> /dev/null | tr -d ' ')
  [[ $count =~ ^[0-9]+$ ]] || return
  for ((i = 0; i < count && i < 16; i++)); do
    entry=$((list + 8 + 20 * i))
    [ "$(od -A n -t c -j "$entry" -N 4 "$file" 2> /dev/null | tr -d ' ')" = "$id" ] || continue
    read -r offset size <<< "$(od -A n -t d8 -j $((entry + 4)) -N 16 "$file" 2> /dev/null)"
    [[ $offset =~ ^[0-9]+$ && $size =~ ^[0-9]+$ ]] && ((size > 20)) || return
    od -A n -v -t f8 -j $((offset + 20)) -N $((size - 20)) "$file" 2> /dev/null | tr -s ' \n' ' '
    return
  done
}

check_pairs() {
  # Ten rounds of each gap in each state (about 25 s of Ardour's time a state), the triples
  # START,FIRST,SECOND in turn, their presets apart in many parameters: a recall that can lose the
  # second preset at 5 to 20 ms does so in a few of every ten rounds there, far more than needed
  # for the step to fail. Each round starts from a settled preset and saves a snapshot of its
  # own, so a failure names its state, gap and round.
  local session=$work/pairs states=(stopped rolling) gaps=(0 5 10 20 40) rounds=10
  local triples=(Default,DownComp,DownExpand ExpGate,FilmDialog,LRMaster)
  local name state gap round
  local -A expected=()
  cp -r "$recorded" "$session"
  for name in $(tr ', ' '\n\n' <<< "${triples[*]}" | sort -u); do
    if ! "$host" render "$take" "$work/pair-$name.wav" --preset "$name" --state-out "$work/pair-$name.state" \
         > "$work/render.log" 2>&1; then
      fail "evenlane-host render --preset $name: $(tail -1 "$work/render.log")"
      return
    fi
    expected[$name]=$(od -A n -v -t f8 -j 20 "$work/pair-$name.state" | tr -s ' \n' ' ')
  done
  local sources=("Ardour's reads" "its controls" "its saved reads" "the values in the plug-in's saved state"
                 "the values in its controller's saved state")
  for state in "${states[@]}"; do
    ardour_lua "recalling presets in pairs a few ms apart, $state" pairs "$session" "$state" \
      "$(IFS=,; echo "${gaps[*]}")" "$rounds" "${triples[@]}" || continue
    local values
    values=$(grep "^pair " "$work/ardour.txt")
    for gap in "${gaps[@]}"; do
      local failed=0
      for ((round = 1; round <= rounds; round++)); do
        local triple=${triples[(round - 1) % ${#triples[@]}]} start first second xml i off whose
        IFS=, read -r start first second <<< "$triple"
        xml=$(evenlane_xml "$session/pair-$state-$gap-$round.ardour")
        grep -o '<chunk>[^<]*' <<< "$xml" | sed 's/<chunk>//' | base64 -d > "$work/chunk" 2> /dev/null
        local lists=("$(sed -n "s/^pair $state $gap $round $triple //p" <<< "$values")"
                     "$(sed -n 's/.*<Controllable .*value="\([^"]*\)" parameter="[0-9]*".*/\1/p' <<< "$xml" | tr '\n' ' ')"
                     "$(sed -n 's/.*<Port id="[0-9]*" value="\([^"]*\)".*/\1/p' <<< "$xml" | tr '\n' ' ')"
                     "$(chunk_values "$work/chunk" Comp)" "$(chunk_values "$work/chunk" Cont)")
        # The first source that is off is told in full; the others by whose values they are and
        # which parameters are off, or as alike when they are off alike.
        local problems="" alike=() told="" which
        for i in "${!lists[@]}"; do
          off=$(off_preset "${lists[i]}" "${expected[$second]}")
          [ -z "$off" ] && continue
          if [[ $off != *parameter* ]]; then
            problems+=" ${sources[i]}:$off;"
            continue
          fi
          # Whose values they are tells a recall that lost the second preset from one that mixed them.
          whose="a mix"
          for name in "$start" "$first"; do
            [ -z "$(off_preset "${lists[i]}" "${expected[$name]}")" ] && whose="$name's values"
          done
          which="$whose, off in parameters$(grep -o 'parameter [0-9]*' <<< "$off" | sed 's/parameter//' | tr -d '\n')"
          if [ -z "$told" ]; then
            told=$which
            problems+=" ${sources[i]} are $whose:$off"
          elif [ "$which" = "$told" ]; then
            alike+=("${sources[i]}")
          else
            problems+=" ${sources[i]} are $which;"
          fi
        done
        if [ -n "$problems" ]; then
          ((${#alike[@]})) && problems+=" and so are $(IFS=,; sed 's/,/, /g' <<< "${alike[*]}")"
          fail "$state, $first then $second $gap ms later (from $start; round $round of $rounds):$problems"
          failed=$((failed + 1))
        fi
      done
      [ $failed -eq 0 ] && pass "$state, presets recalled in pairs $gap ms apart in $rounds rounds: Ardour's reads, its controls and saved reads and the plug-in's saved state hold the second preset's values after each"
    done
  done
}
check_pairs

# 7. The editor in Ardour's window.
editor_title="Processed: Evenlane (by Quillfern) [VST3]" # Ardour's title: track: name (by vendor) [format]
editor_size=972x223                                        # the editor's pixels at scale 1

# Marks the window of the plug-in the session script reported ("ids: ROUTE PROCESSOR") open in
# the saved session SESSION, as Ardour itself saves it, so that Ardour opens the editor as it
# loads the session.
mark_editor_open() {
  local session=$1 route processor
  read -r route processor <<< "$(sed -n 's/^ids: //p' "$work/ardour.txt")"
  if [ -z "$processor" ]; then
    fail "the session script did not report the IDs of Processed and its Evenlane"
    return 1
  fi
  if grep -q "<Extra>" "$session"; then
    fail "the saved session already holds window state, which the check would have to merge"
    return 1
  fi
  local window="<Window name=\"P-$route-$processor\" visible=\"1\" x-off=\"0\" y-off=\"0\" x-size=\"-1\" y-size=\"-1\" custom-ui=\"1\"/>"
  sed -i "s|^</Session>|  <Extra><UI>$window</UI></Extra>\n&|" "$session"
  grep -qF "$window" "$session" || { fail "the saved session has no closing </Session> line to mark the window before"; return 1; }
}

# Starts Ardour's program on SESSION, past its first-run wizard and starting the dummy backend by
# itself on the device the session script records from, on an X display of its own, where no
# other test's window gets in the way. Sets DISPLAY and ardour_pid.
start_ardour_gui() {
  if ! command -v ardour > /dev/null || ! command -v Xvfb > /dev/null; then
    fail "the editor check needs Ardour's program 'ardour' and Xvfb (tools/deps.sh installs ardour and xvfb)"
    return 1
  fi
  touch "$XDG_CONFIG_HOME/ardour7/.a7"
  cat > "$XDG_CONFIG_HOME/ardour7/config" <<'CONFIG'
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="try-autostart-engine" value="1"/>
  </Config>
  <Extra>
    <AudioMIDISetup>
      <EngineStates>
        <State backend="None (Dummy)" driver="Normal Speed" device="Sine Sweep Swell" input-device="" output-device=""
               sample-rate="48000" buffer-size="1024" n-periods="0" input-latency="0" output-latency="0"
               lm-input="" lm-output="" active="1" use-buffered-io="0" midi-option="1 in, 1 out, Silence" lru="1"/>
      </EngineStates>
    </AudioMIDISetup>
  </Extra>
</Ardour>
CONFIG
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
  gui_pids+=($!)
  local display=""
  for _ in $(seq 50); do
    display=$(head -1 "$work/display")
    [ -n "$display" ] && break
    sleep 0.1
  done
  if [ -z "$display" ]; then
    fail "Xvfb did not start: $(tail -1 "$work/xvfb.log")"
    return 1
  fi
  export DISPLAY=:$display
  unset XAUTHORITY
  ardour -n -a "$1" > "$work/gui.log" 2>&1 &
  ardour_pid=$!
  gui_pids+=("$ardour_pid")
}

check_editor() {
  local session=$work/editor/evenlane.ardour
  cp -r "$recorded" "$work/editor"
  ardour_lua "saving a session with Evenlane at its defaults" editor "$work/editor" || return
  mark_editor_open "$session" || return

  # What evenlane-host's editor draws at the defaults, and where Thresh1's knob is.
  if ! "$host" editor --snapshot "$work/editor.png" > "$work/host.txt" 2>&1 ||
     ! "$host" editor --dump-controls > "$work/controls.json" 2>> "$work/host.txt"; then
    fail "evenlane-host editor: $(tail -1 "$work/host.txt")"
    return
  fi
  local left top right bottom
  read -r left top right bottom <<< "$(sed -n 's/.*"rect": \[\([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\)\].*"param": "Thresh1".*/\1 \2 \3 \4/p' "$work/controls.json")"
  if [ -z "$bottom" ]; then
    fail "evenlane-host's control dump has no knob for Thresh1"
    return
  fi

  start_ardour_gui "$session" || return
  local found window result
  if ! found=$("$windowtool" find "$editor_title" "$editor_size" 30 2>&1); then
    fail "Ardour did not show the editor in a window of its own: $found; Ardour's last line: $(tail -1 "$work/gui.log")"
    return
  fi
  window=${found%% *}
  pass "Ardour shows the editor in a window of its own: $found"
  if result=$("$windowtool" match "$window" "$work/editor.png" 10 2>&1); then
    pass "the editor in Ardour shows what evenlane-host's editor draws at the defaults ($result)"
  else
    fail "the editor in Ardour does not show what evenlane-host's editor draws at the defaults: $result"
  fi
  if result=$("$windowtool" wheel "$window" $(((left + right) / 2)) $(((top + bottom) / 2)) 5 2>&1); then
    pass "the editor in Ardour answers the mouse wheel on Thresh1's knob ($result)"
  else
    fail "the editor in Ardour does not answer the mouse wheel on Thresh1's knob: $result"
  fi
  kill -0 "$ardour_pid" 2>/dev/null || fail "Ardour ended while it showed the editor; its last line: $(tail -1 "$work/gui.log")"
}
check_editor

if [ $failures -ne 0 ]; then
  echo "$failures check(s) of Evenlane in Ardour failed"
  exit 1
fi
echo "Evenlane in Ardour: every check passed"
