# A host's validation of the built module, loaded with dlopen: opening, programs, parameters,
# state, processing noise and automation, threads, and no allocation in the process call.
if(TARGET Evenlane_vst3)
  function(evenlane_add_validation_test topic)
    evenlane_add_test(validation_${topic}_test SOURCES validation_${topic}_test.cpp ${ARGN} LIBS evenlane_host_core)
    target_compile_definitions(validation_${topic}_test PRIVATE EVENLANE_VST3_MODULE="$<TARGET_FILE:Evenlane_vst3>")
    add_dependencies(validation_${topic}_test Evenlane_vst3)
  endfunction()
  foreach(topic open programs parameters state processing)
    evenlane_add_validation_test(${topic})
  endforeach()
  evenlane_add_validation_test(alloc counting_allocator.cpp)
  evenlane_add_validation_test(concurrency CONCURRENCY)
endif()
