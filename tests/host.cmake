# The host's own parts, and the host driving the built modules end to end.
foreach(t host_commandline_test host_automation_test host_parameters_test host_audiofile_test host_textutil_test
          host_pendingfile_test host_fileaccess_test host_report_test)
  evenlane_add_test(${t} SOURCES ${t}.cpp LIBS evenlane_host_core)
endforeach()
# The real-time loop and its stop run on two threads, in the ThreadSanitizer build too; so do a
# stop and a file discarded meanwhile.
evenlane_add_test(host_realtimeloop_test SOURCES host_realtimeloop_test.cpp LIBS evenlane_host_core CONCURRENCY)
evenlane_add_test(host_stopcleanup_test SOURCES host_stopcleanup_test.cpp LIBS evenlane_host_core CONCURRENCY)
evenlane_add_test(host_module_test SOURCES host_module_test.cpp LIBS evenlane_host_core MODULES Evenlane_vst3 host_not_a_plugin)
evenlane_add_test(host_render_test SOURCES host_render_test.cpp LIBS evenlane_host_core
                  MODULES evenlane-host Evenlane_vst3 host_not_a_plugin host_threaded_module)
# The editor command, headless and in a window on the X display.
evenlane_add_test(host_editor_test SOURCES host_editor_test.cpp LIBS evenlane_host_core evenlane_igraphics
                  MODULES evenlane-host Evenlane_vst3 Evenlane_aax DISPLAY)
