# Quick start on a fresh Debian 12 machine (as root):
#   make demo   installs what is missing, builds, runs the demo
#   make test   installs what is missing, builds, runs every test
#   make check  the same without the soak and the long runs against tarvel-sim
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

PACKAGES = cmake ninja-build g++ pkg-config \
	qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-charts-dev qt6-svg-dev \
	libgl-dev libgtest-dev googletest xvfb xauth locales dpkg-dev desktop-file-utils appstream libxml2-utils poppler-utils \
	libqcustomplot-dev
BENCH_PACKAGES = libmodbus-dev

.PHONY: all deps bench-deps configure build demo test check soak bench package clean

all: build

deps:
	@missing=""; for p in $(PACKAGES); do \
		dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
		echo "Installing:$$missing"; \
		apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	fi

bench-deps: deps
	@for p in $(BENCH_PACKAGES); do \
		dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || \
		(apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$p); \
	done

configure: deps
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

demo: build
	@./tools/demo.sh $(BUILD)/bin

CTEST = cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

test: build
	$(CTEST)

# The fast tests for the edit-build-test loop.
check: build
	$(CTEST) -LE 'soak|slow'

soak: build
	cd $(BUILD) && TARVEL_SOAK_FAULTS=$${TARVEL_SOAK_FAULTS:-10000} ctest --output-on-failure -L soak

bench: bench-deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	@./bench/run.sh $(BUILD)/bin

# The Debian package, in the build folder: apt install ./build/tarvel_*.deb
package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD)
