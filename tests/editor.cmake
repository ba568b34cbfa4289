# Evenlane's editor, opened headless in the test program with its real art, in both builds.
set(editor_tests editor_layout_test editor_knobs_test editor_radio_test editor_states_test editor_meters_test)
foreach(t ${editor_tests})
  set(extra "")
  if(t STREQUAL editor_meters_test)
    set(extra counting_allocator.cpp)
  endif()
  evenlane_add_test(${t} SOURCES ${t}.cpp ${extra} LIBS evenlane_plugin_vst3)
  target_compile_definitions(${t} PRIVATE EVENLANE_RESOURCE_DIR="${EVENLANE_RESOURCE_DIR}")
  add_dependencies(${t} evenlane_resources)
endforeach()

# The AAX build finds its art inside its module: the test program carries it the same way.
foreach(t editor_layout_test editor_knobs_test)
  evenlane_add_test(${t}_aax SOURCES ${t}.cpp $<TARGET_OBJECTS:evenlane_win32_loader> LIBS evenlane_plugin_aax)
  target_compile_definitions(${t}_aax PRIVATE EVENLANE_RESOURCE_DIR="${EVENLANE_RESOURCE_DIR}")
  win32_embed_resources(${t}_aax ${EVENLANE_RESOURCE_FILES})
  add_dependencies(${t}_aax evenlane_resources)
endforeach()

evenlane_add_test(editor_threads_test SOURCES editor_threads_test.cpp LIBS evenlane_plugin_vst3 CONCURRENCY)
target_compile_definitions(editor_threads_test PRIVATE EVENLANE_RESOURCE_DIR="${EVENLANE_RESOURCE_DIR}")
add_dependencies(editor_threads_test evenlane_resources)

evenlane_add_test(vst3_view_test SOURCES vst3_view_test.cpp LIBS evenlane_plugin_vst3 DISPLAY)
target_compile_definitions(vst3_view_test PRIVATE EVENLANE_RESOURCE_DIR="${EVENLANE_RESOURCE_DIR}")
add_dependencies(vst3_view_test evenlane_resources)
