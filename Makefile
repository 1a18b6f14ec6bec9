# The whole set-up on a fresh machine: `make demo` or `make test`.
BUILD      ?= build
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_TIME  ?= 600
DEB_PACKAGES := libsdl2-dev libfreetype-dev libfontconfig-dev libpng-dev libjpeg62-turbo-dev fonts-liberation \
                xvfb xauth x11-utils libgtest-dev libbenchmark-dev cmake g++ clang \
                libclang-rt-14-dev pkg-config
DEB_PACKAGES += libx11-dev
# Wayland: the client library the platform asks the compositor with, the renderer's EGL and
# software rasteriser, the frame libdecor draws, and weston with its tools for the tests.
DEB_PACKAGES += libwayland-dev libegl-mesa0 libgl1-mesa-dri libdecor-0-plugin-1-cairo weston xdotool

.PHONY: deps configure build test demo bench check-sanitize check-release fuzz readme-picture clean

deps:
	@missing=""; for p in $(DEB_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -z "$$missing" ]; then exit 0; fi; \
	if [ "$$(id -u)" = 0 ]; then \
	  echo "installing:$$missing"; \
	  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	else \
	  echo "missing packages; run: sudo apt-get install$$missing"; exit 1; \
	fi

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

demo: build
	@sh src/demo/run-demo.sh $(BUILD)

# Presenting a frame needs a display: an Xvfb of the run's own where the session has none.
bench: build
	$(if $(DISPLAY)$(WAYLAND_DISPLAY),,xvfb-run -a -s "-screen 0 1280x1024x24") $(BUILD)/bin/mrvbench --benchmark_out=$(BUILD)/bench.json --benchmark_out_format=json
	@python3 bench/ratios.py $(BUILD)/bench.json

check-sanitize: deps
	cmake -S . -B build-sanitize -DMURVANE_SANITIZE=ON -DMURVANE_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
	cmake --build build-sanitize -j $(JOBS)
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp ctest --test-dir build-sanitize --output-on-failure -j $(JOBS)

# -O3 finds what other build types do not warn of; here every warning is an error.
check-release: deps
	cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DMURVANE_WERROR=ON -DMURVANE_BENCH=OFF >/dev/null
	cmake --build build-release -j $(JOBS)
	ctest --test-dir build-release --output-on-failure -j $(JOBS)

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DMURVANE_FUZZ=ON -DMURVANE_TESTS=OFF -DMURVANE_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build-fuzz -j $(JOBS) --target fuzzers
	sh fuzz/run.sh build-fuzz $(FUZZ_TIME)

readme-picture: build
	$(BUILD)/bin/mrvform render --dpi 96 src/demo/DemoForm.dfm docs/MrvDemo.png

clean:
	rm -rf $(BUILD) build-sanitize build-release build-fuzz
