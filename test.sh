#!/usr/bin/env bash
# Builds the quiz and runs every test: the native build, the Windows builds
# (the end-to-end cases again under Wine), the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, a bounded fuzzing run of
# the input streams, and the reading benchmark's figures.
# Installs what the tests need when it is missing (as root, from Debian).
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-60}

missing=()
want() { # file-or-command package
	case $1 in
	/*) [ -e "$1" ] ;;
	*) command -v "$1" >/dev/null 2>&1 ;;
	esac || missing+=("$2")
}
want cmake cmake
want g++ g++
want clang++ clang
want python3 python3
want tmux tmux
want setpriv util-linux
want /usr/include/term.h libncurses-dev
want tput ncurses-bin
want localedef locales
want /usr/include/gtest/gtest.h libgtest-dev
want /usr/include/benchmark/benchmark.h libbenchmark-dev
want /usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a libclang-rt-14-dev
want i686-w64-mingw32-g++ g++-mingw-w64-i686
want x86_64-w64-mingw32-g++ g++-mingw-w64-x86-64
want /usr/lib/wine/wine64 wine64
if [ ${#missing[@]} -gt 0 ]; then
	echo "installing: ${missing[*]}"
	export DEBIAN_FRONTEND=noninteractive
	apt-get update -qq
	apt-get install -y -qq "${missing[@]}" >/dev/null
fi

step() { printf '\n== %s\n' "$*"; }

step "Windows builds"
# The program as shipped is 32-bit. This machine's kernel runs no 32-bit
# code, so Wine cannot start it here: its headers are checked, and the
# 64-bit build of the same sources runs the end-to-end cases under Wine.
for arch in 32:i686 64:x86_64; do
	cmake -S . -B "build-win${arch%%:*}" --toolchain "cmake/${arch#*:}-w64-mingw32.cmake" \
		-DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build "build-win${arch%%:*}" -j"$jobs"
done
export WINEDEBUG=-all
wine_prefix=$PWD/build/wine
mkdir -p build
WINEPREFIX=$wine_prefix /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
echo "the 32-bit build is inspected; the 64-bit build runs under Wine"

step "native build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEXAM_REQUIRE_TESTS=ON \
	-DEXAM_WIN32_EXE="$PWD/build-win32/exam.exe" \
	-DEXAM_WINDOWS_EXE="$PWD/build-win64/exam.exe" \
	-DEXAM_WINE_PREFIX="$wine_prefix" >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
WINEPREFIX=$wine_prefix /usr/lib/wine/wineserver64 -k 2>/dev/null || true

step "sanitized build, with clang"
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
CXX=clang++ cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DEXAM_REQUIRE_TESTS=ON \
	-DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize" >/dev/null
cmake --build build-sanitize -j"$jobs"
# A report ends the program with a status no test expects.
ASAN_OPTIONS=exitcode=86:detect_leaks=1 UBSAN_OPTIONS=exitcode=86:print_stacktrace=1 \
	ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

step "fuzzing the input streams for ${fuzz_seconds} s"
mkdir -p build-sanitize/corpus build-sanitize/crashes
./build-sanitize/tests/fuzz_reading -max_total_time="$fuzz_seconds" -print_final_stats=1 \
	-artifact_prefix=build-sanitize/crashes/ build-sanitize/corpus tests/fuzz_corpus 2>&1 | tail -n 12

step "reading benchmark"
./build/tests/bench_reading --benchmark_min_time=0.2
