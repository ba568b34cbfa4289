# The VST3 stand-in and, through the built module loaded with dlopen as a host loads it, the
# plug-in's VST3 side.
evenlane_add_test(vst3_sdk_test SOURCES vst3_sdk_test.cpp LIBS evenlane_vst3_sdk)
evenlane_add_test(vst3_moduleentry_test SOURCES vst3_moduleentry_test.cpp LIBS evenlane_vst3_moduleentry evenlane_vst3_sdk)
foreach(t vst3_factory_test vst3_plugin_test)
  evenlane_add_test(${t} SOURCES ${t}.cpp LIBS evenlane_host_core MODULES Evenlane_vst3)
endforeach()
evenlane_add_test(vst3_threads_test SOURCES vst3_threads_test.cpp LIBS evenlane_host_core MODULES Evenlane_vst3 CONCURRENCY)
