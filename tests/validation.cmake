# A host's validation of the built module, loaded with dlopen: opening, programs, parameters,
# state, processing noise and automation, threads, and no allocation in the process call.
if(TARGET Evenlane_vst3)
  foreach(t open programs parameters state processing alloc)
    evenlane_add_test(validation_${t}_test SOURCES validation_${t}_test.cpp LIBS evenlane_host_core)
    target_compile_definitions(validation_${t}_test PRIVATE EVENLANE_VST3_MODULE="$<TARGET_FILE:Evenlane_vst3>")
    add_dependencies(validation_${t}_test Evenlane_vst3)
  endforeach()
  target_sources(validation_alloc_test PRIVATE counting_allocator.cpp)
endif()
