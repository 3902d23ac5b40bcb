# Thin wrapper over CMake. `make test` and `make run` do the whole set-up on a
# fresh Debian 12 machine.
BUILD ?= build
JOBS ?= $(shell nproc)
ARGS ?=
# Tests run in a private HOME, TMPDIR and TALVO_HOME below the build tree.
TESTENV = $(abspath $(BUILD))/testenv

.PHONY: all deps configure build test run clean

all: build

deps:
	sh scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	rm -rf $(TESTENV) && mkdir -p $(TESTENV)/home $(TESTENV)/tmp $(TESTENV)/talvohome
	cd $(BUILD) && env QT_QPA_PLATFORM=offscreen HOME=$(TESTENV)/home TMPDIR=$(TESTENV)/tmp \
	  TALVO_HOME=$(TESTENV)/talvohome TALVO_TEST_TMP=$(TESTENV)/tmp \
	  ctest -j $(JOBS) --output-on-failure --timeout 600

run: build
	./$(BUILD)/talvo $(ARGS)

clean:
	rm -rf $(BUILD)
