# The VST3 stand-in and, through the built module, the plug-in's VST3 side.
evenlane_add_test(vst3_sdk_test SOURCES vst3_sdk_test.cpp LIBS evenlane_vst3_sdk)
evenlane_add_test(vst3_moduleentry_test SOURCES vst3_moduleentry_test.cpp LIBS evenlane_vst3_moduleentry evenlane_vst3_sdk)
