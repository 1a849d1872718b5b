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
SETUP        ?= yes

.PHONY: all configure build run test bench sanitize fuzz lint install uninstall installable \
	package test-package test-bare test-autopkgtest test-pselect windows test-windows cross \
	cross-check cross-configure test-cross clean

all: build

# Stops a target that needs a command this machine lacks, naming the Debian package with it.
need = @command -v $(1) > /dev/null || { echo "make $@ needs $(1) (Debian: $(2))" >&2; exit 1; }

# A build remembers the PREFIX and BUILD_TYPE it was configured with, in CMake's cache. One
# asked for (on the command line or in the environment) that differs from it configures the
# build again. PREFIX is where make install puts things; under /usr the library goes to the
# multiarch folder, which is chosen then.
asked    = $(filter command environment,$(firstword $(origin $(1))))
differs  = $(and $(call asked,$(1)),$(shell grep -Fqx '$(2)=$($(1))' $(BUILD)/CMakeCache.txt \
	2> /dev/null || echo yes))
SETTINGS = $(if $(call asked,PREFIX),-DCMAKE_INSTALL_PREFIX=$(PREFIX)) \
	$(if $(call asked,BUILD_TYPE),-DCMAKE_BUILD_TYPE=$(BUILD_TYPE))
CHANGED  = $(call differs,PREFIX,CMAKE_INSTALL_PREFIX:PATH)$(call \
	differs,BUILD_TYPE,CMAKE_BUILD_TYPE:STRING)
# Before configuring, the Debian packages the program needs, and for make test those of the
# tests too, are installed when missing (as root; as anyone else, named): cmake/setup.sh.
# SETUP=no turns that off.
setup_label  = make $(if $(filter test,$(MAKECMDGOALS)),test,$(firstword $(MAKECMDGOALS)))
setup_groups = run $(if $(filter test,$(MAKECMDGOALS)),test)
configure:
	@SETUP=$(SETUP) sh cmake/setup.sh "$(strip $(setup_label))" $(BUILD) $(setup_groups)
ifeq ($(wildcard $(BUILD)/CMakeCache.txt),)
	$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DCMAKE_INSTALL_PREFIX=$(PREFIX) \
		$(CMAKE_FLAGS)
else ifneq ($(CHANGED),)
	@echo "$(BUILD): configuring it again for" $(SETTINGS)
	$(CMAKE) -S . -B $(BUILD) $(SETTINGS) $(CMAKE_FLAGS)
endif

build: configure
	$(CMAKE) --build $(BUILD) -j $(JOBS)

# The program's build is quiet, so that what shows is the dialogue; it says what went wrong if
# it fails.
run:
	@SETUP=$(SETUP) sh cmake/setup.sh "make run" $(BUILD) run
	@log=$$(mktemp) && { $(MAKE) -s --no-print-directory configure SETUP=no && \
		$(CMAKE) --build $(BUILD) -j $(JOBS) --target clockdrift; } > "$$log" 2>&1 || \
		{ cat "$$log" >&2; rm -f "$$log"; exit 1; }; rm -f "$$log"
	@$(BUILD)/clock/clockdrift

test: build
	$(CTEST) --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS)

# The key wait as it is built where the C library has no ppoll (it waits with pselect), with
# the terminal tests run on that program.
test-pselect:
	$(CMAKE) -S . -B build-pselect -DCMAKE_BUILD_TYPE=Release -DCLOCKDRIFT_HAVE_PPOLL=OFF \
		$(CMAKE_FLAGS)
	$(CMAKE) --build build-pselect -j $(JOBS) --target clockdrift terminal_tests
	CLOCKDRIFT_PROGRAM=$(CURDIR)/build-pselect/clock/clockdrift \
		build-pselect/tests/terminal_tests --gtest_brief=1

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
	$(call need,clang++,clang and libfuzzer-14-dev)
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
LICENSED = '*.cpp' '*.c' '*.h' '*.sh' '*.cmake' '*.cmake.in' '*.pc.in' '*.1.in' '*CMakeLists.txt' \
	Makefile .ci/run .ci/side-by-side
# The sources of other platforms (Windows, aarch64, processors without vectors, a C library
# without ppoll) are not built here, so clang-tidy cannot see them as their compiler does.
LINT_SOURCES = $(filter-out %_windows.cpp %_neon.cpp %neon_steps.cpp %_words.cpp %_aarch64.cpp \
	%_other.cpp %_pselect.cpp, \
	$(wildcard clock/*.cpp entry/*.cpp keywait/*.cpp extended/*.cpp digits/*.cpp tests/*.cpp \
	tests/support/*.cpp bench/*.cpp fuzz/*.cpp))
lint:
	$(call need,g++,g++)
	$(call need,clang++,clang and libfuzzer-14-dev)
	$(call need,run-clang-tidy,clang-tidy)
	$(call need,cppcheck,cppcheck)
	$(CMAKE) -S . -B build-gcc -DCMAKE_CXX_COMPILER=g++ -DCLOCKDRIFT_WERROR=ON \
		-DCLOCKDRIFT_BENCH=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
	$(CMAKE) --build build-gcc -j $(JOBS)
	$(CMAKE) -S . -B build-clang -DCMAKE_CXX_COMPILER=clang++ -DCLOCKDRIFT_WERROR=ON \
		-DCLOCKDRIFT_BENCH=ON -DCLOCKDRIFT_FUZZ=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
	$(CMAKE) --build build-clang -j $(JOBS)
	run-clang-tidy -quiet -p build-clang -j $(JOBS) $(LINT_SOURCES)
	cppcheck --std=c++20 --language=c++ --enable=warning,performance,portability \
		--inline-suppr --error-exitcode=1 --quiet -I . clock entry keywait extended digits
	@missing=$$(git ls-files $(LICENSED) | while IFS= read -r f; do \
		head -3 "$$f" | grep -q 'SPDX-License-Identifier: MIT' || echo "$$f"; done); \
		test -z "$$missing" || { echo "no SPDX-License-Identifier line in:" $$missing; exit 1; }

# The program, its manual page and the library, from what make built, to the prefix the build
# was configured with: nothing is configured or built here, and the record cmake --install
# writes into the build is removed, so that sudo make install leaves no file there. Another
# PREFIX is refused, since the library's folder was chosen for the build's. DESTDIR stages the
# whole tree elsewhere.
install: installable
	DESTDIR=$(DESTDIR) $(CMAKE) --install $(BUILD); status=$$?; \
		rm -f $(BUILD)/install_manifest.txt; exit $$status

# Removes every file the build installs from below its prefix (and DESTDIR), then the
# project's own folders there once empty.
uninstall: installable
	CMAKE=$(CMAKE) sh cmake/uninstall.sh $(BUILD) $(DESTDIR)

installable:
	@test -f $(BUILD)/cmake_install.cmake || \
		{ echo "nothing is built in $(BUILD): run make first" >&2; exit 1; }
	@test -z "$(call differs,PREFIX,CMAKE_INSTALL_PREFIX:PATH)" || { echo "$(BUILD) is not" \
		"configured for PREFIX=$(PREFIX): run make PREFIX=$(PREFIX) first (not as root)," \
		"then make $(MAKECMDGOALS) again" >&2; exit 1; }

# The Debian packages, built as Debian builds them (dpkg-buildpackage with debhelper) from the
# tree as it stands, uncommitted changes included: build-package/ receives the upstream
# tarball, the source package, both binary packages, the debug symbols, the .buildinfo and
# the .changes.
package:
	@for tool in dpkg-parsechangelog dpkg-buildpackage dh; do command -v $$tool > /dev/null || \
		{ echo "make package needs dpkg-dev and debhelper ($$tool is missing)" >&2; exit 1; }; done
	bash package/export-source.sh build-package
	JOBS=$(JOBS) sh package/build-source.sh build-package
	@ls build-package/*.changes build-package/*.deb

# Packages from two builds of the tree, in different folders on different file systems, apart
# in time and under different umasks, as a user who is not root and with no terminal: the same
# bytes. Then lintian on the .changes, and the fields, modes and contents. The first build's
# packages are left in build-package/, as make package leaves them.
test-package:
	bash package/test-package.sh build-package

# The README's quick start and the package build on a bare Debian system (Debian 12 is
# bookworm, 13 trixie): as root, mmdebstrap makes a minimal system from the mirror this
# machine's apt uses, in build-bare-<release>, removed again at the end. Without RELEASE, each
# of BARE_RELEASES.
BARE_RELEASES ?= bookworm trixie
test-bare:
	@for release in $(or $(RELEASE),$(BARE_RELEASES)); do \
		bash package/test-bare.sh $$release build-bare-$$release || exit 1; \
	done

# The packages' own tests (debian/tests) on this machine: autopkgtest installs the packages
# built by make package here, as root, and removes them again afterwards.
test-autopkgtest:
	bash package/test-autopkgtest.sh build-package

# clockdrift.exe for 64-bit Windows, cross-built with MinGW-w64 and statically linked.
WINE ?= /usr/lib/wine/wine64
WINESERVER ?= /usr/lib/wine/wineserver
export WINEDEBUG ?= -all
build-windows/CMakeCache.txt:
	$(CMAKE) -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
		-DCMAKE_BUILD_TYPE=Release
windows: build-windows/CMakeCache.txt
	$(CMAKE) --build build-windows -j $(JOBS) --target clockdrift
	@ls build-windows/clock/clockdrift.exe

# The unit tests for Windows under Wine, the Windows program against the Linux one, then the
# Windows program's key wait at a console (Wine's, on a pseudo-terminal). Wine
# runs in a prefix of the build's own, so that another suite on this machine (or the user's
# own Wine) never shares its server, and one server serves every run: a Wine program started
# while the last one's server is shutting down now and then fails to start. Each test program
# runs once, with all its tests.
test-windows: export WINEPREFIX = $(CURDIR)/build-windows/wine
test-windows: build build-windows/CMakeCache.txt
	$(CMAKE) --build build-windows -j $(JOBS)
	$(CMAKE) --build $(BUILD) -j $(JOBS) --target console_tests
	mkdir -p $(WINEPREFIX)
	$(WINESERVER) -k 2> /dev/null || true
	$(WINESERVER) -p
	$(WINE) wineboot --init > /dev/null 2>&1 && \
		$(CTEST) --test-dir build-windows --output-on-failure --no-tests=error -j $(JOBS) && \
		sh tests/compare_windows.sh $(BUILD)/clock/clockdrift build-windows/clock/clockdrift.exe \
			$(WINE) && \
		CLOCKDRIFT_WINE=$(WINE) CLOCKDRIFT_WINDOWS_PROGRAM=$(CURDIR)/build-windows/clock/clockdrift.exe \
		CLOCKDRIFT_KEYWAIT_PROBE=$(CURDIR)/build-windows/tests/keywait_probe.exe \
			$(BUILD)/tests/console_tests --gtest_brief=1; status=$$?; $(WINESERVER) -k; exit $$status

# The program for another of Debian's architectures (a row of cmake/architectures.txt),
# cross-built with Debian's cross compiler on MPFR (or on the x87 unit for i386) with MPFR and
# GMP unpacked from Debian's packages into a sysroot of the build's own, its tests run here
# under qemu-user. make test-cross ARCH=<name> builds one and runs its unit and terminal tests,
# then compares its program's bytes with this machine's; without ARCH, every architecture of
# CROSS_ARCHS in turn. CROSS_FLAGS go to its configure step.
CROSS_ARCHS ?= arm64 armel armhf i386 mips64el mipsel ppc64el riscv64 s390x
CROSS_FLAGS ?=
arch_field = $(word $(1),$(shell grep '^$(ARCH) ' cmake/architectures.txt))
CROSS_BUILD   = build-$(ARCH)
CROSS_SYSROOT = $(CURDIR)/$(CROSS_BUILD)/sysroot
CROSS_RUN     = $(call arch_field,5) -L /usr/$(call arch_field,3) \
	-E LD_LIBRARY_PATH=$(CROSS_SYSROOT)/usr/lib/$(call arch_field,4)

# The program, and where the build has one beside it (i386) the program on MPFR, which the
# tests' scripts run under qemu (build-<name>/tests/run-clockdrift*).
cross: cross-check
	@test -f $(CROSS_BUILD)/CMakeCache.txt || $(MAKE) cross-configure ARCH=$(ARCH)
	programs=clockdrift; test ! -f $(CROSS_BUILD)/tests/run-clockdrift_mpfr || \
		programs="$$programs clockdrift_mpfr"; \
		$(CMAKE) --build $(CROSS_BUILD) -j $(JOBS) --target $$programs && \
		ls $(CROSS_BUILD)/clock/clockdrift*

cross-check:
	@test -n "$(ARCH)" || { echo "name the architecture: make cross ARCH=arm64 (or armel," \
		"armhf, i386, mips64el, mipsel, ppc64el, riscv64, s390x)" >&2; exit 1; }
	@test -n "$(call arch_field,1)" || { echo "no architecture $(ARCH) in" \
		"cmake/architectures.txt" >&2; exit 1; }
	$(call need,$(call arch_field,3)-g++,g++-$(call arch_field,3))
	$(call need,$(call arch_field,5),qemu-user)

cross-configure: cross-check
	@test -d $(CROSS_SYSROOT) || sh cmake/sysroot.sh $(ARCH) $(CROSS_SYSROOT)
	$(CMAKE) -S . -B $(CROSS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/cross.cmake \
		-DCLOCKDRIFT_ARCH=$(ARCH) -DCLOCKDRIFT_SYSROOT=$(CROSS_SYSROOT) \
		-DCMAKE_BUILD_TYPE=Release $(CROSS_FLAGS)

ifeq ($(ARCH),)
test-cross:
	@for arch in $(CROSS_ARCHS); do $(MAKE) test-cross ARCH=$$arch || exit 1; done
else
test-cross: build cross-check
	@test -f $(CROSS_BUILD)/CMakeCache.txt || $(MAKE) cross-configure ARCH=$(ARCH)
	$(CMAKE) --build $(CROSS_BUILD) -j $(JOBS)
	$(CTEST) --test-dir $(CROSS_BUILD) --output-on-failure --no-tests=error -j $(JOBS)
	@# The terminal tests of this machine on the emulated program, but for those that run the
	@# key wait in the test itself.
	CLOCKDRIFT_PROGRAM=$(CURDIR)/$(CROSS_BUILD)/tests/run-clockdrift CLOCKDRIFT_EMULATED=1 \
		$(BUILD)/tests/terminal_tests --gtest_filter='-*RealFault.*:KeyWaitInProcess.*' \
		--gtest_brief=1
	sh tests/compare_programs.sh $(BUILD)/clock/clockdrift $(CROSS_BUILD)/clock/clockdrift \
		$(CROSS_RUN)
endif

clean:
	rm -rf build build-*

# Benchmarks want an optimised build of their own. The Add benchmark runs once for each kind of
# step (a kind this processor cannot run says so and is skipped) and draws its medians in
# build-bench/speed-<kind>.svg. Then the whole run of the program against a minimal C program
# writing the same bytes: cpu time over WHOLE_RUNS paired runs, and (with valgrind) the
# instructions of one run.
STEP_KINDS = avx512 avx2 neon words
WHOLE_RUNS ?= 2000
bench:
	$(CMAKE) -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCLOCKDRIFT_BENCH=ON
	$(CMAKE) --build build-bench -j $(JOBS)
	for kind in $(STEP_KINDS); do \
		build-bench/bench/digit_string_bench --steps=$$kind --plot=build-bench/speed-$$kind.svg \
			$(BENCH_FLAGS) || exit 1; \
	done
	build-bench/bench/entry_bench $(BENCH_FLAGS)
	build-bench/bench/whole_run_bench --runs=$(WHOLE_RUNS) $$(cat build-bench/bench/whole_run_programs.txt)
	@if command -v valgrind > /dev/null; then \
		sh bench/count_instructions.sh $$(cat build-bench/bench/whole_run_programs.txt); \
	else echo "valgrind not found (Debian: valgrind): instructions not counted"; fi
