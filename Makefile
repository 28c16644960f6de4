# Bayside: `make run` plays, `make test` tests. Both install dependencies and build first.
BUILD_RELEASE ?= build/release
BUILD_TEST    ?= build/asan
JOBS          ?= $(shell nproc 2>/dev/null || echo 2)
ARGS          ?=
PREFIX        ?= /usr/local

.PHONY: all deps build run test-config test bench install format clean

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

bench: deps $(BUILD_RELEASE)/build.ninja
	cmake --build $(BUILD_RELEASE) -j $(JOBS)
	@for b in $(BUILD_RELEASE)/bench/bench_*; do echo "== $$b"; $$b || exit 1; done

# Installs the executable, its menu entry and icons: `make install PREFIX=/usr DESTDIR=pkg`.
install: build
	cmake --build $(BUILD_RELEASE) -j $(JOBS) --target bayside bayside_icons
	cmake --install $(BUILD_RELEASE) --prefix $(PREFIX)

format:
	@find src tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
