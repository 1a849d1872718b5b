# SPDX-License-Identifier: MIT
# CI's steps, for .ci/run, from the tree's top: a target each, run once those it needs passed.
# SCRATCH is the run's own folder; RECORD gets a line a step: its time, and whether it failed.
MAKE_STEP ?= make
MACHINES  ?= tests/package/machines.sh
q = '$(subst ','\'',$(1))'
# The project's make no sub-make of this one, so that a step's output is held until it ends.
make = env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL $(call q,$(MAKE_STEP)) --no-print-directory
scratch = $(call q,$(SCRATCH))
CROSS = $(addprefix cross-,$(shell sh tools/architectures.sh name))
STEPS = setup test sanitize faketime pselect lint package unpacked fuzz windows bare $(CROSS) \
	clone tarball
.PHONY: all list $(STEPS)
all: $(STEPS)
list:
	@echo $(STEPS)
step = @echo "=== $@"; start=$$(date +%s); $(1); status=$$?; printf '%6d s  %s%s\n' \
	$$(($$(date +%s) - start)) $@ "$$(test $$status = 0 || echo "  FAILED ($$status)")" \
	>> $(call q,$(RECORD)); exit $$status
# What CI needs beyond debian/control's Build-Depends.
PACKAGES = libbenchmark-dev valgrind clang clang-tidy clang-format cppcheck shellcheck \
	devscripts libfuzzer-14-dev lintian autopkgtest mmdebstrap arch-test faketime ninja-build \
	g++-mingw-w64-x86-64-posix wine64
cross = $$(for arch in $$(sh tools/architectures.sh name); do \
	echo g++-$$(dpkg-architecture -a $$arch -qDEB_HOST_GNU_TYPE 2> /dev/null); done)
# Locales Debian's reproducibility builders vary (German), and one whose I is not i (Turkish).
setup:
	$(call step,sh tools/setup.sh 'bash .ci/run' test $(PACKAGES) && sh tools/setup.sh \
		'bash .ci/run' none $(cross) && localedef -i de_DE -f UTF-8 $(scratch)/de_DE.UTF-8 && \
		localedef -i tr_TR -f UTF-8 $(scratch)/tr_TR.UTF-8)
# The main build is the preset lint's, one GCC build for the tests, the lint and the platforms
# held to it. Two suites at once, so that a scratch path they share fails: one whole, built for
# /usr, in Turkish; one 12 hours west of UTC in German; then the first with libfaketime.
export PRESET = lint
test: setup
	$(call step,LOCPATH=$(scratch) LC_ALL=tr_TR.UTF-8 $(make) test PREFIX=/usr COMPLETE=yes)
sanitize: setup
	$(call step,TZ=WEST+12 LOCPATH=$(scratch) LC_ALL=de_DE.UTF-8 $(make) sanitize)
faketime: test
	$(call step,faketime -f +374d $(make) test COMPLETE=yes)
pselect: setup
	$(call step,$(make) test-pselect)
lint: test
	$(call step,$(make) lint)
package: setup
	$(call step,$(make) test-package)
unpacked: setup
	$(call step,$(make) test-unpacked)
fuzz: setup
	$(call step,$(make) fuzz FUZZ_SECONDS=30)
windows: faketime
	$(call step,$(make) test-windows)
bare: setup
	$(call step,$(make) test-bare)
$(CROSS): cross-%: test
	$(call step,$(make) test-cross ARCH=$* CROSS_FLAGS=-DCLOCKDRIFT_WERROR=ON)
clone tarball: setup
	$(call step,bash $(call q,$(MACHINES)) $@ $(scratch))
