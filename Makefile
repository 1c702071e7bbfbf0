# The two commands: `make play` and `make test`. Both install what is missing, then configure
# and build with CMake.
PRESET ?= default
BUILD := build
JOBS ?= $(shell nproc)

FUZZ_TIME ?= 30

.PHONY: play test build deps sanitize fuzz fuzz-smoke format bench clean

play: build
	cd $(BUILD)/data && ../src/host/quentaribol

test: build
	ctest --preset $(PRESET) -j $(JOBS)

build: deps
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) -j $(JOBS)

deps:
	@scripts/install-deps.sh

sanitize: deps
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# libFuzzer targets (clang) and a short run of each: FUZZ_TIME seconds a target.
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

fuzz-smoke: fuzz
	fuzz/smoke.sh build-fuzz $(FUZZ_TIME)

# The benchmarks and the timed headless runs, each goal printed with its measured ratio.
bench: deps
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	python3 bench/run_bench.py build-bench

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-sanitize build-clang build-bench build-fuzz
