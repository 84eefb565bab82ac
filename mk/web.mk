# The scene in a browser (web/ with its shaders, render/webgl/, platform/web/):
#   make web        Debian's emscripten (installed when missing) builds the page into
#                   build/web/: index.html, its icon, the script, the WebAssembly, the data
#                   packed from build/assets (made by `make`) and the music beside it
#   make web-serve  serves build/web on localhost with Python's own server
#   make test-web   the page in headless Chromium (tests/web/); CI runs it after `make test`
#   make bench-web  the page's median frame time beside the desktop program's (bench/web/)
WEB_OUT      := $(BUILD)/web
WEB_STAGE    := $(BUILD)/web-stage
WEB_PORT     ?= 8036
# Debian's Python, which has the Debian packages (Selenium, NumPy, PIL) installed above.
WEB_PYTHON   := /usr/bin/python3
# Debian's emscripten finds its node modules only here, and builds nothing from the network.
WEB_ENV      := NODE_PATH=/usr/share/nodejs
WEB_PACKAGES := emscripten
WEB_TEST_PACKAGES := chromium chromium-driver python3-selenium python3-numpy python3-pil \
                     xvfb xauth

.PHONY: web web-serve test-web bench-web deps-web deps-web-test

deps-web: deps
	$(call install-missing,$(WEB_PACKAGES))
deps-web-test: deps-web
	$(call install-missing,$(WEB_TEST_PACKAGES))

web: deps-web
	@$(MAKE) --no-print-directory build
	rm -rf $(WEB_STAGE)
	mkdir -p $(WEB_STAGE)/assets $(WEB_STAGE)/shaders $(WEB_OUT)
	cp $(BUILD)/assets/*.3ds $(BUILD)/assets/*.bmp $(BUILD)/assets/*.jpg $(BUILD)/assets/*.tga \
	   $(WEB_STAGE)/assets/
	cp web/shaders/* $(WEB_STAGE)/shaders/
	@$(WEB_ENV) emcmake cmake -S web -B $(BUILD)/web-cmake -DCMAKE_BUILD_TYPE=Release \
	  -DORRERY_STAGE=$(abspath $(WEB_STAGE)) -DORRERY_WEB_OUT=$(abspath $(WEB_OUT)) \
	  > $(BUILD)/web-configure.log 2>&1 || { cat $(BUILD)/web-configure.log; exit 1; }
	@# The data is packed when the script is linked: linked again for the files of this build.
	rm -f $(WEB_OUT)/orrery.js
	$(WEB_ENV) cmake --build $(BUILD)/web-cmake -j $(JOBS)
	cp $(BUILD)/assets/orvel.mp3 $(WEB_OUT)/
	@echo "make: the page is in $(WEB_OUT)/ (make web-serve shows it)"

web-serve:
	@[ -f $(WEB_OUT)/index.html ] || $(MAKE) --no-print-directory web
	@echo "Serving the page at http://localhost:$(WEB_PORT)/ (Ctrl+C stops)"
	cd $(WEB_OUT) && $(WEB_PYTHON) -m http.server $(WEB_PORT) --bind 127.0.0.1

test-web: deps-web-test
	@$(MAKE) --no-print-directory web
	cd $(BUILD)/assets && $(XVFB) $(WEB_PYTHON) $(CURDIR)/tests/web/page_test.py \
	  --page $(abspath $(WEB_OUT)) --desktop $(abspath $(BUILD))/orrery

bench-web: deps-web-test
	@$(MAKE) --no-print-directory web
	cd $(BUILD)/assets && $(XVFB) $(WEB_PYTHON) $(CURDIR)/bench/web/frame_time.py \
	  --page $(abspath $(WEB_OUT)) --desktop $(abspath $(BUILD))/orrery
