# SPDX-License-Identifier: MIT
# A thin front over CMake: every target configures its build folder when it needs to.
BUILD_TYPE   ?= Release
BUILD        ?= build
PREFIX       ?= /usr/local
BENCH_FLAGS  ?= --benchmark_repetitions=5
FUZZ_SECONDS ?= 60
CMAKE        ?= cmake
CTEST        ?= ctest
JOBS         ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test bench sanitize fuzz lint install uninstall package test-package \
	windows test-windows aarch64 test-aarch64 clean

all: build

# PREFIX is where make install will put things; under /usr the library goes to the
# multiarch folder, which is chosen here.
$(BUILD)/CMakeCache.txt:
	$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DCMAKE_INSTALL_PREFIX=$(PREFIX) \
		$(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	$(CMAKE) --build $(BUILD) -j $(JOBS)

run: $(BUILD)/CMakeCache.txt
	$(CMAKE) --build $(BUILD) -j $(JOBS) --target clockdrift
	@$(BUILD)/clock/clockdrift

test: build
	$(CTEST) --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS)

# Every test, the pseudo-terminal ones included, under ASan and UBSan; any report fails.
sanitize:
	$(CMAKE) -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCLOCKDRIFT_SANITIZE=ON
	$(CMAKE) --build build-sanitize -j $(JOBS)
	ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		$(CTEST) --test-dir build-sanitize --output-on-failure -j $(JOBS)

# Each libFuzzer target that could be built here (fuzz/CMakeLists.txt lists them, and says
# which it skips and why) for FUZZ_SECONDS from its committed seeds; a failing input is left
# in fuzz/findings/<target>/.
fuzz:
	$(CMAKE) -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DBUILD_TESTING=OFF -DCLOCKDRIFT_FUZZ=ON
	$(CMAKE) --build build-fuzz -j $(JOBS)
	@targets=$$(cat build-fuzz/fuzz/targets.txt) || exit 1; \
	echo "fuzz targets built:" $$targets; \
	for t in $$targets; do \
		mkdir -p fuzz/findings/$$t build-fuzz/corpus/$$t || exit 1; \
		echo "fuzzing $$t for $(FUZZ_SECONDS) s"; \
		build-fuzz/fuzz/$${t}_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
			-artifact_prefix=fuzz/findings/$$t/ build-fuzz/corpus/$$t fuzz/corpus/$$t \
			|| { echo "fuzz: $$t failed; the input is in fuzz/findings/$$t/"; exit 1; }; \
	done

# Warnings as errors with both compilers, then clang-tidy and cppcheck, and a licence line at
# the top of every source, script and CMake file.
LICENSED = '*.cpp' '*.h' '*.sh' '*.cmake' '*.cmake.in' '*.pc.in' '*.1.in' '*CMakeLists.txt' \
	Makefile .ci/run
LINT_SOURCES = $(wildcard clock/*.cpp extended/*.cpp digits/*.cpp tests/*.cpp tests/support/*.cpp \
	bench/*.cpp fuzz/*.cpp)
lint:
	$(CMAKE) -S . -B build-gcc -DCMAKE_CXX_COMPILER=g++ -DCLOCKDRIFT_WERROR=ON \
		-DCLOCKDRIFT_BENCH=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
	$(CMAKE) --build build-gcc -j $(JOBS)
	$(CMAKE) -S . -B build-clang -DCMAKE_CXX_COMPILER=clang++ -DCLOCKDRIFT_WERROR=ON \
		-DCLOCKDRIFT_BENCH=ON -DCLOCKDRIFT_FUZZ=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
	$(CMAKE) --build build-clang -j $(JOBS)
	run-clang-tidy -quiet -p build-clang -j $(JOBS) $(LINT_SOURCES)
	cppcheck --std=c++20 --language=c++ --enable=warning,performance,portability \
		--inline-suppr --error-exitcode=1 --quiet -I . clock extended digits
	@missing=$$(git ls-files $(LICENSED) | while IFS= read -r f; do \
		head -3 "$$f" | grep -q 'SPDX-License-Identifier: MIT' || echo "$$f"; done); \
		test -z "$$missing" || { echo "no SPDX-License-Identifier line in:" $$missing; exit 1; }

# The program, its manual page and the library, from what make built: nothing is configured
# or built here, so sudo make install leaves no file of root's in the build. DESTDIR stages the
# whole tree elsewhere. The list of installed files is kept apart from CMake's own manifest,
# which every install (the tests' too) rewrites, one list for each PREFIX and DESTDIR.
INSTALLED ?= $(BUILD)/installed$(subst /,-,$(DESTDIR)$(PREFIX)).txt
install:
	@test -f $(BUILD)/cmake_install.cmake || { echo "nothing is built in $(BUILD): run make first" >&2; exit 1; }
	DESTDIR=$(DESTDIR) $(CMAKE) --install $(BUILD) --prefix $(PREFIX)
	sed 's|^|$(DESTDIR)|' $(BUILD)/install_manifest.txt > $(INSTALLED).new
	mv -f $(INSTALLED).new $(INSTALLED)
	rm -f $(BUILD)/install_manifest.txt

# Removes exactly the files the last make install with the same PREFIX and DESTDIR wrote, and
# the folders of the project's own.
uninstall:
	@test -s $(INSTALLED) || { echo "nothing installed from $(BUILD)" >&2; exit 1; }
	sh package/uninstall.sh $(INSTALLED)
	rm -f $(INSTALLED)

# Debian packages for /usr, built in their own folder with Debian's hardening flags:
# build-package/clockdrift_*.deb and build-package/libclockdrift-digits-dev_*.deb. The same
# commit gives the same bytes: timestamps come from the last commit, modes not from umask.
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null)
MAINTAINER        ?= clockdrift maintainers <maintainers@clockdrift.invalid>
package: export DEB_BUILD_MAINT_OPTIONS = hardening=+all
package:
	@command -v dpkg-buildflags > /dev/null && command -v dpkg-shlibdeps > /dev/null || \
		{ echo "make package needs dpkg-dev (dpkg-buildflags, dpkg-shlibdeps)" >&2; exit 1; }
	CXXFLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
		LDFLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
		$(CMAKE) -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
		-DBUILD_TESTING=OFF $(CMAKE_FLAGS)
	$(CMAKE) --build build-package -j $(JOBS)
	SOURCE_DATE_EPOCH=$(SOURCE_DATE_EPOCH) MAINTAINER="$(MAINTAINER)" \
		sh package/build-deb.sh build-package build-package
	@ls build-package/*.deb

# Two packages from two clones in different folders, built apart in time and under different
# umasks, must be the same bytes; then lintian on both.
test-package:
	sh package/test-package.sh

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

# clockdrift for 64-bit ARM Linux, cross-built with Debian's aarch64 toolchain on MPFR (arm64
# libraries through multiarch), run here under qemu.
QEMU_AARCH64 ?= qemu-aarch64 -L /usr/aarch64-linux-gnu
build-aarch64/CMakeCache.txt:
	$(CMAKE) -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
		-DCMAKE_BUILD_TYPE=Release
aarch64: build-aarch64/CMakeCache.txt
	$(CMAKE) --build build-aarch64 -j $(JOBS) --target clockdrift
	@ls build-aarch64/clock/clockdrift

# The unit tests on arm64 under qemu, then its program against this machine's, byte for byte.
test-aarch64: build build-aarch64/CMakeCache.txt
	$(CMAKE) --build build-aarch64 -j $(JOBS)
	$(CTEST) --test-dir build-aarch64 --output-on-failure --no-tests=error -j $(JOBS)
	sh tests/compare_programs.sh $(BUILD)/clock/clockdrift build-aarch64/clock/clockdrift \
		$(QEMU_AARCH64)

clean:
	rm -rf build build-*

# Benchmarks want an optimised build of their own. The Add benchmarks also draw their
# medians in build-bench/speed*.svg.
bench:
	$(CMAKE) -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCLOCKDRIFT_BENCH=ON
	$(CMAKE) --build build-bench -j $(JOBS)
	build-bench/bench/digits_bench --plot=build-bench/speed.svg $(BENCH_FLAGS)
	build-bench/bench/digits_bench --word-steps --plot=build-bench/speed-word-steps.svg \
		$(BENCH_FLAGS)
	build-bench/bench/entry_bench $(BENCH_FLAGS)
