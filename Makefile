# The user's door: make demo, make test.
PRESET ?= default
BUILD_DIR := build/$(PRESET)
# Debian packages the program needs to build (the test framework too: the
# configuration reads it), and those only the tests and benchmarks use
# (inkscape and xvfb: the test that runs Inkscape).
BUILD_PACKAGES := build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev libpugixml-dev zlib1g-dev \
  libfmt-dev lib2geom-dev libboost-dev libfreetype-dev libfontconfig-dev libharfbuzz-dev fonts-dejavu-core libcli11-dev nlohmann-json3-dev
TEST_PACKAGES := libbenchmark-dev python3 libpng-dev librsvg2-bin inkscape xvfb xauth
PACKAGES := $(BUILD_PACKAGES) $(TEST_PACKAGES)

.PHONY: all deps deps-build configure build test demo install install-inkscape package pictures clean format fuzz-long

all: build

# $(call install-missing,PACKAGES): installs those not installed (as root),
# or names them.
define install-missing
@missing=""; \
for p in $(1); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
if [ -n "$$missing" ]; then \
  if [ "$$(id -u)" -eq 0 ]; then \
    echo "installing:$$missing"; \
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
  else \
    echo "missing Debian packages:$$missing"; \
    echo "run as root: apt-get install$$missing   (or: sudo make deps)"; \
    exit 1; \
  fi; \
fi
endef

deps:
	$(call install-missing,$(PACKAGES))

deps-build:
	$(call install-missing,$(BUILD_PACKAGES))

$(BUILD_DIR)/build.ninja:
	cmake --preset $(PRESET)

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build --preset $(PRESET)

test: build
	ctest --preset $(PRESET) -j2

# The program, its plug-in and what they read, nothing of the tests (a few
# minutes on two cores); then the gallery of every feature.
demo: deps-build $(BUILD_DIR)/build.ninja
	@echo "building the program and the plug-in (the tests are built by make test)"
	cmake --build --preset $(PRESET) --target vertigon-demo
	$(BUILD_DIR)/bin/vertigon demo --out out/gallery

# Installs into PREFIX (default /usr/local; as root, or PREFIX=$$HOME/.local).
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# The features in Inkscape's Extensions menu of this user, running this
# build's program (INKSCAPE_PROGRAM=... for another).
INKSCAPE_PROGRAM ?= $(CURDIR)/$(BUILD_DIR)/bin/vertigon
install-inkscape: build
	python3 inkscape/vertigon_inkscape.py --write-inx \
	  "$${XDG_CONFIG_HOME:-$$HOME/.config}/inkscape/extensions" $(INKSCAPE_PROGRAM) --bake

# The Debian package, in $(BUILD_DIR)/package/.
package: build
	cpack --config $(BUILD_DIR)/CPackConfig.cmake -B $(BUILD_DIR)/package

# The manual's and help pages' pictures made again by `vertigon demo`.
pictures: build
	$(BUILD_DIR)/bin/vertigon demo --out $(BUILD_DIR)/pictures --quiet
	for f in help/pages/images/*.svg; do \
	  b=$$(basename $$f); if [ -f $(BUILD_DIR)/pictures/$$b ]; then cp $(BUILD_DIR)/pictures/$$b $$f; fi; \
	done

format:
	git ls-files '*.cpp' '*.hpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build

# One fuzz target for hours: make fuzz-long TARGET=svg_fuzz SECONDS=14400.
# What it finds that adds coverage, and every crash input, goes into
# tests/fuzz/corpus/TARGET/ (commit it; CI replays the whole corpus).
SECONDS ?= 3600
fuzz-long:
	@test -n "$(TARGET)" || { echo "usage: make fuzz-long TARGET=NAME [SECONDS=N]  (NAME: see tests/fuzz/CMakeLists.txt)"; exit 2; }
	test -f build/fuzz/build.ninja || cmake --preset fuzz
	cmake --build --preset fuzz --target $(TARGET)
	tests/fuzz/fuzz_long.sh build/fuzz $(TARGET) $(SECONDS)
