# Kelvaro: `make run` starts the program on the demo catalogue, `make test` runs every test.
BUILD      ?= build
BUILD_ASAN ?= build-asan
BUILD_FUZZ ?= build-fuzz
# Seconds each fuzz target runs in `make fuzz`; longer runs: make fuzz FUZZ_SECONDS=3600
FUZZ_SECONDS ?= 25
DEMO_DIR   ?= $(BUILD)/demo-catalogue
CMAKE_FLAGS ?=

CMAKE_CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

.PHONY: all deps deps-run configure configure-run build run test crash sanitize bench bench-disc screenshots package clean

all: build

# What building and running need (tools/debian-packages-run.txt) ...
deps-run:
	@tools/install-deps.sh run

# ... and what the tests, fuzzing, benchmarks and packaging add (tools/debian-packages.txt).
deps:
	@tools/install-deps.sh run test

# A tree configured by `make run` has no tests; `make build` and `make test` turn them on.
configure: deps
	@grep -qs '^KELVARO_TESTS:BOOL=ON$$' $(BUILD)/CMakeCache.txt && [ -f $(BUILD)/build.ninja ] \
	  || $(CMAKE_CONFIGURE) -DKELVARO_TESTS=ON

configure-run: deps-run
	@[ -f $(BUILD)/build.ninja ] || $(CMAKE_CONFIGURE) -DKELVARO_TESTS=OFF

build: configure
	cmake --build $(BUILD)

# Only the program and what it runs (plug-ins, media), even in a tree with the tests.
run: configure-run
	cmake --build $(BUILD) --target kelvaro_runtime
	tools/run-demo.sh $(BUILD) $(DEMO_DIR)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j4

# The crash test at full size: every writing command killed at each of its changes on a
# catalogue of CRASH_DISKS disks (make test runs it on a dozen).
CRASH_DISKS ?= 5000
crash: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen KELVARO_CRASH_DISKS=$(CRASH_DISKS) QTEST_FUNCTION_TIMEOUT=3600000 \
	  ctest -R gui_tst_crashconsistency --output-on-failure --timeout 3600

sanitize: deps
	cmake -S . -B $(BUILD_ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELVARO_SANITIZE=ON
	cmake --build $(BUILD_ASAN)
	cd $(BUILD_ASAN) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j4

fuzz-build: deps
	cmake -S . -B $(BUILD_FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVARO_FUZZ=ON \
	  -DKELVARO_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(BUILD_FUZZ) --target fuzzers

# Every fuzz target for FUZZ_SECONDS, starting from the committed seeds.
fuzz: fuzz-build
	tools/run-fuzz.sh $(BUILD_FUZZ) $(FUZZ_SECONDS)

# Every fuzz target once over the committed seeds only (what CI runs).
fuzz-seeds: fuzz-build
	tools/run-fuzz.sh $(BUILD_FUZZ) 0

bench: build
	tools/run-bench.sh $(BUILD)

# The disc reader: a 100,000-file image (made once in the build folder) listed and written.
bench-disc: build
	$(BUILD)/bin/kelvaro_bench_discread $(BUILD)/bench-catalogues

screenshots: build
	tools/screenshot.sh $(BUILD)

# The Debian package from debian/ (dpkg-buildpackage, then lintian), in $(BUILD)/:
# sudo apt install ./$(BUILD)/kelvaro_*.deb
package: deps
	tools/make-package.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_FUZZ)
