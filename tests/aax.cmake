# The AAX library stand-in, the framework's component description and the plug-in's AAX description;
# the AAX module registered and rendered as an AAX host does.
evenlane_add_test(aax_library_test SOURCES aax_library_test.cpp LIBS evenlane_aax evenlane_aax_host
                  MODULES host_not_a_plugin)
evenlane_add_test(aax_setupinfo_test SOURCES aax_setupinfo_test.cpp LIBS evenlane_iplug_aax evenlane_aax_host)
evenlane_add_test(aax_describe_test SOURCES aax_describe_test.cpp LIBS evenlane_aax_describe evenlane_aax_host)
evenlane_add_test(aax_module_test SOURCES aax_module_test.cpp LIBS evenlane_aax_host MODULES Evenlane_aax)
target_include_directories(aax_module_test PRIVATE ${PROJECT_SOURCE_DIR}/platform/igraphics
                                                   ${PROJECT_SOURCE_DIR}/platform/iplug/aax)
evenlane_add_test(aax_render_alloc_test SOURCES aax_render_alloc_test.cpp counting_allocator.cpp LIBS evenlane_aax_host
                  MODULES Evenlane_aax)
evenlane_add_test(aax_host_test SOURCES aax_host_test.cpp MODULES evenlane-host Evenlane_aax host_not_a_plugin)
