# The two commands: `make play` and `make test`. Both install what is missing, then configure
# and build with CMake.
PRESET ?= default
BUILD := build
JOBS ?= $(shell nproc)

.PHONY: play test build deps sanitize format bench clean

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

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-sanitize build-clang build-bench
