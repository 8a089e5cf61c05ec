# The two commands a user needs: `make run` and `make test`.
# Both install whatever a fresh Debian or Ubuntu machine lacks first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD_TYPE ?= RelWithDebInfo

.PHONY: all deps test-deps configure build run test bench clean

all: build

deps:
	@bash scripts/install-deps.sh

# What only the tests need comes on top (browser, PHP, web server, mail sink).
test-deps:
	@bash scripts/install-deps.sh --tests

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/bin/mailquill

test: test-deps build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	bash bench/run.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
