# Two entry points for a fresh Debian 12 machine (as root, or a user with sudo):
#   make run    install what the game needs, build it and start it
#   make test   install what the tests need too, build, and run every test
BUILD ?= build
CMAKE_FLAGS ?=

.PHONY: run test build configure bench clean

configure:
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD)

run:
	scripts/deps.sh build
	$(MAKE) --no-print-directory build
	$(BUILD)/jeu/Chromacode

test:
	scripts/deps.sh test
	$(MAKE) --no-print-directory build
	cd $(BUILD) && ctest --output-on-failure --timeout 600 -j4

bench:
	scripts/deps.sh test
	$(MAKE) --no-print-directory build
	cmake --build $(BUILD) --target bench-outils
	bench/run.sh $(BUILD)

clean:
	rm -rf $(BUILD)
