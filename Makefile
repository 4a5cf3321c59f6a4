# The two set-up commands: `make run` and `make test`; also `make bench` and `make ride`.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps build run test bench ride clean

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

clean:
	rm -rf $(BUILD) build-asan build-fuzz
