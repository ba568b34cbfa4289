-- Drives Ardour headless (ardour7-lua, dummy backend) for the Ardour check, one command per run:
--   record DIR        a new session in DIR: mono tracks "Dry" and "Processed" with strict I/O
--                     record the same input for about 1.5 s from 1 s on (their takes play back
--                     without fades);
--                     Dry feeds the master's left input, Processed its right; then it is saved
--   export DIR OUT    Evenlane at its defaults on Processed; the session from its start to the
--                     take's end exported to OUT as 32-bit float, both tracks in one pass
--   bounce DIR PRESET INDEX=VALUE
--                     Evenlane on Processed with a factory preset and one control (by index, in
--                     its own units) set; the take bounced through it; the session saved
--   rebounce DIR      the saved session loaded as it is and the take bounced through it again;
--                     then the session saved again as the snapshot "reloaded"
--   presets DIR STATES LOADS NAME...
--                     Evenlane on Processed, in each of the comma-separated STATES in turn:
--                     stopped, rolling, deactivated, or exporting (last: Ardour 7.3 survives one
--                     export in a run). In each, LOADS recalls through Ardour's preset call that
--                     go through the NAMEs without a pause, then each NAME recalled (exporting,
--                     the last NAME only, and the take exported at once), and after it
--                     "values STATE NAME V0 ... V24" (every parameter as Ardour reads it) and the
--                     session saved as the snapshot "STATE-NAME"
--   pairs DIR STATES GAPS ROUNDS START,FIRST,SECOND...
--                     Evenlane on Processed, in each of the comma-separated STATES in turn
--                     (stopped or rolling), for each of the comma-separated GAPS (milliseconds),
--                     ROUNDS rounds that take the triples in turn: START recalled through
--                     Ardour's preset call and left to settle, then FIRST and, GAP ms later,
--                     SECOND; 300 ms on, "pair STATE GAP ROUND START,FIRST,SECOND V0 ... V24"
--                     (every parameter as Ardour reads it) and the session saved as the snapshot
--                     "pair-STATE-GAP-ROUND"
--   editor DIR        Evenlane at its defaults on Processed (kept when a run tried again finds it
--                     there), the session saved, and "ids: ROUTE PROCESSOR" printed: the IDs of
--                     Processed and of its Evenlane, which name the plug-in's window in Ardour
-- A bounce prints "bounced: PATH" of the file it made. Each run prints "done" as its last line
-- when everything succeeded and "failed: WHY" when not.

io.stdout:setvbuf("no")
-- Ardour 7.3 frees some of the objects this script holds twice when they go (an export's
-- channels), or after the session they belong to (tracks): nothing is collected, and the run
-- leaves without tearing the interpreter down once the session is closed.
collectgarbage("stop")

local kExportPreset = "6b1f0c2e-8d3a-4f5b-9e71-2a4c5d6e7f80" -- the check's preset: BWAV 32float Export
local kRate = 48000

local function fail(message)
  print("failed: " .. message)
  os.exit(1)
end

local kName = "evenlane" -- the session's name in whichever folder it is copied to

local function start_engine()
  AudioEngine:set_backend("None (Dummy)", "", "")
  AudioEngine:set_device_name("Sine Sweep Swell")
  AudioEngine:set_sample_rate(kRate)
  AudioEngine:set_buffer_size(1024)
  if AudioEngine:start(false) ~= 0 then fail("the dummy audio backend did not start") end
end

local function record(dir)
  if not create_session(dir, kName, kRate) then fail("cannot create a session in " .. dir) end
  -- The tracks are connected by hand only: Ardour's own connecting runs on a thread of its own
  -- and could add a connection after ours.
  ARDOUR.config():set_input_auto_connect(ARDOUR.AutoConnectOption.ManualConnect)
  ARDOUR.config():set_output_auto_connect(ARDOUR.AutoConnectOption.ManualConnect)
  local master = Session:master_out()
  local capture = "system:capture_1" -- the dummy backend's first input
  local tracks = {}
  for index, name in ipairs({ "Dry", "Processed" }) do
    local track = Session:new_audio_track(1, 1, nil, 1, name, ARDOUR.PresentationInfo.max_order,
                                          ARDOUR.TrackMode.Normal, false, false):front()
    tracks[index] = track
    track:set_strict_io(true)
    track:input():disconnect_all(nil)
    track:input():audio(0):connect(capture)
    track:output():disconnect_all(nil)
    track:output():audio(0):connect(master:input():audio(index - 1):name())
    track:rec_enable_control():set_value(1, PBD.GroupControlDisposition.NoGroup)
  end
  for index, track in ipairs(tracks) do
    local output = track:output():audio(0)
    for channel = 0, 1 do
      if output:connected_to(master:input():audio(channel):name()) ~= (channel == index - 1) then
        fail(track:name() .. " is not connected to the master's input " .. (index - 1) .. " alone")
      end
    end
  end
  -- The take starts a second in: an export from the session's start then begins in silence, so
  -- that the export's own start (Ardour resets the plug-ins there) falls on no signal.
  Session:request_locate(kRate, false, ARDOUR.LocateTransportDisposition.MustStop, ARDOUR.TransportRequestSource.TRS_UI)
  ARDOUR.LuaAPI.usleep(200000)
  Session:maybe_enable_record(false)
  Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
  ARDOUR.LuaAPI.usleep(1500000)
  Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
  ARDOUR.LuaAPI.usleep(300000)
  Session:disable_record(false, false)
  for _, track in ipairs(tracks) do
    track:rec_enable_control():set_value(0, PBD.GroupControlDisposition.NoGroup)
    for region in track:playlist():region_list():iter() do
      region:to_audioregion():set_fade_in_active(false)
      region:to_audioregion():set_fade_out_active(false)
    end
  end
  if Session:current_end_sample() <= Session:current_start_sample() then fail("nothing was recorded") end
  Session:save_state("", false, false, false, false, false)
end

local function processed_route()
  local route = Session:route_by_name("Processed")
  if route:isnil() then fail("the session has no track 'Processed'") end
  return route
end

local function insert_evenlane(route)
  local processor = ARDOUR.LuaAPI.new_plugin(Session, "Evenlane", ARDOUR.PluginType.VST3, "")
  if processor:isnil() then fail("Ardour lists no VST3 plug-in named Evenlane (its scan did not register it)") end
  if route:add_processor_by_index(processor, 0, nil, true) ~= 0 then fail("Evenlane could not be inserted") end
  return processor
end

local function set_up(processor, preset, setting)
  local plugin = processor:to_insert():plugin(0)
  local record = plugin:preset_by_label(preset)
  if not record then fail("Evenlane offers no preset '" .. preset .. "'") end
  if not plugin:load_preset(record) then fail("the preset '" .. preset .. "' did not load") end
  -- INDEX=VALUE in one word: the interpreter takes a word starting with '-' for an option.
  local index, value = (setting or ""):match("^(%d+)=(.+)$")
  if not index or not tonumber(value) then fail("a setting is INDEX=VALUE, not '" .. tostring(setting) .. "'") end
  if not ARDOUR.LuaAPI.set_processor_param(processor, tonumber(index), tonumber(value)) then
    fail("control " .. index .. " did not take " .. value)
  end
end

local function export(out)
  local e = Session:simple_export()
  e:set_folder(out)
  e:set_range(0, Session:current_end_sample())
  if not e:set_preset(kExportPreset) then fail("Ardour does not know the export preset " .. kExportPreset) end
  if not e:run_export() then fail("the export to " .. out .. " failed") end
end

local function roll()
  Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
  ARDOUR.LuaAPI.usleep(200000)
  if not Session:transport_rolling() then fail("the transport did not roll") end
end

local function stop()
  Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
  ARDOUR.LuaAPI.usleep(200000)
end

-- Presets through Ardour's own preset call in each state of the plug-in and the transport, then
-- every parameter's value as Ardour reads it and the session saved: its controls (what its
-- generic editor and automation lanes show) and its reads go into the saved session.
local kParams = 25
local function recall_presets(processor, dir, states, loads, names)
  local plugin = processor:to_insert():plugin(0)
  local records = {}
  for index, name in ipairs(names) do
    records[index] = plugin:preset_by_label(name)
    if not records[index] then fail("Evenlane offers no preset '" .. name .. "'") end
  end
  local function load(index)
    if not plugin:load_preset(records[index]) then fail("the preset '" .. names[index] .. "' did not load") end
  end
  local enter = {
    stopped = stop,
    rolling = roll,
    deactivated = function() stop() processor:deactivate() end,
    exporting = stop,
  }
  for state in states:gmatch("[^,]+") do
    if not enter[state] then fail("unknown state '" .. state .. "'") end
    enter[state]()
    for n = 1, loads do load((n - 1) % #names + 1) end
    for index = state == "exporting" and #names or 1, #names do
      load(index)
      -- The plug-in tells Ardour of the values from a thread of its own, once Ardour's call is over:
      -- exporting, while the export runs.
      if state == "exporting" then export(dir .. "/export") end
      ARDOUR.LuaAPI.usleep(300000)
      local values = {}
      for param = 0, kParams - 1 do
        values[#values + 1] = string.format("%.9g", ARDOUR.LuaAPI.get_processor_param(processor, param, true))
      end
      print("values " .. state .. " " .. names[index] .. " " .. table.concat(values, " "))
      Session:save_state(state .. "-" .. names[index], false, false, false, false, false)
    end
  end
end

-- Two presets recalled a few milliseconds apart, as a mouse wheel over Ardour's preset menu does:
-- Ardour's program change waits for the next process block, while the plug-in keeps telling
-- Ardour of its values for a while after a recall, so the second preset must win over whatever
-- Ardour read of the first. Each round starts from a settled preset of its own, so that a round's
-- outcome depends on that round alone.
local function recall_pairs(processor, states, gaps, rounds, triples)
  local plugin = processor:to_insert():plugin(0)
  local records = {}
  local function record_of(name)
    if not records[name] then
      records[name] = plugin:preset_by_label(name)
      if not records[name] then fail("Evenlane offers no preset '" .. name .. "'") end
    end
    return records[name]
  end
  local function load(name)
    if not plugin:load_preset(record_of(name)) then fail("the preset '" .. name .. "' did not load") end
  end
  local sequences = {}
  for _, triple in ipairs(triples) do
    local names = {}
    for name in triple:gmatch("[^,]+") do
      record_of(name)
      names[#names + 1] = name
    end
    if #names ~= 3 then fail("a pair comes as START,FIRST,SECOND, not '" .. triple .. "'") end
    sequences[#sequences + 1] = names
  end
  if #sequences == 0 then fail("pairs takes at least one START,FIRST,SECOND") end
  local enter = { stopped = stop, rolling = roll }
  for state in states:gmatch("[^,]+") do
    if not enter[state] then fail("unknown state '" .. state .. "'") end
    enter[state]()
    for gap in gaps:gmatch("[^,]+") do
      local ms = tonumber(gap)
      if not ms or ms < 0 then fail("a gap is a number of milliseconds, not '" .. gap .. "'") end
      for round = 1, rounds do
        local names = sequences[(round - 1) % #sequences + 1]
        -- Long enough for the plug-in's announcements of START to be over.
        load(names[1])
        ARDOUR.LuaAPI.usleep(150000)
        load(names[2])
        ARDOUR.LuaAPI.usleep(math.floor(ms * 1000))
        load(names[3])
        ARDOUR.LuaAPI.usleep(300000)
        -- A transport that stopped at the session's end would turn the rolling rounds into stopped ones.
        if (state == "rolling") ~= Session:transport_rolling() then
          fail("the transport is not " .. state .. " after round " .. round .. " at " .. gap .. " ms")
        end
        local values = {}
        for param = 0, kParams - 1 do
          values[#values + 1] = string.format("%.9g", ARDOUR.LuaAPI.get_processor_param(processor, param, true))
        end
        print("pair " .. state .. " " .. gap .. " " .. round .. " " .. table.concat(names, ",") .. " "
              .. table.concat(values, " "))
        Session:save_state("pair-" .. state .. "-" .. gap .. "-" .. round, false, false, false, false, false)
      end
    end
  end
end

-- The take of the route bounced through its first plug-in, with the plug-in's latency compensated.
local function bounce(route)
  local processor = route:nth_plugin(0)
  if processor:isnil() then fail("'Processed' holds no plug-in") end
  local region = route:to_track():bounce_range(Session:current_start_sample(), Session:current_end_sample(),
                                               ARDOUR.InterThreadInfo(), processor, true, "evenlane-bounce", false)
  if region:isnil() then fail("the bounce through Evenlane failed") end
  print("bounced: " .. region:source(0):to_filesource():path())
end

local command, dir = arg[1], arg[2]
start_engine()
if command == "record" then
  record(dir)
else
  if not load_session(dir, kName) then fail("cannot load the session in " .. dir) end
  local route = processed_route()
  if command == "export" then
    insert_evenlane(route)
    -- Ardour takes in the plug-in's latency between cycles, before the export compensates it.
    ARDOUR.LuaAPI.usleep(200000)
    export(arg[3])
  elseif command == "bounce" then
    set_up(insert_evenlane(route), arg[3], arg[4])
    -- The process thread hands the changes to the plug-in before the bounce.
    ARDOUR.LuaAPI.usleep(200000)
    bounce(route)
    Session:save_state("", false, false, false, false, false)
  elseif command == "presets" then
    local loads = tonumber(arg[4])
    if not loads then fail("presets takes a number of loads, not '" .. tostring(arg[4]) .. "'") end
    recall_presets(insert_evenlane(route), dir, arg[3], loads, { table.unpack(arg, 5) })
  elseif command == "pairs" then
    local rounds = tonumber(arg[5])
    if not rounds or rounds < 1 then fail("pairs takes a number of rounds, not '" .. tostring(arg[5]) .. "'") end
    recall_pairs(insert_evenlane(route), arg[3], arg[4], rounds, { table.unpack(arg, 6) })
  elseif command == "rebounce" then
    bounce(route)
    Session:save_state("reloaded", false, false, false, false, false)
  elseif command == "editor" then
    local processor = route:nth_plugin(0)
    if processor:isnil() then processor = insert_evenlane(route) end
    Session:save_state("", false, false, false, false, false)
    print("ids: " .. route:to_stateful():id():to_s() .. " " .. processor:to_stateful():id():to_s())
  else
    fail("unknown command '" .. tostring(command) .. "'")
  end
end
close_session()
print("done")
os.exit(0)
