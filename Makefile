# The two set-up commands: `make play` and `make test`. Both install missing packages first.
PRESET ?= dev
JOBS ?= $(shell nproc)
# Extra cache settings for the configure step, e.g. CMAKE_ARGS=-DBRISKO_DEBUG_INFO=lines.
CMAKE_ARGS ?=

.PHONY: deps configure build test test-asan test-arm64 play play-headless bench format format-check clean

deps:
	@bash tools/install-deps.sh

configure: deps
	@cmake --preset $(PRESET) $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

test-asan:
	@$(MAKE) --no-print-directory test PRESET=asan

# The whole suite cross-built for 64-bit ARM and run under qemu (slow; not part of CI).
test-arm64:
	@bash tools/install-deps.sh --arm64
	@cmake --preset arm64 >/dev/null
	@cmake --build --preset arm64 -j $(JOBS)
	@ctest --preset arm64 -j $(JOBS)

# Extra options for the game, e.g. make play ARGS="--size 720x1280" or make play-headless ARGS="--seconds 30".
ARGS ?=

# The local servers in the background, then the game in a window (the headless boot without a display).
play: build
	@bash tools/play.sh build/$(PRESET) $(ARGS)

# brisko-headless is `brisko --headless` without loading the window libraries first.
play-headless: build
	@build/$(PRESET)/src/app/brisko-headless $(ARGS)

bench:
	@$(MAKE) --no-print-directory build PRESET=release
	@bash tools/run-benchmarks.sh build/release

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

format-check:
	@bash tools/check-format.sh

clean:
	@rm -rf build
