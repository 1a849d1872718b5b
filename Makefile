# A thin front over CMake: every target configures its build folder when it needs to.
BUILD_TYPE ?= Release
BUILD      ?= build
CMAKE      ?= cmake
CTEST      ?= ctest
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test clean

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
