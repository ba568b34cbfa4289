# The AAX library stand-in, the framework's component description and the plug-in's AAX description.
if(TARGET evenlane_aax_describe)
  evenlane_add_test(aax_library_test SOURCES aax_library_test.cpp LIBS evenlane_aax evenlane_aax_host)
  evenlane_add_test(aax_setupinfo_test SOURCES aax_setupinfo_test.cpp LIBS evenlane_iplug_aax evenlane_aax_host)
  evenlane_add_test(aax_describe_test SOURCES aax_describe_test.cpp LIBS evenlane_aax_describe evenlane_aax_host)
endif()
