# The two set-up commands: `make run` and `make test`; also `make bench`, `make ride` and
# `make install PREFIX=dir`.
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: deps build run test bench ride install clean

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

bench: build
	@for b in $(BUILD)/bench_*; do echo "== $$b"; $$b --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; done

ride: build
	$(BUILD)/zephyrant-ride --summary

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) build-asan build-fuzz
