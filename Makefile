# Two commands do everything on a fresh Debian 12 machine:
#   make run    set up, build, start the emulator with demo data and open the app
#   make test   set up, build and run every suite
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all setup build ui host run test lint format bench clean

all: build

setup:
	@sh tools/preparar.sh

ui: setup
	npm run --silent build

host: setup ui
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

build: host

run: build
	@sh tools/rodar.sh $(BUILD)

lint: setup
	@sh tools/lint.sh

test: build lint
	@BUILD=$(BUILD) xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" dbus-run-session -- sh tests/inner.sh

bench: build
	@BUILD=$(BUILD) xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" dbus-run-session -- sh bench/rodar.sh

format:
	clang-format -i $$(git ls-files '*.cpp' '*.hpp')
	npx prettier --write ui tests

clean:
	rm -rf $(BUILD) ui/dist
