# Quick start: `make run` builds and starts the editor, `make test` builds and runs every test headless.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: deps build run test install clean

deps:
	@bash scripts/install-build-deps.sh

build: deps
	@echo "Configuring and building in $(BUILD_DIR)/ ..."
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@echo "Starting Zindle Zodad Editor ..."
	$(BUILD_DIR)/app/zindle-zodad-editor

test: build
	@echo "Running the tests headless ..."
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR)
