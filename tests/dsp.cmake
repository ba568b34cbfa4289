# Signal-processing building blocks.
evenlane_add_test(dsp_filter_test SOURCES dsp_filter_test.cpp LIBS evenlane_dsp)
evenlane_add_test(dsp_delay_test SOURCES dsp_delay_test.cpp LIBS evenlane_dsp)
evenlane_add_test(dsp_resampler_test SOURCES dsp_resampler_test.cpp LIBS evenlane_dsp)
evenlane_add_test(dsp_handover_test SOURCES dsp_handover_test.cpp LIBS evenlane_dsp CONCURRENCY)
