# Two commands for a fresh Debian/Ubuntu machine: `make run` and `make test`.
BUILD   ?= build
APP     ?= app
JOBS    ?= $(shell nproc)
# What the program needs to build and run (python3 runs the include check the build starts with).
PACKAGES = g++ lld cmake make ninja-build python3 qt6-base-dev libsqlite3-dev fonts-dejavu-core
# What the tests and the benchmarks add: node runs the checks of the shipped reference data, and the
# benchmarks compare with the sqlite3 shell.
TEST_PACKAGES = nodejs sqlite3
# What `make format` and `make format-check` use, and nothing else.
FORMAT_PACKAGES = clang-format
# The build type of $(BUILD) when it is first configured (CI builds Release, see .ci/run).
BUILD_TYPE ?= RelWithDebInfo
# Extra options for every CMake configure, e.g. CMAKE_ARGS=-DVEXA_WERROR=ON (what CI uses).
CMAKE_ARGS ?=
# New build folders use Ninja, which starts each compile as soon as its own inputs are ready and
# checks a built tree in a fraction of a second; a folder configured before keeps its generator.
export CMAKE_GENERATOR ?= Ninja

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

SANITIZE_BUILD ?= build-sanitize
# gcc's undefined leaves out float-cast-overflow (a double too large for the integer it is cast
# to), and its -fno-sanitize-recover=undefined does not cover it either: both name it.
SANITIZE_FLAGS = -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow \
  -fno-omit-frame-pointer
# The sanitizer and fuzz builds keep line tables only: their reports name each frame's function, file
# and line, and the compiler writes less than half the debug information.
LINE_TABLES = -g1

.PHONY: all deps test-deps program build run test sanitize bench fuzz format format-version format-check clean

all: build

# Installs those of the given packages that dpkg says are missing, with one apt-get update first.
install_missing = missing=""; for p in $(1); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -q && $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing; \
	fi

# The program's packages; test-deps adds those of the tests and the benchmarks.
deps:
	@$(call install_missing,$(PACKAGES))

test-deps:
	@$(call install_missing,$(PACKAGES) $(TEST_PACKAGES))

# Configures $(BUILD) the first time; later builds keep its settings.
configure = [ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS)

# What `make run` installs: the program (its data files and help pages are copied as they are), and
# nothing of the tests or the benchmarks.
program: deps
	$(configure)
	cmake --build $(BUILD) -j $(JOBS) --target vexa_installed

# Everything: the program, the tests and the benchmarks.
build: test-deps
	$(configure)
	cmake --build $(BUILD) -j $(JOBS)

# The program runs from app/, where its database VexaDB.rbd lives; build/ can be deleted safely.
run: program
	cmake --install $(BUILD) --prefix $(APP) >/dev/null
	cd $(APP) && ./Vexa

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The tests built with AddressSanitizer and UndefinedBehaviorSanitizer in a folder of their own,
# then run; any memory error, leak or undefined behaviour fails the test that met it. The benchmarks
# are left out: they run no checks, and the main build compiles them.
sanitize: test-deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVEXA_BENCHMARKS=OFF -DVEXA_TEST_TIMEOUT=360 $(CMAKE_ARGS) \
	  -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_CXX_FLAGS_DEBUG="$(LINE_TABLES)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)"
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

bench: test-deps
	$(configure)
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@for b in $(BUILD)/bench/bench_*; do if [ -f "$$b" ] && [ -x "$$b" ]; then "$$b" || exit 1; fi; done

# The text readers (the five reloads and the import) fuzzed with clang's libFuzzer, each for
# FUZZ_SECONDS, in a build of their own with the same CMAKE_ARGS as the others (CI's warnings as
# errors); findings land in $(FUZZ_BUILD)/findings.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_PACKAGES = clang libclang-rt-dev
FUZZ_FLAGS = -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer

fuzz:
	@$(call install_missing,$(PACKAGES) $(FUZZ_PACKAGES))
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DVEXA_FUZZ=ON $(CMAKE_ARGS) \
	  -DCMAKE_CXX_FLAGS="$(FUZZ_FLAGS)" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 $(LINE_TABLES) -DNDEBUG"
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The sources formatted by .clang-format: `make format` rewrites them in place, `make format-check`
# changes nothing and fails, naming each file that is not formatted.
# Another major version of clang-format formats the same file differently, so both targets first
# check that the installed one is the version the tree was formatted with (Debian 12's).
FORMAT_FILES = $(shell find src tests bench tools fuzz \( -name '*.cpp' -o -name '*.h' \) -type f 2>/dev/null | sort)
CLANG_FORMAT_MAJOR = 14

format-version:
	@$(call install_missing,$(FORMAT_PACKAGES))
	@found=$$(clang-format --version | sed -n 's/.*version \([0-9][0-9]*\).*/\1/p'); \
	if [ "$$found" != "$(CLANG_FORMAT_MAJOR)" ]; then \
	  echo "The sources are formatted with clang-format $(CLANG_FORMAT_MAJOR), but this machine has clang-format $${found:-of an unknown version}:"; \
	  echo "its output differs, so install clang-format $(CLANG_FORMAT_MAJOR) (Debian 12's clang-format package) to format or check."; \
	  exit 1; \
	fi

format: format-version
	clang-format -i $(FORMAT_FILES)

format-check: format-version
	clang-format --dry-run --Werror $(FORMAT_FILES)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
