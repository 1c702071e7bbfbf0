# The two commands: `make play` and `make test`. Both install what is missing, then configure
# and build with CMake. Playing needs only the `play` set of packages (scripts/install-deps.sh);
# testing, the sanitizers, the benchmarks, the fuzzers and formatting need the `dev` set too.
PRESET ?= default
BUILD := build
JOBS ?= $(shell nproc)
# More cache settings for every configure step, e.g. CMAKE_FLAGS=-DQB_WERROR=ON (CI).
CMAKE_FLAGS ?=

FUZZ_TIME ?= 30

# A build for playing leaves out the tests, whose libraries are in the dev set; once a build
# directory is configured it keeps its choice, and `make test` turns the tests on.
PLAY_CONFIG := $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DQB_BUILD_TESTS=OFF)

.PHONY: play test package build web web-page web-if-installed deps deps-play deps-dev sanitize fuzz \
        fuzz-smoke format format-check bench bench-web clean

# ARGS: options for the program, as in make play ARGS=--fullscreen. The program finds the data
# the build wrote from here, and F12's pictures land here.
play: deps-play
	cmake --preset $(PRESET) $(PLAY_CONFIG)
	cmake --build --preset $(PRESET) -j $(JOBS)
	$(BUILD)/src/host/quentaribol $(ARGS)

test: build web-if-installed
	ctest --preset $(PRESET) -j $(JOBS)

# The Debian package, build/quentaribol_VERSION_ARCH.deb (CPack; dpkg-shlibdeps comes with
# build-essential's dpkg-dev).
package: deps-play
	cmake --preset $(PRESET) $(PLAY_CONFIG)
	cmake --build --preset $(PRESET) -j $(JOBS)
	cd $(BUILD) && cpack

build: deps-dev
	cmake --preset $(PRESET) -DQB_BUILD_TESTS=ON $(CMAKE_FLAGS)
	cmake --build --preset $(PRESET) -j $(JOBS)

# The demo in one web page, build-web/quentaribol.html, with Debian's Emscripten. It uses the
# native build's font tool and data files.
web: build
	@$(MAKE) --no-print-directory web-page

# The page alone, from the native build as it stands.
web-page:
	cmake --preset web $(CMAKE_FLAGS)
	cmake --build --preset web -j $(JOBS)

# The tests play the page in chromium: built when Emscripten is there, skipped when it is not.
# Emscripten is looked for once the packages are installed, and the native build that the page
# needs is the one `build` has just made: it is not configured a second time.
web-if-installed: build
	@if command -v emcc >/dev/null; then $(MAKE) --no-print-directory web-page; \
	else echo "Emscripten (emcc) is not installed: no web page, its tests are skipped"; fi

deps: deps-dev

deps-play:
	@scripts/install-deps.sh play

deps-dev:
	@scripts/install-deps.sh dev

sanitize: deps-dev
	cmake --preset sanitize $(CMAKE_FLAGS)
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# libFuzzer targets (clang) and a short run of each: FUZZ_TIME seconds a target.
fuzz: deps-dev
	cmake --preset fuzz $(CMAKE_FLAGS)
	cmake --build --preset fuzz -j $(JOBS)

fuzz-smoke: fuzz
	fuzz/smoke.sh build-fuzz $(FUZZ_TIME)

# The benchmarks and the timed headless runs, each goal printed with its measured ratio.
bench: deps-dev
	cmake --preset bench $(CMAKE_FLAGS)
	cmake --build --preset bench -j $(JOBS)
	python3 bench/run_bench.py build-bench

# The web page's size, its hash speed in chromium and its pacing.
bench-web: web
	/usr/bin/python3 bench/web_bench.py build-web/quentaribol.html

format: deps-dev
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Fails, naming each line, where a tracked C++ file is not as `make format` leaves it.
format-check: deps-dev
	clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-sanitize build-clang build-bench build-fuzz build-web
