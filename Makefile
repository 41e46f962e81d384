# One-word commands: `make test` builds and runs every test, `make demo` runs the library's main job,
# `make install` installs the library and its programs, `make package` makes the Debian packages,
# `make docs` builds the HTML reference.
BUILD      ?= build/release
ASAN_BUILD ?= build/asan
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX     ?= /usr/local
DESTDIR    ?=
FUZZ_BUILD ?= build/fuzz
FUZZ_SECONDS ?= 60
FIRST_DEMO_BUILD = 10 minutes
# Run from here, a build of CMake's makefiles is a sub-make that frames every step in "Entering
# directory" and "Leaving directory" lines; without MAKEFLAGS and MAKELEVEL it prints as from a
# shell. Each build is given its own -j.
CMAKE_BUILD = MAKEFLAGS= MAKELEVEL= cmake --build

.PHONY: deps build test release-test asan asan-test demo bench install package fuzz docs clean

deps:
	@scripts/setup-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	$(CMAKE_BUILD) $(BUILD) -j $(JOBS)

# Every test: the whole suite under the sanitizers (asan-test), then what only the release build
# shows or runs (release-test), which builds only what those checks need.
test: asan-test release-test

# The release library as it is shipped: its exported names, programs loading it, the installed
# library and the packages; the digests, whose half-gigabyte case runs only optimised; and the
# detail-tape end mutation table, whose few hundred thousand parses run optimised too.
release-test: deps $(BUILD)/CMakeCache.txt
	$(CMAKE_BUILD) $(BUILD) -j $(JOBS) --target test_exports test_crypto test_mfd_mutation demo_programs \
	  norvane_installed
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -L '^(exports|packaging|crypto|mfd_mutation)$$'

$(ASAN_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DNORVANE_SANITIZE=ON $(CMAKE_FLAGS)

asan: deps $(ASAN_BUILD)/CMakeCache.txt
	$(CMAKE_BUILD) $(ASAN_BUILD) -j $(JOBS)

asan-test: asan
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS) -LE '^mfd_mutation$$'

# Only what the demo runs is built: the library, the printer simulator, the examples and tools.
demo: deps $(BUILD)/CMakeCache.txt
	@echo "== Building what the demo runs: a first build takes about $(FIRST_DEMO_BUILD) on two cores, seconds once the compiler cache holds it."
	$(CMAKE_BUILD) $(BUILD) -j $(JOBS) --target demo_programs
	scripts/demo.sh $(BUILD)

bench: deps $(BUILD)/CMakeCache.txt
	$(CMAKE_BUILD) $(BUILD) -j $(JOBS) --target benches
	@for b in $(BUILD)/bench/*; do [ -x "$$b" ] && "$$b"; done

# Only what is installed is built; DESTDIR stages the files for a package of one's own. The
# library and programs are stripped: `make install-debug` adds the library's debug information.
install: deps $(BUILD)/CMakeCache.txt
	$(CMAKE_BUILD) $(BUILD) -j $(JOBS) --target norvane_installed
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

.PHONY: install-debug
install-debug: deps $(BUILD)/CMakeCache.txt
	$(CMAKE_BUILD) $(BUILD) -j $(JOBS) --target norvane
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --component debug

# libnorvane4, libnorvane-dev and norvane-tools, in $(BUILD)/packages.
package: deps $(BUILD)/CMakeCache.txt
	$(CMAKE_BUILD) $(BUILD) -j $(JOBS) --target norvane_installed
	cd $(BUILD) && cpack --config CPackConfig.cmake -B packages

# Builds the fuzz targets with clang (installed when missing) and runs each for FUZZ_SECONDS.
fuzz: deps
	@scripts/setup-deps.sh --fuzz
	BUILD=$(FUZZ_BUILD) FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_TARGET=$(FUZZ_TARGET) JOBS=$(JOBS) CMAKE_FLAGS="$(CMAKE_FLAGS)" \
	  scripts/fuzz.sh

# The HTML reference of the public header in $(BUILD)/docs/html, with doxygen (installed when
# missing); any warning, such as an exported function without its text, fails it.
docs: deps $(BUILD)/CMakeCache.txt
	@scripts/setup-deps.sh --docs
	$(CMAKE_BUILD) $(BUILD) -j $(JOBS) --target docs

# The library and the threaded-calls test under ThreadSanitizer (not part of CI).
TSAN_BUILD ?= build/tsan
.PHONY: tsan-test
tsan-test: deps
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORVANE_TSAN=ON \
	  -DNORVANE_HARDEN=OFF $(CMAKE_FLAGS)
	$(CMAKE_BUILD) $(TSAN_BUILD) -j $(JOBS) --target norvane test_exports
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  $(TSAN_BUILD)/tests/test_exports --gtest_filter='ThreadedCallsTest.*'

clean:
	rm -rf build
