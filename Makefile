# A thin front over CMake: every target configures its build folder when it needs to.
BUILD_TYPE   ?= Release
BUILD        ?= build
PREFIX       ?= /usr/local
BENCH_FLAGS  ?= --benchmark_repetitions=5
FUZZ_SECONDS ?= 60
CMAKE        ?= cmake
CTEST        ?= ctest
JOBS         ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test bench sanitize fuzz lint install uninstall package windows \
	test-windows clean

all: build

$(BUILD)/CMakeCache.txt:
	$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	$(CMAKE) --build $(BUILD) -j $(JOBS)

run: $(BUILD)/CMakeCache.txt
	$(CMAKE) --build $(BUILD) -j $(JOBS) --target clockdrift
	@$(BUILD)/clock/clockdrift

test: build
	$(CTEST) --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Every test, the pseudo-terminal ones included, under ASan and UBSan; any report fails.
sanitize:
	$(CMAKE) -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCLOCKDRIFT_SANITIZE=ON
	$(CMAKE) --build build-sanitize -j $(JOBS)
	ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		$(CTEST) --test-dir build-sanitize --output-on-failure -j $(JOBS)

# Each libFuzzer target for FUZZ_SECONDS from its committed seeds; a crashing input is left in
# fuzz/findings/<target>/.
FUZZ_TARGETS = entry add toint
fuzz:
	$(CMAKE) -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DBUILD_TESTING=OFF -DCLOCKDRIFT_FUZZ=ON
	$(CMAKE) --build build-fuzz -j $(JOBS)
	@for t in $(FUZZ_TARGETS); do \
		mkdir -p fuzz/findings/$$t build-fuzz/corpus/$$t || exit 1; \
		echo "fuzzing $$t for $(FUZZ_SECONDS) s"; \
		build-fuzz/fuzz/$${t}_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
			-artifact_prefix=fuzz/findings/$$t/ build-fuzz/corpus/$$t fuzz/corpus/$$t \
			|| { echo "fuzz: $$t failed; the input is in fuzz/findings/$$t/"; exit 1; }; \
	done

# Warnings as errors with both compilers, then clang-tidy and cppcheck.
LINT_SOURCES = $(wildcard clock/*.cpp digits/*.cpp tests/*.cpp bench/*.cpp fuzz/*.cpp)
lint:
	$(CMAKE) -S . -B build-gcc -DCMAKE_CXX_COMPILER=g++ -DCLOCKDRIFT_WERROR=ON \
		-DCLOCKDRIFT_BENCH=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
	$(CMAKE) --build build-gcc -j $(JOBS)
	$(CMAKE) -S . -B build-clang -DCMAKE_CXX_COMPILER=clang++ -DCLOCKDRIFT_WERROR=ON \
		-DCLOCKDRIFT_BENCH=ON -DCLOCKDRIFT_FUZZ=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
	$(CMAKE) --build build-clang -j $(JOBS)
	run-clang-tidy -quiet -p build-clang -j $(JOBS) $(LINT_SOURCES)
	cppcheck --std=c++20 --language=c++ --enable=warning,performance,portability \
		--inline-suppr --error-exitcode=1 --quiet -I . clock digits

# The program, its manual page and the library; DESTDIR stages the whole tree elsewhere.
install:
	$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	$(CMAKE) --build $(BUILD) -j $(JOBS)
	DESTDIR=$(DESTDIR) $(CMAKE) --build $(BUILD) --target install

# Removes exactly the files the last install wrote (give the same DESTDIR, if any).
uninstall:
	@test -f $(BUILD)/install_manifest.txt || { echo "nothing installed from $(BUILD)"; exit 1; }
	sed 's|^|$(DESTDIR)|' $(BUILD)/install_manifest.txt | xargs -d '\n' rm -f --

# A Debian package for /usr, built in its own folder: build-package/clockdrift_*.deb.
package:
	$(CMAKE) -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
		-DBUILD_TESTING=OFF $(CMAKE_FLAGS)
	$(CMAKE) --build build-package -j $(JOBS)
	cd build-package && cpack
	@ls build-package/*.deb

# clockdrift.exe for 64-bit Windows, cross-built with MinGW-w64 and statically linked.
WINE ?= /usr/lib/wine/wine64
export WINEDEBUG ?= -all
build-windows/CMakeCache.txt:
	$(CMAKE) -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
		-DCMAKE_BUILD_TYPE=Release
windows: build-windows/CMakeCache.txt
	$(CMAKE) --build build-windows -j $(JOBS) --target clockdrift
	@ls build-windows/clock/clockdrift.exe

# The unit tests for Windows under Wine, then the Windows program against the Linux one.
test-windows: build build-windows/CMakeCache.txt
	@# Wine sets up its prefix on first use, which can outlast a test discovery's time limit.
	$(WINE) wineboot --init > /dev/null 2>&1
	$(CMAKE) --build build-windows -j $(JOBS)
	$(CTEST) --test-dir build-windows --output-on-failure -j $(JOBS)
	sh tests/compare_windows.sh $(BUILD)/clock/clockdrift build-windows/clock/clockdrift.exe $(WINE)

clean:
	rm -rf build build-*

# Benchmarks want an optimised build of their own.
bench:
	$(CMAKE) -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCLOCKDRIFT_BENCH=ON
	$(CMAKE) --build build-bench -j $(JOBS)
	build-bench/bench/digits_bench $(BENCH_FLAGS)
	build-bench/bench/entry_bench $(BENCH_FLAGS)
