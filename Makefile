# SPDX-License-Identifier: MIT
# A front over CMake. Every configuration is a preset of CMakePresets.json; a target sets the
# machine up when it needs to (tools/setup.sh), configures its build folder when its recipe
# runs (tools/configure.sh), builds and tests it; what a recipe would spell out at length is a
# script of tools/. make help lists the targets.
BUILD_TYPE   ?= Release
# The main build: the one make, make run, make test and make install use, and the reference the
# other platforms' tests and programs are held to. Another configure preset (.ci/run takes
# lint, so that one build serves the tests and the lint) builds in build-<preset>.
PRESET       ?= default
BUILD        ?= build$(if $(filter-out default,$(PRESET)),-$(PRESET))
PREFIX       ?= /usr/local
BENCH_FLAGS  ?= --benchmark_repetitions=5
FUZZ_SECONDS ?= 60
CMAKE        ?= cmake
CTEST        ?= ctest
JOBS         ?= $(shell nproc 2> /dev/null || echo 2)
# COMPLETE=yes fails a test run that left anything out, or skipped a test that
# tests/may-skip.txt does not expect to be (.ci/run).
COMPLETE     ?= no
SETUP        ?= yes
export SETUP

.PHONY: all configure build run test help sanitize test-pselect fuzz lint bench install \
	uninstall package test-package test-unpacked test-bare test-autopkgtest windows \
	test-windows cross test-cross clean

## The same as make build
all: build

## This list
help:
	@awk '/^## / { text = substr($$0, 4); next } /^[a-z-]+:/ && text != "" { \
		sub(/:.*/, ""); printf "  make %-17s %s\n", $$0, text } { text = "" }' Makefile

# Without CMake or a C++ compiler nothing builds: when no one here can install them (as root,
# tools/setup.sh does), make stops before any recipe, with the one line that gets them.
BUILDING = all configure build run test sanitize test-pselect fuzz lint bench windows \
	test-windows cross test-cross
ifneq ($(filter $(BUILDING),$(or $(MAKECMDGOALS),all)),)
cannot := $(shell sh tools/setup.sh --check "make $(or $(firstword $(MAKECMDGOALS)),all)" run)
ifneq ($(cannot),)
$(error $(cannot))
endif
endif

# Under sudo only the packages are installed as root: everything else runs as the user who
# called sudo, so that the tree and its builds stay theirs.
ifneq ($(filter-out root,$(SUDO_USER)),)
ifeq ($(shell id -u),0)
AS_USER := runuser -u $(SUDO_USER) --
endif
endif
# A word for the shell, whatever it holds (a space, a quote): $(call q,TEXT).
q = '$(subst ','\'',$(1))'
build = $(call q,$(BUILD))
# make's -jN where it was given one, else JOBS: how many jobs the build and the tests run.
# CMake's own make is handed the number, not this make's jobserver, which it would reset with
# a warning.
jobs = $(or $(patsubst -j%,%,$(filter -j%,$(MAKEFLAGS))),$(JOBS))
cmake = MAKEFLAGS=$(call q,$(filter-out -j% --jobserver%,$(MAKEFLAGS))) $(AS_USER) $(CMAKE)
ctest = $(AS_USER) $(CTEST)
# A workflow preset, its build and tests as many jobs at once as jobs says.
workflow = $(AS_USER) env CMAKE_BUILD_PARALLEL_LEVEL=$(jobs) CTEST_PARALLEL_LEVEL=$(jobs) \
	$(CMAKE) --workflow --preset $(1)

# Stops a target that needs what this machine lacks, with the one line that installs it:
# $(call need,NEED ...), a line of the recipe (tools/need.sh says what a NEED is).
need = $(eval lacking := $(shell sh tools/need.sh "make $@" $(1)))$(if $(lacking),$(error \
	$(lacking)))

# The settings of the main build asked for on make's command line or in the environment:
# PREFIX (where make install puts things; under /usr the library goes to the multiarch folder,
# chosen then) and BUILD_TYPE, and CMAKE_FLAGS. One that differs from the build's configures it
# again.
asked    = $(filter command environment,$(firstword $(origin $(1))))
SETTINGS = $(if $(call asked,PREFIX),$(call q,-DCMAKE_INSTALL_PREFIX:PATH=$(PREFIX))) \
	$(if $(call asked,BUILD_TYPE),$(call q,-DCMAKE_BUILD_TYPE:STRING=$(BUILD_TYPE))) $(CMAKE_FLAGS)

# The one way a build folder is configured: $(call configure,PRESET,FOLDER,SETTINGS).
configure = $(AS_USER) env CMAKE=$(call q,$(CMAKE)) sh tools/configure.sh $(1) $(call q,$(2)) $(3)
# Sets the machine up for the groups of tools/packages.txt given, then configures the main build.
prepare = @sh tools/setup.sh "make $@" $(1) && $(call configure,$(PRESET),$(BUILD),$(SETTINGS))

## Configures build/ (BUILD), again for another PREFIX or BUILD_TYPE
configure:
	$(call prepare,run)

## Builds all in build/: the program is build/clock/clockdrift
build:
	$(call prepare,run)
	$(cmake) --build $(build) -j $(jobs)

## Builds the program quietly and runs it
run:
	@sh tools/setup.sh "make run" run
	@log=$$(mktemp) && { $(call configure,$(PRESET),$(BUILD),$(SETTINGS)) && \
		$(cmake) --build $(build) -j $(jobs) --target clockdrift; } > "$$log" 2>&1 || \
		{ cat "$$log" >&2; rm -f "$$log"; exit 1; }; rm -f "$$log"
	@program=$(build)/clock/run-clockdrift; test -x "$$program" || \
		program=$(build)/clock/clockdrift; $(AS_USER) "$$program"

## Builds and runs every test, then names what was left out or skipped
test:
	$(call prepare,run test)
	$(cmake) --build $(build) -j $(jobs)
	@$(AS_USER) env CTEST=$(call q,$(CTEST)) COMPLETE=$(call q,$(COMPLETE)) \
		sh tools/run-tests.sh $(build) -j $(jobs)

## Every test under ASan and UBSan (build-sanitize/)
sanitize:
	$(call workflow,sanitize)

## The key wait on pselect, and the terminal tests on it (build-pselect/)
test-pselect:
	$(call workflow,pselect)

## Each fuzz target for FUZZ_SECONDS; findings go to fuzz/findings/
fuzz:
	$(call need,clang++=clang clang++=libfuzzer-14-dev)
	@$(call configure,fuzz,build-fuzz)
	$(cmake) --build --preset fuzz -j $(jobs)
	@targets=$$(cat build-fuzz/fuzz/targets.txt) || exit 1; \
	echo "fuzz targets built:" $$targets; \
	for t in $$targets; do \
		$(AS_USER) mkdir -p fuzz/findings/$$t build-fuzz/corpus/$$t || exit 1; \
		echo "fuzzing $$t for $(FUZZ_SECONDS) s"; \
		$(AS_USER) build-fuzz/fuzz/$${t}_fuzz -max_total_time=$(FUZZ_SECONDS) \
			-print_final_stats=1 -artifact_prefix=fuzz/findings/$$t/ build-fuzz/corpus/$$t \
			fuzz/corpus/$$t || { echo "fuzz: $$t failed; the input is in fuzz/findings/$$t/"; \
			exit 1; }; \
	done

# The sources of other platforms (Windows, aarch64, processors without vectors, a C library
# without ppoll) are not built here, so clang-tidy cannot see them as their compiler does.
LINT_SOURCES = $(filter-out %_windows.cpp %_neon.cpp %neon_steps.cpp %_words.cpp %_aarch64.cpp \
	%_other.cpp %_pselect.cpp, $(wildcard clock/*.cpp entry/*.cpp keywait/*.cpp extended/*.cpp \
	digits/*.cpp tests/*.cpp tests/support/*.cpp bench/*.cpp fuzz/*.cpp))
# Every shell script: those named .sh, and those whose first line names a shell.
SCRIPTS = git ls-files | while IFS= read -r f; do case $$f in *.sh) echo "$$f" ;; *) \
	head -1 "$$f" | grep -qE '^\#!(/bin/(ba)?sh|/usr/bin/env bash)' && echo "$$f" ;; esac; done
## -Werror builds, clang-tidy, cppcheck, shellcheck, clang-format and more
lint:
	$(call need,g++=g++ clang++=clang run-clang-tidy=clang-tidy cppcheck=cppcheck \
		shellcheck=shellcheck clang-format=clang-format wrap-and-sort=devscripts)
	@$(call configure,lint,build-lint)
	$(cmake) --build --preset lint -j $(jobs)
	@$(call configure,lint-clang-sanitized,build-lint-clang-sanitized)
	$(cmake) --build --preset lint-clang-sanitized -j $(jobs)
	run-clang-tidy -quiet -p build-lint-clang-sanitized -j $(jobs) $(LINT_SOURCES)
	cppcheck --std=c++20 --language=c++ --enable=warning,performance,portability \
		--inline-suppr --error-exitcode=1 --quiet -I . clock entry keywait extended digits
	shellcheck -x -P SCRIPTDIR $$($(SCRIPTS))
	git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format --dry-run -Werror
	@changed=$$(wrap-and-sort -ast --dry-run | grep -v '^--- '); test -z "$$changed" || \
		{ echo "wrap-and-sort -ast would change:" $$changed; exit 1; }

# The Add benchmark runs once for each kind of step (a kind this processor cannot run says so
# and is skipped) and draws its medians in build-bench/speed-<kind>.svg. Then the whole run of
# the program against a minimal C program writing the same bytes: cpu time over WHOLE_RUNS
# paired runs, and (with valgrind) the instructions of one run.
STEP_KINDS = avx512 avx2 neon words
WHOLE_RUNS ?= 2000
## The benchmarks (build-bench/; doc/benchmarks.md)
bench:
	$(call need,valgrind=valgrind)
	@$(call configure,bench,build-bench)
	$(cmake) --build --preset bench -j $(jobs)
	for kind in $(STEP_KINDS); do \
		$(AS_USER) build-bench/bench/digit_string_bench --steps=$$kind \
			--plot=build-bench/speed-$$kind.svg $(BENCH_FLAGS) || exit 1; \
	done
	$(AS_USER) build-bench/bench/entry_bench $(BENCH_FLAGS)
	$(AS_USER) build-bench/bench/whole_run_bench --runs=$(WHOLE_RUNS) \
		$$(cat build-bench/bench/whole_run_programs.txt)
	$(AS_USER) sh bench/count_instructions.sh $$(cat build-bench/bench/whole_run_programs.txt)

# make install copies what make built to the prefix the build was configured for, all of it or
# nothing, configuring and building nothing (tools/install.sh); one it refuses stops make with
# one line. DESTDIR stages it elsewhere.
install_sh = CMAKE=$(call q,$(CMAKE)) sh tools/install.sh $(1) $@ $(build) $(call q,$(DESTDIR)) \
	$(if $(call asked,PREFIX),$(call q,$(PREFIX)))
installs = $(eval refused := $(shell $(call install_sh,--check)))$(if $(refused),$(error \
	$(refused)))@$(install_sh)
## Copies what make built to its prefix (or DESTDIR), building nothing
install:
	$(installs)

## Removes every file make install put there
uninstall:
	$(installs)

## The Debian packages, as Debian builds them, in build-package/
package:
	$(call need,dpkg-buildpackage=dpkg-dev build-depends)
	bash tools/export-source.sh build-package
	sh tools/build-packages.sh build-package -j$(jobs)
	@ls build-package/*.changes build-package/*.deb

## Two package builds compared byte for byte, lintian, their contents
test-package:
	$(call need,dpkg-buildpackage=dpkg-dev build-depends lintian=lintian)
	bash tests/package/package.sh build-package

## The install tests in the source tree as Debian unpacks it, where a path has spaces
test-unpacked:
	$(call need,dpkg-architecture=dpkg-dev)
	bash tests/package/unpacked.sh

# The bare systems, each RELEASE[/ARCH]:ROUTE,... (tests/package/bare.sh says what each route
# does): Debian 12 is bookworm, 13 trixie, unstable sid; i386 runs natively here.
# RELEASE=<name> takes those of that release alone.
BARE_SYSTEMS ?= bookworm:root,person,package trixie:root,person,package,cross-arm64 \
	trixie/i386:package sid:package
TEST_BARE    ?= bash tests/package/bare.sh
comma        := ,
bare_chosen   = $(if $(RELEASE),$(filter $(RELEASE):% $(RELEASE)/%,$(BARE_SYSTEMS)),$(BARE_SYSTEMS))
bare_system   = $(firstword $(subst :, ,$(1)))
## As root: bare Debian systems, the quick start and the package builds
test-bare:
	$(call need,mmdebstrap=mmdebstrap arch-test=arch-test unshare=util-linux)
	@bash tools/side-by-side.sh $(foreach system,$(bare_chosen),"$(TEST_BARE) \
		$(call bare_system,$(system)) build-bare-$(subst /,-,$(call bare_system,$(system))) \
		$(subst $(comma), ,$(lastword $(subst :, ,$(system))))")

## As root: the packages' own tests on what make package built
test-autopkgtest:
	$(call need,autopkgtest=autopkgtest)
	bash tests/package/autopkgtest.sh build-package

WINE ?= /usr/lib/wine/wine64
export WINEDEBUG ?= -all
## build-windows/clock/clockdrift.exe, for 64-bit Windows
windows:
	$(call need,x86_64-w64-mingw32-g++-posix=g++-mingw-w64-x86-64-posix)
	@$(call configure,windows,build-windows)
	$(cmake) --build --preset windows -j $(jobs) --target clockdrift

# Wine runs in a prefix of the build's own, so that another suite on this machine (or the
# user's own Wine) never shares its server, and one server serves every run (tools/wine.sh).
## The Windows build's tests, bytes and key wait, under Wine
test-windows: build
	$(call need,x86_64-w64-mingw32-g++-posix=g++-mingw-w64-x86-64-posix $(WINE)=wine64)
	$(cmake) --build $(build) -j $(jobs) --target console_tests
	@$(call configure,windows,build-windows)
	$(cmake) --build --preset windows -j $(jobs)
	$(AS_USER) sh tools/wine.sh $(WINE) build-windows/wine sh -c '\
		$(CTEST) --preset windows -j $(jobs) && \
		sh tests/windows/compare.sh "$$0/clock/clockdrift" build-windows/clock/clockdrift.exe \
			$(WINE) && CLOCKDRIFT_WINE=$(WINE) \
		CLOCKDRIFT_WINDOWS_PROGRAM="$$PWD/build-windows/clock/clockdrift.exe" \
		CLOCKDRIFT_KEYWAIT_PROBE="$$PWD/build-windows/tests/keywait_probe.exe" \
			"$$0/tests/console_tests" --gtest_brief=1' $(build)

# Another of Debian's architectures: ARCH names a row of tools/architectures.txt, which holds
# all that differs. Its build folder is build-<ARCH>, its tests run here under qemu-user.
ARCHS      := $(shell sh tools/architectures.sh name)
CROSS_FLAGS ?=
cross_tools = $(shell sh tools/architectures.sh --of $(ARCH) triplet qemu 2> /dev/null)
cross_need = $(if $(cross_tools),$(call need,$(firstword $(cross_tools))-g++=g++-$(firstword \
	$(cross_tools)) $(lastword $(cross_tools))=qemu-user),$(error name an architecture: make \
	$@ ARCH=<$(subst $() ,|,$(ARCHS))>))
cross_configure = @ARCH=$(ARCH) $(call configure,cross,build-$(ARCH),$(CROSS_FLAGS))

## build-ARCH/clock/clockdrift, for a row of tools/architectures.txt
cross:
	$(cross_need)
	$(cross_configure)
	@# Where the build has the program on MPFR beside it (i386), that one too.
	ARCH=$(ARCH) $(cmake) --build --preset cross -j $(jobs) --target clockdrift \
		$$(test ! -e build-$(ARCH)/clock/run-clockdrift_mpfr || echo clockdrift_mpfr)

# Each architecture's tests may run at the same time as another's (.ci/run): the main build
# they are held to is built by one at a time.
## ARCH's (or each's) tests under qemu, and its bytes against these
test-cross:
ifeq ($(ARCH),)
	@for arch in $(ARCHS); do $(MAKE) --no-print-directory test-cross ARCH=$$arch || exit 1; done
else
	$(cross_need)
	$(call prepare,run test)
	flock $(build)/CMakeCache.txt env $(cmake) --build $(build) -j $(jobs)
	$(cross_configure)
	ARCH=$(ARCH) $(cmake) --build --preset cross -j $(jobs)
	ARCH=$(ARCH) $(ctest) --preset cross -j $(jobs)
	$(AS_USER) sh tests/cross/same-tests.sh $(build) build-$(ARCH)
	@# This machine's terminal tests on the emulated program, but for those that run the key
	@# wait in the test itself.
	CLOCKDRIFT_PROGRAM="$$PWD/build-$(ARCH)/clock/run-clockdrift" CLOCKDRIFT_EMULATED=1 \
		$(AS_USER) $(build)/tests/terminal_tests \
		--gtest_filter='-*RealFault.*:KeyWaitInProcess.*' --gtest_brief=1
	$(AS_USER) sh tests/programs/compare.sh $(build)/clock/clockdrift \
		build-$(ARCH)/clock/run-clockdrift
endif

## Removes every build folder
clean:
	rm -rf build build-*
