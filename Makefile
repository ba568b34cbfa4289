# make test : install what is missing, build, run every test (plain, ASan+UBSan, TSan; the signal path and DSP with scalar lanes)
# make demo : install what is missing, build, render a demo through factory presets, draw the editor
# make bench: the signal-path benchmark, the speed and memory of renders through the host, the editor's redraw
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# The editor's window tests need an X display: the tests run under a virtual one.
XVFB := xvfb-run -a -s "-screen 0 1280x1024x24"

.PHONY: deps test test-plain test-asan test-tsan test-scalar bench clean

deps:
	@tools/deps.sh

# Each build runs after the set-up, also when asked for alone or with make -j.
test-plain test-asan test-tsan test-scalar bench: | deps

test: test-plain test-asan test-tsan test-scalar

test-plain:
	cmake -S . -B build/plain -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build build/plain -j $(JOBS)
	$(XVFB) ctest --test-dir build/plain --output-on-failure -j $(JOBS)

test-asan:
	cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DEVENLANE_SANITIZE=address $(CMAKE_FLAGS)
	cmake --build build/asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  $(XVFB) ctest --test-dir build/asan --output-on-failure -j $(JOBS)

test-tsan:
	cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEVENLANE_SANITIZE=thread $(CMAKE_FLAGS)
	cmake --build build/tsan -j $(JOBS) --target concurrency_tests
	TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build/tsan --output-on-failure -j $(JOBS) -L concurrency

# The signal-path and DSP tests again with the portable scalar form of the lane operations:
# the same expected outputs, bit for bit, as with SSE.
test-scalar:
	cmake -S . -B build/scalar -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEVENLANE_SCALAR_SIMD=ON $(CMAKE_FLAGS)
	cmake --build build/scalar -j $(JOBS) --target signalpath_tests dsp_tests
	ctest --test-dir build/scalar --output-on-failure -j $(JOBS) -L '^(signalpath|dsp)(-concurrency)?$$'

bench:
	@tools/deps.sh jq time
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DEVENLANE_BENCH=ON $(CMAKE_FLAGS)
	cmake --build build/bench -j $(JOBS) --target evenlane_bench evenlane_editor_bench evenlane_stepped_noise evenlane-host
	bench/render_figures.sh build/bench
	build/bench/bench/evenlane_editor_bench

clean:
	rm -rf build

.PHONY: demo
demo:
	@tools/deps.sh espeak-ng sox
	@host/demo.sh
