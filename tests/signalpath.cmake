# The signal path of the processor: against a literal model, and stage by stage (timing and
# identities, routing, detector, gains, the output stage and meters, no allocation, two threads).
set(signalpath_libs evenlane_plugin_vst3)
evenlane_add_test(signalpath_reference_test SOURCES signalpath_reference_test.cpp LIBS ${signalpath_libs})
evenlane_add_test(signalpath_identity_test SOURCES signalpath_identity_test.cpp LIBS ${signalpath_libs})
evenlane_add_test(signalpath_routing_test SOURCES signalpath_routing_test.cpp LIBS ${signalpath_libs})
evenlane_add_test(signalpath_detector_test SOURCES signalpath_detector_test.cpp LIBS ${signalpath_libs})
evenlane_add_test(signalpath_gain_test SOURCES signalpath_gain_test.cpp LIBS ${signalpath_libs})
evenlane_add_test(signalpath_output_test SOURCES signalpath_output_test.cpp LIBS ${signalpath_libs})
evenlane_add_test(signalpath_alloc_test SOURCES signalpath_alloc_test.cpp counting_allocator.cpp LIBS ${signalpath_libs})
evenlane_add_test(signalpath_concurrency_test SOURCES signalpath_concurrency_test.cpp LIBS ${signalpath_libs} CONCURRENCY)
# The lane operations of both forms against their definitions; the option says which form the build asked for.
evenlane_add_test(signalpath_lanes_test SOURCES signalpath_lanes_test.cpp LIBS evenlane_dsp)
target_compile_definitions(signalpath_lanes_test PRIVATE EVENLANE_SCALAR_SIMD_OPTION=$<BOOL:${EVENLANE_SCALAR_SIMD}>)
