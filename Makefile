# A thin front to CMake. `make run` shows the program at work in the
# simulated notebook; `make test` installs what is missing, builds and runs
# every test, then again under the address and undefined-behaviour sanitizers,
# and each fuzz target for a few seconds.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all format build build-sim run test test-host test-sanitize test-fuzz build-fuzz test-wine test-wine-i686 bootstrap bootstrap-host bench bench-wine clean golden skin win win-i686 win-x86_64 freeimage-win run-wine run-wine-ctl build-sanitize soak soak-setup storm-wine screens

all: build

# Every C and C++ source laid out as .clang-format says (scripts/format.sh).
format:
	bash scripts/format.sh

# Only what the host build needs for `make run`; everything for `make test`.
bootstrap:
	bash scripts/bootstrap.sh all

bootstrap-host:
	bash scripts/bootstrap.sh host

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# The scenario runner alone: the first command builds no tests.
build-sim: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target quellpad-sim

run: bootstrap-host build-sim
	$(BUILD)/quellpad-sim --out out scenarios/demo.qps

test: bootstrap test-host test-wine test-wine-i686 test-sanitize test-fuzz

# Configured again so that tools installed since `make run` (windres) are found.
test-host:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	bash scripts/check-windows-compile.sh

test-sanitize: build-sanitize
	cd $(BUILD)-sanitize && ctest --output-on-failure -j $(JOBS)

build-sanitize:
	cmake -S . -B $(BUILD)-sanitize $(CMAKE_FLAGS) -DQUELLPAD_SANITIZE=ON
	cmake --build $(BUILD)-sanitize -j $(JOBS)

# The fuzz targets (tests/fuzz, docs/fuzzing.md) built as the README says,
# each then run for FUZZ_SECONDS from an empty corpus.
FUZZ_SECONDS ?= 5
FUZZ_TARGETS = $(basename $(notdir $(wildcard tests/fuzz/*_fuzz.cpp)))
test-fuzz: build-fuzz
	@for target in $(FUZZ_TARGETS); do \
	  log=$(BUILD)-fuzz/$$target.log; \
	  if timeout $$(($(FUZZ_SECONDS) + 60)) $(BUILD)-fuzz/tests/fuzz/$$target -max_total_time=$(FUZZ_SECONDS) \
	       -print_final_stats=1 -artifact_prefix=$(BUILD)-fuzz/$$target- >$$log 2>&1; then \
	    echo "$$target: $$(sed -n 's/^stat::number_of_executed_units: *//p' $$log) inputs in $(FUZZ_SECONDS) s, no finding"; \
	  else \
	    echo "$$target failed; the end of $$log:"; tail -n 40 $$log; exit 1; \
	  fi; \
	done

build-fuzz:
	cmake -S . -B $(BUILD)-fuzz $(CMAKE_FLAGS) -DCMAKE_CXX_COMPILER=clang++ -DQUELLPAD_FUZZ=ON -DQUELLPAD_TESTS=OFF
	cmake --build $(BUILD)-fuzz -j $(JOBS)

# Random scenarios under the sanitizers (tools/soak): `make soak SEED=7
# EVENTS=1000000`. A failing run is printed shrunk to a minimal scenario.
SEED ?= 1
EVENTS ?= 100000
soak: build-sanitize
	$(BUILD)-sanitize/quellpad-soak $(SEED) $(EVENTS) --jobs 4 --keep-going

# The real 64-bit program under Wine on a virtual X display, as on Vista
# (scripts/wine-run.sh) and as on XP beside the colour engine
# (scripts/wine-run-xp.sh), and its setup installed, upgraded and removed
# again in a prefix of its own, its power schemes, its defaults beside the
# vendor's parts, an upgrade from the last release (whose setup it builds
# once from its commit) and its finish page (scripts/wine-install-check.sh); each skipped,
# and said so, where the script finds no wine64, X server or the tools it
# drives them with (status 77). The Vista run again with the prefix
# reporting Windows 10. The power manager's four modes on Windows 7, 10 and
# 11 (scripts/wine-power-modes.sh).
test-wine: win-x86_64
	cd build-win-x86_64 && timeout 1200 ctest --output-on-failure -L wine-scenario
	timeout 600 bash scripts/wine-run.sh build-win-x86_64 || [ $$? -eq 77 ]
	WINE_WINDOWS_VERSION=win10 timeout 600 bash scripts/wine-run.sh build-win-x86_64 build-win-x86_64/wine-run-win10 || [ $$? -eq 77 ]
	timeout 900 bash scripts/wine-run-xp.sh build-win-x86_64 || [ $$? -eq 77 ]
	timeout 600 bash scripts/wine-run-dpi.sh build-win-x86_64 || [ $$? -eq 77 ]
	timeout 1500 bash scripts/wine-install-check.sh build-win-x86_64/quellpad-setup.exe || [ $$? -eq 77 ]
	timeout 300 bash scripts/wine-power-modes.sh build-win-x86_64 || [ $$? -eq 77 ]
	timeout 300 bash scripts/wine-hotkey-settings.sh build-win-x86_64 || [ $$? -eq 77 ]
	timeout 600 bash scripts/wine-storm.sh build-win-x86_64 20261216 5000 || [ $$? -eq 77 ]
	timeout 600 bash scripts/wine-storm.sh build-win-x86_64 1331 2000 || [ $$? -eq 77 ]
	SHRINK_LIMIT=300 timeout 900 bash scripts/wine-setup-soak.sh build-win-x86_64/quellpad-setup.exe 20270103 60 || [ $$? -eq 77 ]

# Random messages to the panel and the companions under Wine, toggles in
# between (scripts/wine-storm.sh): `make storm-wine SEED=7 COUNT=50000`.
COUNT ?= 50000
storm-wine: win-x86_64
	bash scripts/wine-storm.sh build-win-x86_64 $(SEED) $(COUNT)

# A seeded random walk of setup operations under Wine, the setup's invariants
# checked after every step (scripts/wine-setup-soak.sh, docs/soak.md):
# `make soak-setup SEED=7 STEPS=500`. A failing walk is printed shrunk.
STEPS ?= 200
soak-setup: win-x86_64
	bash scripts/wine-setup-soak.sh build-win-x86_64/quellpad-setup.exe $(SEED) $(STEPS)

# The shipped 32-bit program under 32-bit Wine, which qemu runs here
# (scripts/wine-run-i686.sh), and the shipped 32-bit setup installed and
# removed (scripts/wine-install-i686.sh); driven and checked by the 64-bit
# tools. Skipped, and said so, where 32-bit Wine cannot start.
test-wine-i686: win-i686 win-x86_64
	timeout 2400 bash scripts/wine-run-i686.sh build-win-i686 build-win-x86_64 || [ $$? -eq 77 ]
	timeout 2400 bash scripts/wine-install-i686.sh build-win-i686/quellpad-setup.exe build-win-x86_64 || [ $$? -eq 77 ]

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

# The real program's start, show and memory under Wine beside a trivial
# Win32 program's (scripts/bench-wine.sh); not part of `make test`.
bench-wine: win-x86_64
	bash scripts/bench-wine.sh build-win-x86_64

# Makes the screenshots kept under docs/screens anew: the demo's now, the
# Wine runs' from their last run (make test-wine); docs/screens/sources.txt
# says which run makes which. Look at each before committing it.
screens: build-sim
	bash scripts/kept-screens.sh regenerate $(BUILD)/quellpad-sim

# Rewrites the reference images under tests/golden from what the program
# paints now. Look at every image it changes before committing it.
golden: build
	rm -rf $(BUILD)/golden
	cd $(BUILD) && QUELLPAD_REGENERATE_GOLDEN=1 ctest --output-on-failure -R '^Golden'
	cp $(BUILD)/golden/*.png tests/golden/
	git status --short tests/golden

# The Windows executables, cross-built: build-win-i686 (the shipped 32-bit
# program) and build-win-x86_64 (the same, for running under 64-bit Wine).
# FreeImage for Windows is built once into build-win/freeimage and kept.
WIN_CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=Release

# The programs' imports are held to XP's; the setup is NSIS's own stub.
win: win-i686 win-x86_64
	bash scripts/check-xp-imports.sh $$(ls build-win-i686/*.exe | grep -v '/quellpad-setup\.exe$$') build-win-i686/*.dll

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
	rm -rf $(BUILD) $(BUILD)-sanitize $(BUILD)-bench $(BUILD)-fuzz out build-win-i686 build-win-x86_64
