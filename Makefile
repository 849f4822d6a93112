# The two set-up commands: `make play` and `make test`. Both install missing packages first.
PRESET ?= dev
JOBS ?= $(shell nproc)

.PHONY: deps configure build test test-asan play play-headless bench format clean

deps:
	@bash tools/install-deps.sh

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

test-asan:
	@$(MAKE) --no-print-directory test PRESET=asan

play: build
	@bash tools/play.sh build/$(PRESET)

play-headless: build
	@build/$(PRESET)/src/app/brisko --headless

bench:
	@$(MAKE) --no-print-directory build PRESET=release
	@bash tools/run-benchmarks.sh build/release

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	@rm -rf build
