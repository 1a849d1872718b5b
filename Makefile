# SPDX-License-Identifier: MIT
# A front over CMake: every configuration is a preset of CMakePresets.json, and a target sets
# the machine up (tools/setup.sh), configures its folder when its recipe runs
# (tools/configure.sh), builds and tests it. make help lists the targets.
# The main build, for make, run, test and install and held to by other platforms; another
# preset's is build-<preset> (.ci/run's is lint).
PRESET       ?= default
BUILD        ?= build$(if $(filter-out default,$(PRESET)),-$(PRESET))
BENCH_FLAGS  ?= --benchmark_repetitions=5
FUZZ_SECONDS ?= 60
CMAKE        ?= cmake
CTEST        ?= ctest
JOBS         ?= $(shell nproc 2> /dev/null || echo 2)
# yes: a test run fails that left anything out, or skipped what tests/may-skip.txt does not list
COMPLETE     ?= no
SETUP        ?= yes
export SETUP

.PHONY: all configure build run test help sanitize test-pselect fuzz lint bench install \
	uninstall package test-package test-unpacked test-bare test-autopkgtest windows \
	test-windows test-cross clean

## The same as make build
all: build

## This list
help:
	@awk '/^## / { text = substr($$0, 4); next } /^[a-z-]+:/ && text != "" { \
		sub(/:.*/, ""); printf "  make %-17s %s\n", $$0, text } { text = "" }' Makefile

# Without CMake or a compiler, nor anyone to install them, stop with the line that gets them.
BUILDING = all configure build run test sanitize test-pselect fuzz lint bench windows \
	test-windows test-cross
ifneq ($(filter $(BUILDING),$(or $(MAKECMDGOALS),all)),)
cannot := $(shell sh tools/setup.sh --check "make $(or $(firstword $(MAKECMDGOALS)),all)" run)
$(if $(cannot),$(error $(cannot)))
endif

# Under sudo only the set-up runs as root, the rest as the user, so the tree stays theirs.
ifneq ($(filter-out root,$(SUDO_USER)),)
AS_USER := $(if $(filter 0,$(shell id -u)),runuser -u $(SUDO_USER) --)
endif
# TEXT as one word for the shell, whatever it holds (spaces, quotes): $(call q,TEXT).
q = '$(subst ','\'',$(1))'
build = $(call q,$(BUILD))
# make's -jN, else JOBS; CMake's make gets the number, not the jobserver it would reset.
jobs = $(or $(patsubst -j%,%,$(filter -j%,$(MAKEFLAGS))),$(JOBS))
cmake = MAKEFLAGS=$(call q,$(filter-out -j% --jobserver%,$(MAKEFLAGS))) $(AS_USER) $(CMAKE)
ctest = $(AS_USER) $(CTEST)
workflow = $(AS_USER) env CMAKE_BUILD_PARALLEL_LEVEL=$(jobs) CTEST_PARALLEL_LEVEL=$(jobs) \
	$(CMAKE) --workflow --preset $(1)
# A recipe's first line: stops make with the line that installs what is missing.
need = $(eval lacking := $(shell sh tools/packages.sh need "make $@" $(1)))$(if $(lacking),$(error \
	$(lacking)))

# PREFIX and BUILD_TYPE go to CMake only when asked for (command line, environment), so that
# the preset's values stand (Release, /usr/local); one that differs configures the build again.
asked    = $(filter command environment,$(firstword $(origin $(1))))
SETTINGS = $(if $(call asked,PREFIX),$(call q,-DCMAKE_INSTALL_PREFIX:PATH=$(PREFIX))) \
	$(if $(call asked,BUILD_TYPE),$(call q,-DCMAKE_BUILD_TYPE:STRING=$(BUILD_TYPE))) $(CMAKE_FLAGS)
# $(call configure,PRESET,FOLDER,SETTINGS); $(call prepare,GROUPS) sets up, then configures.
configure = $(AS_USER) env CMAKE=$(call q,$(CMAKE)) sh tools/configure.sh $(1) $(call q,$(2)) $(3)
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
	$(call need,clang++=clang libfuzzer-14-dev)
	@$(call configure,fuzz,build-fuzz)
	$(cmake) --build build-fuzz -j $(jobs)
	$(AS_USER) sh tests/fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

## -Werror builds, clang-tidy, cppcheck, shellcheck, clang-format and more
lint:
	$(call need,g++=g++ clang++=clang run-clang-tidy=clang-tidy cppcheck=cppcheck \
		shellcheck=shellcheck clang-format=clang-format wrap-and-sort=devscripts)
	@$(call configure,lint,build-lint)
	$(cmake) --build build-lint -j $(jobs)
	@$(call configure,lint-clang-sanitized,build-lint-clang-sanitized)
	$(cmake) --build build-lint-clang-sanitized -j $(jobs)
	@# Every source this platform builds, as its compiler built it.
	run-clang-tidy -quiet -p build-lint-clang-sanitized -j $(jobs)
	cppcheck --std=c++20 --language=c++ --enable=warning,performance,portability \
		--inline-suppr --error-exitcode=1 --quiet -I . clock entry keywait extended digits
	shellcheck -x -P SCRIPTDIR $$(bash tools/source-files.sh | \
		grep -E '\.sh$$|^\.ci/run$$|^debian/tests/(program|library)$$')
	git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format --dry-run -Werror
	@changed=$$(wrap-and-sort -ast --dry-run | grep -v '^--- '); test -z "$$changed" || \
		{ echo "wrap-and-sort -ast would change:" $$changed; exit 1; }

WHOLE_RUNS ?= 2000
## The benchmarks (build-bench/; doc/benchmarks.md)
bench:
	$(call need,valgrind=valgrind)
	@$(call configure,bench,build-bench)
	$(cmake) --build build-bench -j $(jobs)
	$(AS_USER) sh bench/run.sh build-bench $(WHOLE_RUNS) $(BENCH_FLAGS)

# All or nothing, building nothing (tools/install.sh); what it refuses stops make in one line.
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

# RELEASE[/ARCH]:ROUTE,... (tests/package/bare.sh); RELEASE=<name> takes that release's alone.
BARE_SYSTEMS ?= bookworm:root,person,package trixie:root,person,package,cross-arm64 \
	trixie/i386:package sid:package
TEST_BARE    ?= bash tests/package/bare.sh
comma        := ,
bare_chosen   = $(if $(RELEASE),$(filter $(RELEASE):% $(RELEASE)/%,$(BARE_SYSTEMS)),$(BARE_SYSTEMS))
## As root: bare Debian systems, the quick start and the package builds
test-bare:
	$(call need,mmdebstrap=mmdebstrap arch-test=arch-test unshare=util-linux)
	@bash tools/side-by-side.sh $(foreach s,$(bare_chosen),"$(TEST_BARE) $(firstword $(subst :, \
		,$(s))) build-bare-$(subst /,-,$(firstword $(subst :, ,$(s)))) $(subst $(comma), \
		,$(lastword $(subst :, ,$(s))))")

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

## The Windows build's tests, bytes and key wait, under Wine
test-windows: build
	$(call need,x86_64-w64-mingw32-g++-posix=g++-mingw-w64-x86-64-posix $(WINE)=wine64)
	$(cmake) --build $(build) -j $(jobs) --target console_tests
	@$(call configure,windows,build-windows)
	$(cmake) --build --preset windows -j $(jobs)
	$(AS_USER) sh tools/wine.sh $(WINE) build-windows/wine sh tests/windows/run.sh $(build) \
		$(WINE) -j $(jobs)

# ARCH names a row of tools/architectures.txt; its build is build-<ARCH>, tested under qemu.
ARCHS      := $(shell sh tools/architectures.sh name)
CROSS_FLAGS ?=
cross_tools = $(shell sh tools/architectures.sh --of $(ARCH) triplet qemu 2> /dev/null)
cross_need = $(if $(cross_tools),$(call need,$(firstword $(cross_tools))-g++=g++-$(firstword \
	$(cross_tools)) $(lastword $(cross_tools))=qemu-user),$(error name an architecture: make \
	$@ ARCH=<$(subst $() ,|,$(ARCHS))>))

# Architectures may be tested at once (.ci/run): one at a time builds the main build.
## ARCH's tests under qemu, and its bytes against these
test-cross:
	$(cross_need)
	$(call prepare,run test)
	flock $(build)/CMakeCache.txt env $(cmake) --build $(build) -j $(jobs)
	@ARCH=$(ARCH) $(call configure,cross,build-$(ARCH),$(CROSS_FLAGS))
	ARCH=$(ARCH) $(cmake) --build --preset cross -j $(jobs)
	$(AS_USER) sh tests/cross/run.sh $(build) build-$(ARCH) $(ARCH) -j $(jobs)

## Removes every build folder
clean:
	rm -rf build build-*
