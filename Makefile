# Thin wrapper around CMake. `make run` builds and starts the program, `make test` builds
# and runs every test, `make bench` builds and runs the benchmarks, `make install` installs
# under PREFIX (into DESTDIR when given), `make package` builds the Debian package.
BUILD ?= build
PREFIX ?= /usr/local
DESTDIR ?=
PACKAGE_BUILD ?= build-package
PACKAGE_PREFIX ?= /usr
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_CXX ?= clang++

.PHONY: all build run run-ru test bench accuracy install package clean

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/run-en && ../tithi

run-ru: build
	cd $(BUILD)/run-ru && ../tithi-ru

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/tithi_bench

# Both methods against the Swiss Ephemeris (if installed) and the published phases, 1800-2099:
# the README's accuracy table, written to $(BUILD)/accuracy.md.
accuracy: build
	cmake --build $(BUILD) --target accuracy

# The programs look for their data in PREFIX/share/tithi, so the prefix is set at configure
# time, not only at install time.
install:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	DESTDIR=$(DESTDIR) cmake --install $(BUILD)

# tithi_<version>_<arch>.deb in $(PACKAGE_BUILD), installing under PACKAGE_PREFIX.
package:
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_INSTALL_PREFIX=$(PACKAGE_PREFIX) -DBUILD_TESTING=OFF -DTITHI_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB
	@ls $(PACKAGE_BUILD)/*.deb

$(FUZZ_BUILD)/CMakeCache.txt:
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) \
	  -DTITHI_FUZZ=ON -DBUILD_TESTING=OFF -DTITHI_BENCH=OFF

fuzz: $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_name_file fuzz_intercalary_table \
	  fuzz_batch_arguments fuzz_form fuzz_zone_file fuzz_places_file
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(PACKAGE_BUILD)
