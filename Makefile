# The two commands of the README, and the small targets around them.
#   make          build the program, its video module, the asset generator and the assets
#                 (build/, build/assets/); no test and no benchmark
#   make run      install what is missing, build, generate the assets, show the scene
#   make test     the same set-up, then builds the tests and runs the main suite (unit,
#                 render, the golden frames, assets, end-to-end), the long tier left out
#   make test-long  the long tier: the package's build and checks, the longest runs of the
#                 program (ctest's label "long"); CI runs it after `make test`
#   make test-deep  the sanitizer build and the fuzzers (mk/robustness.mk); CI runs it last
#   make bench    builds the benchmarks (bench/) into build/
#   make install  install what `make` built under PREFIX (default /usr/local), staged under
#                 DESTDIR when given; `make uninstall` (same PREFIX and DESTDIR) removes it
#   make deb      the Debian package, orrery_VERSION_ARCH.deb, here
#   make web      the scene as a web page in build/web/ (emscripten); make web-serve shows it,
#                 make test-web tests it in headless Chromium (CI runs it after `make test`),
#                 make bench-web times it beside the desktop program (mk/web.mk)
.DEFAULT_GOAL := all
# The build's own make runs below this one: no "Entering directory" lines.
MAKEFLAGS += --no-print-directory

BUILD     ?= build
JOBS      ?= $(shell nproc)
CMAKE_ARGS ?=
XVFB      := xvfb-run -a -s "-screen 0 1920x1080x24"
PREFIX    ?= /usr/local
DESTDIR   ?=

# Debian packages, by what needs them. Each target installs only the groups it uses.
RUN_PACKAGES   := build-essential cmake pkg-config \
                  libsdl2-dev libsdl2-mixer-dev \
                  libgl-dev libglu1-mesa-dev libegl-dev libgl1-mesa-dri libglx-mesa0 \
                  libjpeg62-turbo-dev libpng-dev libmp3lame-dev \
                  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
# dpkg-shlibdeps works out the package's dependencies; CPack finds the programs with `file`.
DEB_PACKAGES   := dpkg-dev file
# stb_image is the yardstick the texture tests decode real files and written pictures with.
# The package tests build the package and check it, its menu entry and its manual page.
TEST_PACKAGES  := libgtest-dev libstb-dev xvfb xauth xdotool wmctrl x11-utils openbox \
                  $(DEB_PACKAGES) lintian desktop-file-utils groff-base
FUZZ_PACKAGES  := clang libclang-rt-14-dev
BENCH_PACKAGES := lib3ds-dev libstb-dev

.PHONY: all deps deps-test deps-fuzz deps-bench deps-deb build build-tests configure run test test-long \
        test-deep bench install uninstall deb clean

all: build
	@echo "make: built $(BUILD)/orrery; the scene's files are in $(BUILD)/assets/ (make run shows it)"

# Installs only what is missing; does nothing when every package is present. Runs apt-get
# directly as root, through sudo otherwise (sudo drops the environment, hence `env`).
define install-missing
	@missing=$$(for p in $(1); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then as_root=; \
	  elif command -v sudo >/dev/null 2>&1; then as_root=sudo; \
	  else echo "make: installing $$missing needs root or sudo" >&2; exit 1; fi; \
	  echo "Installing:" $$missing; \
	  $$as_root apt-get update && \
	  $$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	fi
endef

deps:
	$(call install-missing,$(RUN_PACKAGES))
deps-test: deps
	$(call install-missing,$(TEST_PACKAGES))
deps-fuzz: deps
	$(call install-missing,$(FUZZ_PACKAGES))
deps-bench: deps
	$(call install-missing,$(BENCH_PACKAGES))
deps-deb: deps
	$(call install-missing,$(DEB_PACKAGES))

# Configured again on every build: cheap, and it picks up packages installed since (the tests
# and the yardstick benchmarks are left out while their packages are missing; `make test` and
# `make bench` say so).
configure: deps
	@mkdir -p $(BUILD)
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS) > $(BUILD)/configure.log || \
	  { cat $(BUILD)/configure.log; exit 1; }

# The program, its module, the generator and the assets: the sources of the tests and the
# benchmarks are compiled only by the targets that run them.
build: configure
	@cmake --build $(BUILD) -j $(JOBS)

build-tests: configure
	@grep -E 'tests are left out' $(BUILD)/configure.log || true
	@cmake --build $(BUILD) -j $(JOBS) --target all tests

run: build
	@cd $(BUILD)/assets && ../orrery

# The main suite, one ctest entry a test, on every core. The GL tests' hidden windows share
# one Xvfb screen; every test that runs the program starts an Xvfb screen of its own.
test: deps-test
	@$(MAKE) build-tests
	cd $(BUILD) && $(XVFB) ctest --output-on-failure -j $(JOBS) --timeout 900 -LE long

# The long tier, the same way.
test-long: deps-test
	@$(MAKE) build-tests
	cd $(BUILD) && $(XVFB) ctest --output-on-failure -j $(JOBS) --timeout 900 -L long

# The deep tier: the whole suite and the program under the sanitizers, then the fuzzers.
test-deep: test-sanitize test-fuzz

bench: deps-bench
	@$(MAKE) configure
	@grep -E 'bench_.* left out' $(BUILD)/configure.log || true
	@cmake --build $(BUILD) -j $(JOBS) --target all benchmarks

# Installs what `make` built; builds first only when nothing is built yet. (Run through sudo
# on a tree built by a user, a build would leave files in it that only root can change; the
# install's list of files, build/install_manifest.txt, is handed back to the tree's owner.)
install:
	@[ -x $(BUILD)/orrery ] && [ -f $(BUILD)/cmake_install.cmake ] || $(MAKE) build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"
	@[ "$$(id -u)" != 0 ] || chown --reference=$(BUILD) $(BUILD)/install_manifest.txt

uninstall:
	@DESTDIR="$(DESTDIR)" cmake -DBUILD=$(BUILD) -DPREFIX="$(PREFIX)" -P cmake/Uninstall.cmake

# The package is made from the build tree as it is (CPack installs it under /usr into a
# staging folder of its own), then copied here.
deb: deps-deb
	@$(MAKE) build
	rm -f $(BUILD)/package/orrery_*.deb
	cd $(BUILD) && cpack --config CPackConfig.cmake -B package
	cp $(BUILD)/package/orrery_*.deb .

clean:
	rm -rf $(BUILD)

-include mk/*.mk
