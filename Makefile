# The two set-up commands: `make run` and `make test`; also `make bench`, `make ride`,
# `make install PREFIX=dir` and `make package` (the Debian package, in the build folder).
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: deps build run test bench ride install package clean

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/zephyrant

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -O ctest.log
	@BUILD=$(BUILD) scripts/test-extra

# Every benchmark offscreen, then the window's under an X server of their own (xcb), where what users
# see costs what it costs on a real display.
BENCH_ARGS = --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
BENCH_ON_X = bench_app bench_view bench_design bench_redraw bench_charts
bench: build
	@for b in $(BUILD)/bench_*; do [ -f $$b ] && [ -x $$b ] || continue; \
	  echo "== $$b (offscreen)"; QT_QPA_PLATFORM=offscreen $$b $(BENCH_ARGS); done
	@for b in $(BENCH_ON_X); do echo "== $(BUILD)/$$b (xcb)"; \
	  xvfb-run -a -s "-screen 0 4096x2048x24 -nolisten tcp" env QT_QPA_PLATFORM=xcb $(BUILD)/$$b $(BENCH_ARGS); done

ride: build
	$(BUILD)/zephyrant-ride --summary

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	cd $(BUILD) && cpack

clean:
	rm -rf $(BUILD) build-asan build-fuzz
