# SPDX-License-Identifier: MIT
# A front over CMake: every configuration is a preset of CMakePresets.json; a target sets the
# machine up (tools/setup.sh), configures its folder when its recipe runs, builds and tests it.
# The main build is build/ (held to by other platforms), another preset's build-<preset>.
PRESET       ?= default
BUILD        ?= build$(if $(filter-out default,$(PRESET)),-$(PRESET))
BENCH_FLAGS  ?= --benchmark_repetitions=5
FUZZ_SECONDS ?= 60
WHOLE_RUNS   ?= 2000
CMAKE        ?= cmake
CTEST        ?= ctest
JOBS         ?= $(shell nproc 2> /dev/null || echo 2)
# yes: nothing may be left out for want of a package, nor a skip tests/may-skip.txt lacks
COMPLETE     ?= no
export SETUP ?= yes

.PHONY: all configure build run test help sanitize test-pselect fuzz lint bench install \
	uninstall dist package test-package test-unpacked test-bare test-autopkgtest windows \
	test-windows test-cross clean
## The same as make build
all: build
## This list
help:
	@LC_ALL=C awk '/^## / { text = substr($$0, 4); next } /^[a-z-]+:/ && text != "" { \
		sub(/:.*/, ""); printf "  make %-17s %s\n", $$0, text } { text = "" }' Makefile
# Scratch files go to TMPDIR: one that cannot take them stops make before anything is done.
ifneq ($(shell test -z "$$TMPDIR" || { test -d "$$TMPDIR" && test -w "$$TMPDIR"; } || echo no),)
$(error TMPDIR is $(TMPDIR), which is not a folder this user can write to: make it, or unset it)
endif
# TEXT as one word for the shell, whatever it holds (spaces, quotes): $(call q,TEXT).
q = '$(subst ','\'',$(1))'
# Without CMake or a compiler, nor anyone to install them, stop with the line that gets them.
ifneq ($(filter all configure build run test sanitize test-pselect fuzz lint bench windows \
	test-windows test-cross,$(or $(MAKECMDGOALS),all)),)
cannot := $(shell sh tools/setup.sh --check $(call q,make $(or $(firstword $(MAKECMDGOALS)),all)) run)
$(if $(cannot),$(error $(cannot)))
endif
# $(call need,PROFILE,PACKAGE...): stops make with the line that installs what a target lacks.
need = $(eval lacking := $(shell sh tools/setup.sh --need "make $@" $(1) $(2)))$(if \
	$(lacking),$(error $(lacking)))
git = $(if $(wildcard .git),git)
debian = $(if $(wildcard debian/control),,$(error make $@ builds the Debian packages from \
	debian/, which the source tarball has not: build them from a clone))
# Under sudo only the set-up runs as root, the rest as the user, so the tree stays theirs.
ifneq ($(filter-out root,$(SUDO_USER)),)
AS_USER := $(if $(filter 0,$(shell id -u)),runuser -u $(SUDO_USER) --)
endif
build = $(call q,$(BUILD))
# make's -jN, else JOBS; CMake's make gets the number, not the jobserver it would reset.
jobs = $(or $(patsubst -j%,%,$(filter -j%,$(MAKEFLAGS))),$(JOBS))
cmake = MAKEFLAGS=$(call q,$(filter-out -j% --jobserver%,$(MAKEFLAGS))) $(AS_USER) \
	$(call q,$(CMAKE))
workflow = $(AS_USER) env CMAKE_BUILD_PARALLEL_LEVEL=$(jobs) CTEST_PARALLEL_LEVEL=$(jobs) \
	$(call q,$(CMAKE)) --workflow --preset $(1)
# PREFIX and BUILD_TYPE go to CMake only when asked for, so that the preset's stand.
asked    = $(filter command environment,$(firstword $(origin $(1))))
SETTINGS = $(if $(call asked,PREFIX),$(call q,-DCMAKE_INSTALL_PREFIX:PATH=$(PREFIX))) \
	$(if $(call asked,BUILD_TYPE),$(call q,-DCMAKE_BUILD_TYPE:STRING=$(BUILD_TYPE))) \
	$(if $(filter yes,$(COMPLETE)),-DCLOCKDRIFT_COMPLETE=ON) $(CMAKE_FLAGS)
# $(call configure,PRESET,FOLDER,SETTINGS): from the preset the first time, then only with the
# settings asked for; a folder of another user's is left alone.
configure = $(AS_USER) sh -c 'test ! -e "$$0" || test -O "$$0" || { echo "$$0 belongs to \
	$$(stat -c %U "$$0"), not to $$(id -un): remove it (sudo rm -rf $$0) or build in another \
	folder (make BUILD=build-mine)" >&2; exit 1; }' $(2) && if test -f $(2)/CMakeCache.txt; then \
	$(if $(strip $(3)),$(cmake) -S . -B $(2) $(3),:); else $(cmake) --preset $(1) -B $(2) $(3); fi
prepare = @sh tools/setup.sh "make $@" $(1) && $(call configure,$(PRESET),$(build),$(SETTINGS))
## Configures build/ (BUILD), again for another PREFIX or BUILD_TYPE
configure:
	$(call prepare,run)
## Builds all in build/: the program is build/clock/clockdrift
build: configure
	$(cmake) --build $(build) -j $(jobs)
## Builds quietly what make install installs, and runs the program
run:
	@sh tools/setup.sh "make run" run
	@log=$$(mktemp) && { $(call configure,$(PRESET),$(build),$(SETTINGS)) && \
		$(cmake) --build $(build) -j $(jobs) --target clockdrift digits; } > "$$log" 2>&1 || \
		{ cat "$$log" >&2; rm -f "$$log"; exit 1; }; rm -f "$$log"
	@program=$(build)/clock/run-clockdrift; test -x "$$program" || \
		program=$(build)/clock/clockdrift; $(AS_USER) "$$program"
## Builds and runs every test, then names each that was skipped, and why
test:
	$(call prepare,test)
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
	$(call need,none,clang libfuzzer-14-dev)
	@$(call configure,fuzz,build-fuzz)
	$(cmake) --build build-fuzz -j $(jobs)
	$(AS_USER) sh tests/fuzz/run.sh build-fuzz $(FUZZ_SECONDS)
# Every source this platform builds, as its compiler built it, to clang-tidy.
## -Werror builds, clang-tidy, cppcheck, shellcheck, clang-format and more
lint:
	$(call need,none,g++ clang clang-tidy cppcheck shellcheck clang-format devscripts)
	@$(call configure,lint,build-lint)
	$(cmake) --build build-lint -j $(jobs)
	@$(call configure,lint-clang-sanitized,build-lint-clang-sanitized)
	$(cmake) --build build-lint-clang-sanitized -j $(jobs)
	run-clang-tidy -quiet -p build-lint-clang-sanitized -j $(jobs)
	cppcheck --std=c++20 --language=c++ --enable=warning,performance,portability \
		--inline-suppr --error-exitcode=1 --quiet -I . clock entry keywait extended digits
	bash tools/source-files.sh -z | LC_ALL=C grep -zE \
		'\.sh$$|^\.ci/run$$|^debian/tests/(program|library)$$' | xargs -0 shellcheck -x -P SCRIPTDIR
	bash tools/source-files.sh -z | LC_ALL=C grep -zE '\.(cpp|h|c)$$' | \
		xargs -0 clang-format --dry-run -Werror
	@changed=$$(wrap-and-sort -ast --dry-run | grep -v '^--- '); test -z "$$changed" || \
		{ echo "wrap-and-sort -ast would change:" $$changed; exit 1; }
## The benchmarks (build-bench/; doc/benchmarks.md)
bench:
	$(call need,none,valgrind libbenchmark-dev)
	@$(call configure,bench,build-bench)
	$(cmake) --build build-bench -j $(jobs)
	$(AS_USER) sh bench/run.sh build-bench $(WHOLE_RUNS) $(BENCH_FLAGS)
# Building nothing; what cannot be done stops make in one line (tools/install.sh --check).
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
## The source tarball, build/clockdrift_<version>.orig.tar.xz: the tree's files but debian/
dist:
	$(call need,none,xz-utils $(git))
	@$(AS_USER) bash tools/export-source.sh $(build)
## The Debian packages, as Debian builds them, in build-package/
package:
	$(call need,test,$(git))$(debian)
	bash tools/export-source.sh build-package
	sh tools/build-packages.sh build-package -j$(jobs)
	@ls build-package/*.changes build-package/*.deb
## Two package builds compared byte for byte, lintian, their contents
test-package:
	$(call need,test,lintian $(git))$(debian)
	bash tests/package/package.sh build-package
## The install tests in the source tree as Debian unpacks it, where a path has spaces
test-unpacked:
	$(call need,none,dpkg-dev $(git))$(debian)
	bash tests/package/unpacked.sh
# RELEASE[/ARCH]:ROUTE,... (tests/package/bare.sh), each a target bare/RELEASE[-ARCH]_ROUTE+...;
# RELEASE=<name> takes that release's alone.
BARE_SYSTEMS ?= bookworm:root,person,package trixie:root,person,package,cross-arm64 \
	trixie:clang trixie/i386:package sid:package
TEST_BARE    ?= bash tests/package/bare.sh
bare_chosen   = $(if $(RELEASE),$(filter $(RELEASE):% $(RELEASE)/%,$(BARE_SYSTEMS)),$(BARE_SYSTEMS))
comma        := ,
## As root: bare Debian systems, the quick start and the package builds, side by side
test-bare:
	$(call need,none,mmdebstrap arch-test $(git))$(debian)
	+@$(MAKE) -s -k -j $(words $(bare_chosen)) --output-sync=target $(foreach s,$(bare_chosen), \
		bare/$(subst $(comma),+,$(subst :,_,$(subst /,-,$(s)))))
bare/%:
	@$(TEST_BARE) $(subst -,/,$(firstword $(subst _, ,$*))) build-bare-$* $(subst +, \
		,$(lastword $(subst _, ,$*)))
## As root: the packages' own tests on what make package built
test-autopkgtest:
	$(call need,none,autopkgtest)$(debian)
	bash tests/package/autopkgtest.sh build-package

WINE ?= /usr/lib/wine/wine64
export WINEDEBUG ?= -all
## build-windows/clock/clockdrift.exe, for 64-bit Windows
windows:
	$(call need,none,g++-mingw-w64-x86-64-posix)
	@$(call configure,windows,build-windows)
	$(cmake) --build --preset windows -j $(jobs) --target clockdrift
## The Windows build's tests, bytes and key wait, under Wine
test-windows: build
	$(call need,none,g++-mingw-w64-x86-64-posix wine64)
	$(cmake) --build $(build) -j $(jobs) --target console_tests
	@$(call configure,windows,build-windows)
	$(cmake) --build --preset windows -j $(jobs)
	$(AS_USER) sh tools/wine.sh $(WINE) build-windows/wine sh tests/windows/run.sh $(build) \
		$(WINE) -j $(jobs)
# ARCH names a row of tools/architectures.txt; its build is build-<ARCH>, on a sysroot made the
# first time. Architectures may be tested at once: one at a time builds the main build.
ARCHS  := $(shell sh tools/architectures.sh name)
export ARCH
host    = $(shell dpkg-architecture -a $(ARCH) -qDEB_HOST_$(1) 2> /dev/null)
## ARCH's tests under qemu, and its bytes against these
test-cross:
	$(if $(filter $(ARCHS),$(ARCH)),,$(error name an architecture: make $@ ARCH=<$(subst \
		$() ,|,$(ARCHS))>))
	$(call need,none,dpkg-dev $(if $(call host,GNU_TYPE),g++-$(call host,GNU_TYPE)) qemu-user)
	$(call prepare,test)
	flock $(build)/CMakeCache.txt env $(cmake) --build $(build) -j $(jobs)
	@test -d build-$(ARCH)/sysroot || $(AS_USER) sh tools/sysroot.sh $(ARCH) build-$(ARCH)/sysroot
	@$(call configure,cross,build-$(ARCH),-DCLOCKDRIFT_TRIPLET=$(call host,GNU_TYPE) \
		-DCLOCKDRIFT_MULTIARCH=$(call host,MULTIARCH) $(CROSS_FLAGS) \
		-DCLOCKDRIFT_QEMU=$(shell sh tools/architectures.sh --of $(ARCH) qemu))
	$(cmake) --build --preset cross -j $(jobs)
	$(AS_USER) sh tests/cross/run.sh $(build) build-$(ARCH) $(ARCH) -j $(jobs)
## Removes every build folder
clean:
	rm -rf build build-*
