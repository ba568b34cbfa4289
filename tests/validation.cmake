# A host's validation of the built module, loaded with dlopen: opening, programs, parameters,
# state, processing noise and automation, threads, and no allocation in the process call.
foreach(topic open programs parameters state processing)
  evenlane_add_test(validation_${topic}_test SOURCES validation_${topic}_test.cpp LIBS evenlane_host_core
                    MODULES Evenlane_vst3)
endforeach()
evenlane_add_test(validation_alloc_test SOURCES validation_alloc_test.cpp counting_allocator.cpp LIBS evenlane_host_core
                  MODULES Evenlane_vst3)
evenlane_add_test(validation_concurrency_test SOURCES validation_concurrency_test.cpp LIBS evenlane_host_core
                  MODULES Evenlane_vst3 CONCURRENCY)
