# A thin front over CMake: every target configures its build folder when it needs to.
BUILD_TYPE ?= Release
BENCH_FLAGS ?= --benchmark_repetitions=5
BUILD      ?= build
CMAKE      ?= cmake
CTEST      ?= ctest
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test bench clean

all: build

$(BUILD)/CMakeCache.txt:
	$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	$(CMAKE) --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/clock/clockdrift

test: build
	$(CTEST) --test-dir $(BUILD) --output-on-failure -j $(JOBS)

clean:
	rm -rf build build-*

# Benchmarks want an optimised build of their own.
bench:
	$(CMAKE) -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCLOCKDRIFT_BENCH=ON
	$(CMAKE) --build build-bench -j $(JOBS)
	build-bench/bench/digits_bench $(BENCH_FLAGS)
