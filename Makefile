# The two commands a user needs: `make run` and `make test`.
# Both install whatever a fresh Debian or Ubuntu machine lacks first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD_TYPE ?= RelWithDebInfo
# The sanitizer build (clang, AddressSanitizer + UndefinedBehaviorSanitizer)
# with the fuzz targets; `make test` ends with its suites and a short fuzz run.
SANITIZE_DIR ?= build-sanitize
# `make fuzz`: seconds per target, the targets, and where the corpus and the
# findings are kept (outside the repository, so a run resumes where the last stopped).
FUZZ_TIME ?= 180
FUZZ_TARGETS ?= text lang_ini form_mailers field_templates project export
FUZZ_HOME ?= $(HOME)/.cache/mailquill-fuzz
FUZZ_SMOKE_TIME ?= 30
# `make install`: where the programs go (PREFIX), and a staging folder in front
# of it (DESTDIR) for whoever packs the tree up elsewhere.
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all deps test-deps configure build run test bench clean sanitize-build sanitize-test fuzz \
        install uninstall package

all: build

deps:
	@bash scripts/install-deps.sh

# What only the tests need comes on top (browser, PHP, web server, mail sink).
test-deps:
	@bash scripts/install-deps.sh --tests

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/bin/mailquill

test: test-deps build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory sanitize-test

sanitize-build: test-deps
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DMQ_FUZZ=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS)

# The core and designer suites under the sanitizers, then every fuzz target
# for $(FUZZ_SMOKE_TIME) seconds from its seed files (a corpus of its own that
# is thrown away, findings in $(SANITIZE_DIR)/fuzz-findings).
sanitize-test: sanitize-build
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS) -L 'core|ui'
	bash fuzz/run.sh -t $(FUZZ_SMOKE_TIME) -c "" -o $(SANITIZE_DIR)/fuzz-findings $(SANITIZE_DIR)

fuzz: sanitize-build
	bash fuzz/run.sh -t $(FUZZ_TIME) -c $(FUZZ_HOME)/corpus -o $(FUZZ_HOME)/findings $(SANITIZE_DIR) $(FUZZ_TARGETS)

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

bench: build
	bash bench/run.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
