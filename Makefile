# A thin front to CMake. `make run` shows the program at work in the
# simulated notebook; `make test` installs what is missing, builds and runs
# every test, then again under the address and undefined-behaviour sanitizers.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all build run test test-host test-sanitize test-wine bootstrap bench clean golden skin win win-i686 win-x86_64 freeimage-win run-wine run-wine-ctl

all: build

bootstrap:
	bash scripts/bootstrap.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: bootstrap build
	$(BUILD)/quellpad-sim --out out scenarios/demo.qps

test: bootstrap test-host test-wine test-sanitize

test-host: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	bash scripts/check-windows-compile.sh

test-sanitize:
	cmake -S . -B $(BUILD)-sanitize $(CMAKE_FLAGS) -DQUELLPAD_SANITIZE=ON
	cmake --build $(BUILD)-sanitize -j $(JOBS)
	cd $(BUILD)-sanitize && ctest --output-on-failure -j $(JOBS)

# The real 64-bit program under Wine on a virtual X display
# (scripts/wine-run.sh); skipped, and said so, where the script finds no
# wine64, Xvfb or the tools it drives them with (status 77).
test-wine: win-x86_64
	timeout 600 bash scripts/wine-run.sh build-win-x86_64 || [ $$? -eq 77 ]

# The real 64-bit program under Wine on your own display, with the hot-key
# stand-in (Ctrl+Alt+Q); `make run-wine-ctl VERB=toggle|quit` talks to it.
run-wine: win-x86_64
	bash scripts/run-wine.sh build-win-x86_64

VERB ?= toggle
run-wine-ctl:
	bash scripts/run-wine.sh build-win-x86_64 -- $(VERB)

# Speed and memory, measured in an optimised build of its own; not part of `make test`.
bench:
	cmake -S . -B $(BUILD)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUELLPAD_BENCH=ON
	cmake --build $(BUILD)-bench -j $(JOBS) --target quellpad_bench
	$(BUILD)-bench/bench/quellpad_bench

# Rewrites the reference images under tests/golden from what the program
# paints now. Look at every image it changes before committing it.
golden: build
	rm -rf $(BUILD)/golden
	cd $(BUILD) && QUELLPAD_REGENERATE_GOLDEN=1 ctest --output-on-failure -R '^Golden\.'
	cp $(BUILD)/golden/*.png tests/golden/
	git status --short tests/golden

# The Windows executables, cross-built: build-win-i686 (the shipped 32-bit
# program) and build-win-x86_64 (the same, for running under 64-bit Wine).
# FreeImage for Windows is built once into build-win/freeimage and kept.
WIN_CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=Release

win: win-i686 win-x86_64
	bash scripts/check-xp-imports.sh build-win-i686/*.exe build-win-i686/*.dll

freeimage-win:
	bash scripts/build-freeimage-windows.sh build-win/freeimage

win-i686 win-x86_64: win-%: freeimage-win
	cmake -S . -B build-win-$* $(WIN_CMAKE_FLAGS) \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-$*-w64-mingw32.cmake \
	  -DQUELLPAD_FREEIMAGE_DIR=$(CURDIR)/build-win/freeimage/$*
	cmake --build build-win-$* -j $(JOBS)

# Keeps build-win/freeimage: remaking it takes minutes and it changes only
# with its script.
clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(BUILD)-bench out build-win-i686 build-win-x86_64
