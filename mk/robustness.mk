# Robustness stages: the sanitizer build, the fuzzers and the soak run.
#
#   make test-sanitize   AddressSanitizer + UndefinedBehaviorSanitizer build: the whole main
#                        suite (one ctest entry per test program, the long suites apart,
#                        two at a time, longest first), then the real program for 100
#                        frames under LeakSanitizer, then the memory budget's test on the
#                        normal build (every picture at 4096 x 4096, about half a minute)
#   make test-fuzz       every fuzzer for 20 s, JOBS at a time, after replaying the crash
#                        inputs kept in fuzz/crashes/FUZZER/
#   make fuzz            every fuzzer for FUZZ_SECONDS (default 300), JOBS at a time
#   make soak            20,000 benchmark frames of the normal build with the GL error check
#                        after each frame (ORRERY_GL_CHECKS=1) and resident memory from frame
#                        1,000 to the end
#
# `make test-deep` (the Makefile) runs test-sanitize and test-fuzz; CI runs it after
# `make test`. Any sanitizer report fails the run: every sanitizer stops the process at its
# first report.

ASAN_BUILD   ?= build-asan
FUZZ_BUILD   ?= build-fuzz
TESTDATA     ?= ../shared/testdata
FUZZ_SECONDS ?= 300
FUZZ_TEST_SECONDS ?= 20
SOAK_FRAMES  ?= 20000
FUZZERS      := bmp tga jpeg model3ds textfile roombitmap

# Both instrumented trees compile at -O1 with line tables only (-g1): the level the
# sanitizers and libFuzzer are usually run at, with file and line in every report, and less
# than half the compile time of -O2 -g (the instrumented trees are built from nothing on
# every CI run).
INSTRUMENTED_FLAGS := -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"

# Leaks inside the system's graphics, windowing and sound libraries are theirs, not the
# project's; mk/lsan.supp names them one by one with the reason. The preloaded library keeps
# every library mapped to the end, so that a leak's library can be named (see its source);
# it comes before the sanitizer runtime, which is why the link-order check is off.
KEEP_LOADED := $(abspath $(ASAN_BUILD))/libkeeploaded.so
SANITIZER_ENV := \
  ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:verify_asan_link_order=0 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/mk/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  LD_PRELOAD=$(KEEP_LOADED) \
  SDL_AUDIODRIVER=dummy

.PHONY: test-sanitize sanitize-build fuzz test-fuzz fuzz-build fuzz-seeds soak

# ---------------------------------------------------------------------------------------
# Sanitizers

# Configured on every run (cheap), so a tree made before an option changed follows it.
sanitize-build: deps-test
	@mkdir -p $(ASAN_BUILD)
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(INSTRUMENTED_FLAGS) -DORRERY_SANITIZE=ON \
	  -DORRERY_BENCH=OFF -DORRERY_CTEST_PER_PROGRAM=ON $(CMAKE_ARGS) > $(ASAN_BUILD)/configure.log || \
	  { cat $(ASAN_BUILD)/configure.log; exit 1; }
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target all tests

$(KEEP_LOADED): mk/keep-libraries-loaded.c
	@mkdir -p $(ASAN_BUILD)
	cc -shared -fPIC -O2 -o $@ $<

test-sanitize: sanitize-build $(KEEP_LOADED)
	cd $(ASAN_BUILD) && $(XVFB) env $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS) --timeout 1800
	@echo "== the program under the sanitizers: start-up, 100 frames, shutdown"
	@cd $(ASAN_BUILD)/assets && rm -f ../leak-run.log && \
	  if $(XVFB) env $(SANITIZER_ENV) ../orrery --frames 100 2> ../leak-run.log; then status=0; else status=$$?; fi; \
	  cat ../leak-run.log; \
	  if grep -qE 'Sanitizer|runtime error:' ../leak-run.log; then \
	    echo "test-sanitize: the run above has a sanitizer report"; exit 1; fi; \
	  if [ $$status -ne 0 ]; then echo "test-sanitize: orrery ended with status $$status"; exit 1; fi; \
	  echo "test-sanitize: 100 frames, no sanitizer report, no leak"
	@echo "== the memory budget: every picture at 4096 x 4096, on the normal build"
	@$(MAKE) --no-print-directory build
	cd $(BUILD) && env ORRERY_DEEP_TESTS=1 ctest --output-on-failure -R '^e2e\.PictureBudget\.' --timeout 900

# ---------------------------------------------------------------------------------------
# Fuzzing (Clang's libFuzzer; the whole project is built with coverage and the sanitizers)

$(FUZZ_BUILD)/CMakeCache.txt: | deps-fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(INSTRUMENTED_FLAGS) \
	  -DORRERY_FUZZ=ON -DORRERY_SANITIZE=ON -DORRERY_TESTS=OFF -DORRERY_BENCH=OFF \
	  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link

fuzz-build: deps-fuzz $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZERS))

# Seeds: the third-party files when ../shared/testdata is there, the generated assets and the
# shader sources. Copied under flattened names (two folders may hold the same name).
define copy-seeds
	@mkdir -p $(FUZZ_BUILD)/seeds/$(1)
	@for dir in $(2); do [ -d "$$dir" ] || continue; \
	  find "$$dir" -type f \( $(3) \) -size +0 | while read -r f; do \
	    cp -f "$$f" "$(FUZZ_BUILD)/seeds/$(1)/$$(echo "$$f" | tr '/' '_')"; done; done
endef

fuzz-seeds: build
	@rm -rf $(FUZZ_BUILD)/seeds
	$(call copy-seeds,bmp,$(TESTDATA)/bmp $(TESTDATA)/3ds $(BUILD)/assets,-iname '*.bmp')
	$(call copy-seeds,roombitmap,$(TESTDATA)/bmp $(TESTDATA)/3ds $(BUILD)/assets,-iname '*.bmp')
	$(call copy-seeds,tga,$(TESTDATA)/tga $(BUILD)/assets,-iname '*.tga')
	$(call copy-seeds,jpeg,$(TESTDATA)/jpg $(TESTDATA)/3ds $(BUILD)/assets,-iname '*.jpg' -o -iname '*.jpeg')
	$(call copy-seeds,model3ds,$(TESTDATA)/3ds $(BUILD)/assets,-iname '*.3ds')
	$(call copy-seeds,textfile,shaders,-name '*.vert' -o -name '*.frag')

# The longest input each fuzzer makes: room for the small seeds whole and for the headers
# and first rows of the large ones (libFuzzer cuts longer seeds to this length).
FUZZ_MAX_LEN_bmp        := 65536
FUZZ_MAX_LEN_roombitmap := 65536
FUZZ_MAX_LEN_tga        := 65536
FUZZ_MAX_LEN_jpeg       := 131072
FUZZ_MAX_LEN_model3ds   := 262144
FUZZ_MAX_LEN_textfile   := 16384
# The same as name=length pairs, the fuzzers' list for mk/run-fuzzers.sh.
FUZZ_MAX_LENS = $(foreach f,$(FUZZERS),$(f)=$(FUZZ_MAX_LEN_$(f)))

# $(1): seconds per fuzzer; $(JOBS) of them run at a time (mk/run-fuzzers.sh says what stops
# one and where its input is left).
run-fuzzers = @bash $(CURDIR)/mk/run-fuzzers.sh $(1) $(JOBS) $(FUZZ_BUILD) $(FUZZ_MAX_LENS)

fuzz: fuzz-build fuzz-seeds
	$(call run-fuzzers,$(FUZZ_SECONDS))

test-fuzz: fuzz-build fuzz-seeds
	$(call run-fuzzers,$(FUZZ_TEST_SECONDS))

# ---------------------------------------------------------------------------------------
# Soak: the normal build with the per-frame GL error check switched on (ORRERY_GL_CHECKS=1);
# the benchmark's JSON gives the resident memory every 1,000 frames.

soak: deps-test build
	cd $(BUILD)/assets && \
	  if ORRERY_GL_CHECKS=1 SDL_AUDIODRIVER=dummy $(XVFB) ../orrery --benchmark $(SOAK_FRAMES) \
	       --benchmark-json ../soak.json > ../soak.out 2> ../soak.err; then status=0; else status=$$?; fi; \
	  cat ../soak.out; sh $(CURDIR)/mk/soak-report.sh ../soak.err ../soak.json $$status
