# Two commands do everything on a fresh Debian 12 machine:
#   make run    set up, build, start the emulator with demo data and open the app
#   make test   set up, build and run every suite
# Also: make install / make uninstall (per user, prefix ~/.local unless
# PREFIX=… is given), make package (.deb and .tar.gz under build-pacote/).
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_ARGS ?=
PACOTE ?= $(BUILD)-pacote

.PHONY: all setup build ui host run test lint format bench clean install uninstall package

all: build

setup:
	@sh tools/preparar.sh

ui: setup
	npm run --silent build

host: setup ui
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

build: host

install: build
	cmake --install $(BUILD) $(if $(PREFIX),--prefix "$(PREFIX)")

uninstall:
	cmake --build $(BUILD) --target uninstall

# A system-wide package cannot replace its own program: built without self-update,
# so new versions come through the package manager.
package: setup ui
	cmake -S . -B $(PACOTE) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DKORA_AUTOATUALIZACAO=OFF $(CMAKE_ARGS)
	cmake --build $(PACOTE) -j $(JOBS) --target kora-dudi icones_desktop
	cd $(PACOTE) && cpack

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
	rm -rf $(BUILD) $(PACOTE) ui/dist
