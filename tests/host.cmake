# The host's own parts, and the host driving the built module end to end.
add_library(host_not_a_plugin MODULE host_not_a_plugin.cpp)

evenlane_add_test(host_commandline_test SOURCES host_commandline_test.cpp LIBS evenlane_host_core)
evenlane_add_test(host_automation_test SOURCES host_automation_test.cpp LIBS evenlane_host_core)
evenlane_add_test(host_parameters_test SOURCES host_parameters_test.cpp LIBS evenlane_host_core)
evenlane_add_test(host_audiofile_test SOURCES host_audiofile_test.cpp LIBS evenlane_host_core)
evenlane_add_test(host_textutil_test SOURCES host_textutil_test.cpp LIBS evenlane_host_core)
evenlane_add_test(host_pendingfile_test SOURCES host_pendingfile_test.cpp LIBS evenlane_host_core)
evenlane_add_test(host_fileaccess_test SOURCES host_fileaccess_test.cpp LIBS evenlane_host_core)
evenlane_add_test(host_report_test SOURCES host_report_test.cpp LIBS evenlane_host_core)
evenlane_add_test(host_module_test SOURCES host_module_test.cpp LIBS evenlane_host_core)
target_compile_definitions(host_module_test PRIVATE NOT_A_PLUGIN_PATH="$<TARGET_FILE:host_not_a_plugin>")
add_dependencies(host_module_test host_not_a_plugin)

# End to end through the host program and the built module.
if(TARGET Evenlane_vst3)
  evenlane_add_test(host_render_test SOURCES host_render_test.cpp LIBS evenlane_host_core)
  target_compile_definitions(host_render_test PRIVATE EVENLANE_HOST="$<TARGET_FILE:evenlane-host>"
                                                      NOT_A_PLUGIN_PATH="$<TARGET_FILE:host_not_a_plugin>")
  add_dependencies(host_render_test evenlane-host Evenlane_vst3 host_not_a_plugin)
endif()

# The editor command, headless and in a window on the X display.
evenlane_add_test(host_editor_test SOURCES host_editor_test.cpp LIBS evenlane_host_core evenlane_igraphics DISPLAY)
target_compile_definitions(host_editor_test PRIVATE EVENLANE_HOST="$<TARGET_FILE:evenlane-host>")
add_dependencies(host_editor_test evenlane-host Evenlane_vst3 Evenlane_aax)
