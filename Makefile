# The two commands a user needs: `make run` and `make test`; and `make check`, the
# sanitizer build that CI runs after `make test`. Each installs whatever a fresh
# Debian or Ubuntu machine lacks first (once per command), then builds with
# scripts/cmake-build.sh (Ninja and ccache).
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Release (-O2, no debug information: half the compile time); BUILD_TYPE=RelWithDebInfo
# or Debug for a build to debug.
BUILD_TYPE ?= Release
# `make check`: everything again with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, with the libFuzzer targets, in a folder of its own.
SANITIZE_DIR ?= build-sanitize
# `make fuzz`: seconds per target, the targets, and where the corpus and the
# findings are kept (outside the repository, so a run resumes where the last
# stopped; what it finds is also copied into fuzz/regressions/).
FUZZ_TIME ?= 180
FUZZ_TARGETS ?= text lang_ini form_mailers field_templates project export publish
FUZZ_HOME ?= $(HOME)/.cache/mailquill-fuzz
# ccache rewrites paths below the repository, so a fresh clone reuses what an
# earlier build compiled; the precompiled headers need the two sloppinesses.
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= 1
export CCACHE_SLOPPINESS ?= pch_defines,time_macros,include_file_mtime,include_file_ctime
# The compiler's own list of included files stands in for a run of the preprocessor.
export CCACHE_DEPEND ?= 1
# `make install`: where the programs go (PREFIX), and a staging folder in front
# of it (DESTDIR) for whoever packs the tree up elsewhere.
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all deps test-deps windows-deps build run test check windows-check fuzz bench clean install uninstall package

all: build

deps:
	@bash scripts/install-deps.sh

# What only the tests need comes on top (browser, PHP, web server, mail sink, clang).
test-deps:
	@bash scripts/install-deps.sh --tests

build: deps
	@bash scripts/cmake-build.sh $(BUILD_DIR) $(JOBS) all -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

run: build
	$(BUILD_DIR)/bin/mailquill

# Every suite but the sanitizers': core, ui, the fuzz targets' replay, browser,
# receiver, install. Deterministic: the same commit gives the same answer everywhere.
test: test-deps
	@bash scripts/cmake-build.sh $(BUILD_DIR) $(JOBS) "all mailquill_tests" -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The core and designer suites and the fuzz replay under the sanitizers; any
# report fails the test that ran into it.
check: test-deps
	@bash scripts/cmake-build.sh $(SANITIZE_DIR) $(JOBS) "all mailquill_tests fuzz_targets" \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DMQ_FUZZ=ON
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS) -L '^(core|ui|fuzz)$$'

# The core, mailquill-cli.exe and the core tests cross-built for Windows with MinGW-w64
# into build-windows/ and run under wine, with the golden pages exported by the
# Windows program; the designer needs Qt for Windows (docs/windows-macos.md).
windows-deps:
	@bash scripts/install-deps.sh --windows

windows-check: windows-deps
	@bash scripts/windows-check.sh $(JOBS)

# The random search, never part of a test: what it finds goes to
# $(FUZZ_HOME)/findings and into fuzz/regressions/TARGET/, to be committed with its fix.
fuzz: test-deps
	@bash scripts/cmake-build.sh $(SANITIZE_DIR) $(JOBS) fuzz_targets \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DMQ_FUZZ=ON
	bash fuzz/run.sh -t $(FUZZ_TIME) -c $(FUZZ_HOME)/corpus -o $(FUZZ_HOME)/findings -r fuzz/regressions \
	  $(SANITIZE_DIR) $(FUZZ_TARGETS)

# The programs, their resources and the form mailer, the menu entry, the file
# type, the icons, the AppStream metadata and the manual pages under
# $(DESTDIR)$(PREFIX). The list of installed files is kept for `make uninstall`.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"
	DESTDIR="$(DESTDIR)" sh packaging/installed-files.sh record $(BUILD_DIR)/install_manifest.txt $(BUILD_DIR)/installed-files.txt
	$(refresh_desktop_caches)

uninstall:
	sh packaging/installed-files.sh remove $(BUILD_DIR)/installed-files.txt
	$(refresh_desktop_caches)

# The Debian package, $(BUILD_DIR)/mailquill_<version>-1_<arch>.deb.
package: build
	cd $(BUILD_DIR) && cpack -G DEB

# Installed straight into the system (no DESTDIR), the desktop learns of the
# new entry, file type and icons at once, as a package's triggers tell it.
define refresh_desktop_caches
	@if [ -z "$(DESTDIR)" ]; then \
	  share="$(PREFIX)/share"; \
	  if [ -d "$$share/mime/packages" ] && command -v update-mime-database >/dev/null; then update-mime-database "$$share/mime"; fi; \
	  if [ -d "$$share/applications" ] && command -v update-desktop-database >/dev/null; then update-desktop-database -q "$$share/applications"; fi; \
	  if [ -d "$$share/icons/hicolor" ] && command -v gtk-update-icon-cache >/dev/null; then gtk-update-icon-cache -q -t -f "$$share/icons/hicolor"; fi; \
	fi; true
endef

bench: deps
	@bash scripts/cmake-build.sh $(BUILD_DIR) $(JOBS) "all mailquill_benchmarks" -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
	bash bench/run.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) build-windows
