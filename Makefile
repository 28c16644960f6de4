# Bayside: `make run` plays, `make test` tests. Both install dependencies and build first.
BUILD_RELEASE ?= build/release
BUILD_TEST    ?= build/asan
JOBS          ?= $(shell nproc 2>/dev/null || echo 2)
ARGS          ?=
PREFIX        ?= /usr/local
BUILD_FUZZ    ?= build/fuzz
# `make soak`: seeds per mode and seconds of play per seed; `make fuzz`: seconds per fuzzer.
SOAK_SEEDS    ?= 64
SOAK_SECONDS  ?= 60
FUZZ_SECONDS  ?= 60

.PHONY: all deps build run test-config test bench install soak fuzz format clean

all: build

deps:
	@scripts/install-deps

$(BUILD_RELEASE)/build.ninja: | deps
	cmake -S . -B $(BUILD_RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBAYSIDE_TESTS=OFF -DBAYSIDE_BENCH=ON

build: deps $(BUILD_RELEASE)/build.ninja
	cmake --build $(BUILD_RELEASE) -j $(JOBS) --target bayside

run: build
	$(BUILD_RELEASE)/bayside $(ARGS)

$(BUILD_TEST)/build.ninja: | deps
	cmake -S . -B $(BUILD_TEST) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBAYSIDE_SANITIZE=ON -DBAYSIDE_TESTS=ON -DBAYSIDE_WERROR=ON

# The test build fails on any new warning, also in a build directory made before the option.
test-config: deps $(BUILD_TEST)/build.ninja
	@grep -q '^BAYSIDE_WERROR:BOOL=ON' $(BUILD_TEST)/CMakeCache.txt || cmake -DBAYSIDE_WERROR=ON $(BUILD_TEST)

test: test-config
	cmake --build $(BUILD_TEST) -j $(JOBS)
	cd $(BUILD_TEST) && ctest --output-on-failure -j $(JOBS)

# Every benchmark runs even when one fails; the failed ones are named at the end.
bench: deps $(BUILD_RELEASE)/build.ninja
	cmake --build $(BUILD_RELEASE) -j $(JOBS)
	@failed=""; for b in $(BUILD_RELEASE)/bench/bench_*; do echo "== $$b"; $$b || failed="$$failed $$(basename $$b)"; done; \
	  if [ -n "$$failed" ]; then echo "benchmarks that failed:$$failed"; exit 1; fi

# Installs the executable, its menu entry and icons: `make install PREFIX=/usr DESTDIR=pkg`.
install: build
	cmake --build $(BUILD_RELEASE) -j $(JOBS) --target bayside bayside_icons
	cmake --install $(BUILD_RELEASE) --prefix $(PREFIX)

# Random play in every mode over many seeds, on the sanitizer build.
soak: test-config
	cmake --build $(BUILD_TEST) -j $(JOBS) --target bayside bayside_soak
	$(BUILD_TEST)/tests/bayside_soak --bayside $(BUILD_TEST)/bayside --seeds $(SOAK_SEEDS) \
	  --seconds $(SOAK_SECONDS) --work $(BUILD_TEST)/soak

$(BUILD_FUZZ)/build.ninja: | deps
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DBAYSIDE_FUZZ=ON -DBAYSIDE_TESTS=OFF -DBAYSIDE_WERROR=ON

# libFuzzer on the scenario parser, the remote configuration reader and the preference values.
fuzz: deps $(BUILD_FUZZ)/build.ninja
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzzers
	scripts/run-fuzzers $(BUILD_FUZZ) $(FUZZ_SECONDS)

format:
	@find src tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
