# Thin wrapper around CMake. `make run` builds and starts the program, `make test` builds
# and runs every test, `make bench` builds and runs the benchmarks, `make install` installs
# under PREFIX (into DESTDIR when given), `make package` builds the Debian package.
# Each target first installs the Debian packages it needs (tools/install-packages.sh, as
# root; otherwise it prints the apt-get line and stops).
BUILD ?= build
PREFIX ?= /usr/local
DESTDIR ?=
INSTALL_BUILD ?= build-install
PACKAGE_BUILD ?= build-package
PACKAGE_PREFIX ?= /usr
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_CXX ?= clang++

.PHONY: all build run run-ru test bench accuracy install package clean configure fuzz

all: build

# Configures build folder $(1) with the flags $(2) unless it holds a complete configuration
# (cmake.check_cache is written only once generation succeeded) made after the last change
# of the installed Debian packages (so that a library installed since is found). A configure
# that fails leaves no cache behind, so the next run configures again, e.g. after the
# missing package is installed.
define configure
	@if [ ! -f $(1)/CMakeCache.txt ] || [ ! -f $(1)/CMakeFiles/cmake.check_cache ] || \
	    [ /var/lib/dpkg/status -nt $(1)/CMakeFiles/cmake.check_cache ]; then \
	  cmake -S . -B $(1) $(2) || { rm -rf $(1)/CMakeCache.txt $(1)/CMakeFiles; exit 1; }; \
	  touch $(1)/CMakeFiles/cmake.check_cache; \
	fi
endef

# The developer build's install prefix lies inside the build folder, so that the programs
# of build/ never take their data from an installed tithi (`make install` builds in a
# folder of its own, INSTALL_BUILD, with PREFIX).
configure:
	@if [ -f $(BUILD)/CMakeCache.txt ] && ! grep -qx 'CMAKE_INSTALL_PREFIX:PATH=$(abspath $(BUILD))/prefix' \
	    $(BUILD)/CMakeCache.txt; then rm -f $(BUILD)/CMakeFiles/cmake.check_cache; fi
	$(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_INSTALL_PREFIX=$(abspath $(BUILD))/prefix $(CMAKE_FLAGS))

build:
	@tools/install-packages.sh build
	@$(MAKE) --no-print-directory configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/run-en && ../tithi

run-ru: build
	cd $(BUILD)/run-ru && ../tithi-ru

test:
	@tools/install-packages.sh build test
	@$(MAKE) --no-print-directory build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/tithi_bench

# Both methods against the Swiss Ephemeris (if installed) and the published phases, 1800-2099:
# the README's accuracy table, written to $(BUILD)/accuracy.md.
accuracy: build
	cmake --build $(BUILD) --target accuracy

# The programs look for their data in PREFIX/share/tithi, so the prefix is set at configure
# time, not only at install time: in a build folder of its own, INSTALL_BUILD, configured
# again with each PREFIX (the developer's BUILD is left as it is).
install:
	@tools/install-packages.sh build
	@fresh=$$([ -f $(INSTALL_BUILD)/CMakeFiles/cmake.check_cache ] || echo yes); \
	cmake -S . -B $(INSTALL_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX) \
	  -DBUILD_TESTING=OFF -DTITHI_BENCH=OFF $(CMAKE_FLAGS) || \
	  { [ -z "$$fresh" ] || rm -rf $(INSTALL_BUILD)/CMakeCache.txt $(INSTALL_BUILD)/CMakeFiles; exit 1; }
	cmake --build $(INSTALL_BUILD) -j $(JOBS)
	DESTDIR=$(DESTDIR) cmake --install $(INSTALL_BUILD)

# tithi_<version>_<arch>.deb in $(PACKAGE_BUILD), installing under PACKAGE_PREFIX.
package:
	@tools/install-packages.sh build test
	@fresh=$$([ -f $(PACKAGE_BUILD)/CMakeFiles/cmake.check_cache ] || echo yes); \
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_INSTALL_PREFIX=$(PACKAGE_PREFIX) -DBUILD_TESTING=OFF -DTITHI_BENCH=OFF $(CMAKE_FLAGS) || \
	  { [ -z "$$fresh" ] || rm -rf $(PACKAGE_BUILD)/CMakeCache.txt $(PACKAGE_BUILD)/CMakeFiles; exit 1; }
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB
	@ls $(PACKAGE_BUILD)/*.deb

fuzz:
	@tools/install-packages.sh build ci-extra
	$(call configure,$(FUZZ_BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) \
	  -DTITHI_FUZZ=ON -DBUILD_TESTING=OFF -DTITHI_BENCH=OFF $(CMAKE_FLAGS))
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_name_file fuzz_intercalary_table \
	  fuzz_batch_arguments fuzz_form fuzz_zone_file fuzz_places_file fuzz_observance_file \
	  fuzz_service_query
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(PACKAGE_BUILD) $(INSTALL_BUILD)
