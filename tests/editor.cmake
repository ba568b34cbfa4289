# Evenlane's editor, opened headless in the test program with its real art, in both builds.
foreach(t editor_layout_test editor_knobs_test editor_radio_test editor_states_test)
  evenlane_add_test(${t} SOURCES ${t}.cpp LIBS evenlane_plugin_vst3 RESOURCES)
endforeach()
evenlane_add_test(editor_meters_test SOURCES editor_meters_test.cpp counting_allocator.cpp LIBS evenlane_plugin_vst3
                  RESOURCES)
evenlane_add_test(editor_threads_test SOURCES editor_threads_test.cpp LIBS evenlane_plugin_vst3 RESOURCES CONCURRENCY)
evenlane_add_test(vst3_view_test SOURCES vst3_view_test.cpp LIBS evenlane_plugin_vst3 RESOURCES DISPLAY)

# The AAX build finds its art inside its module: the test program carries it the same way.
foreach(t editor_layout_test editor_knobs_test)
  evenlane_add_test(${t}_aax SOURCES ${t}.cpp $<TARGET_OBJECTS:evenlane_win32_loader> LIBS evenlane_plugin_aax
                    RESOURCES)
  win32_embed_resources(${t}_aax ${EVENLANE_RESOURCE_FILES})
endforeach()
