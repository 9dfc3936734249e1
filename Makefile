# Thin wrapper around CMake so that a fresh machine needs one command.
#   make test            configure, build and run the whole suite in build/
#   make test SANITIZE=1 the same under ASan + UBSan, in build-asan/
#   make demo            build, write a sample company into demo/, run gexpalm there
#   make demo TIPO=paradox  the same with the company's files as engine tables (paradox or dbase)
#   make fuzz            build the libFuzzer targets with clang in build-fuzz/ and run each briefly
#   make windows         cross-build for Windows with mingw-w64 in build-windows/ (programs and DLLs in bin/)
#   make windows-test    the same with the tests, run under Wine, one Wine start per test program

JOBS     ?= $(shell nproc)
ifeq ($(SANITIZE),1)
BUILD    ?= build-asan
CMAKEOPT += -DGEX_SANITIZE=ON
else
BUILD    ?= build
endif
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: all configure build test demo fuzz bench clean windows windows-test

all: build

configure:
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) $(GENERATOR) $(CMAKEOPT)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

# The demo builds quietly: the compiler's lines only when the build fails.
demo: configure
	@cmake --build $(BUILD) -j $(JOBS) >$(BUILD)/demo-build.log 2>&1 || { cat $(BUILD)/demo-build.log; exit 1; }
	@./tools/demo.sh $(BUILD) $(TIPO)

fuzz:
	@test -f build-fuzz/CMakeCache.txt || CXX=clang++ CC=clang cmake -S . -B build-fuzz $(GENERATOR) -DGEX_FUZZ=ON -DGEX_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-fuzz -j $(JOBS)
	./fuzz/run build-fuzz $(FUZZ_SECONDS)

WINDOWS_BUILD := build-windows
# Release: the Linux build's optimisation without debug information
# (cmake/windows.cmake); WINDOWS_CMAKEOPT=-DCMAKE_BUILD_TYPE=RelWithDebInfo
# for a debugger.
WINDOWS_CMAKE = cmake -S . -B $(WINDOWS_BUILD) $(GENERATOR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
                -DCMAKE_BUILD_TYPE=Release $(WINDOWS_CMAKEOPT)

windows:
	@test -f $(WINDOWS_BUILD)/CMakeCache.txt -a -z "$(WINDOWS_CMAKEOPT)" || $(WINDOWS_CMAKE) -DGEX_TESTS=OFF
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

windows-test:
	$(WINDOWS_CMAKE) -DGEX_TESTS=ON
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	./tools/windows-test.sh $(WINDOWS_BUILD) $(JOBS)

bench:
	./bench/run $(BENCHOPT)

clean:
	rm -rf build build-asan build-fuzz build-release build-windows
