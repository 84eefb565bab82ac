# The two commands of the README, and the small targets around them.
#   make run    install what is missing, build, generate the assets, show the scene
#   make test   the same set-up, then every test
BUILD     ?= build
JOBS      ?= $(shell nproc)
CMAKE_ARGS ?=
XVFB      := xvfb-run -a -s "-screen 0 1920x1080x24"

# Debian packages the build, the program, the tests and the benchmarks need.
PACKAGES := build-essential cmake pkg-config git \
            libsdl2-dev libsdl2-mixer-dev \
            libgl-dev libglu1-mesa-dev libegl-dev libgl1-mesa-dri libglx-mesa0 \
            libjpeg62-turbo-dev libpng-dev libmp3lame-dev \
            libgtest-dev libgmock-dev libbenchmark-dev \
            xvfb xauth xdotool wmctrl x11-utils openbox \
            lib3ds-dev libstb-dev clang libclang-rt-14-dev

.PHONY: all deps build run test clean

# Further test stages (the sanitizer build, fuzzing) name themselves in TEST_STAGES from
# mk/*.mk; `make test` runs them after the main suite.
TEST_STAGES :=
-include mk/*.mk

all: build

# Installs only what is missing; does nothing when every package is present. Runs apt-get
# directly as root, through sudo otherwise (sudo drops the environment, hence `env`).
deps:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then as_root=; \
	  elif command -v sudo >/dev/null 2>&1; then as_root=sudo; \
	  else echo "make deps: installing $$missing needs root or sudo" >&2; exit 1; fi; \
	  echo "Installing:" $$missing; \
	  $$as_root apt-get update && \
	  $$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	fi

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/assets && ../orrery

test: build
	cd $(BUILD) && $(XVFB) ctest --output-on-failure --timeout 900
	@for stage in $(TEST_STAGES); do $(MAKE) --no-print-directory $$stage || exit 1; done

clean:
	rm -rf $(BUILD)
