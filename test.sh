#!/usr/bin/env bash
# Builds the quiz and runs every test: the native build with GCC, whose
# own tests run once, in the source tarball's suite as a distribution runs
# it, while the native build runs the rest beside it: the 32-bit Windows
# program (the end-to-end cases again under Wine), the packages of both,
# the RPM built from the tarball; then the release built twice at once to
# see that it comes out the same, the same native suite with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer, counting the lines it
# runs for a report, with bounded fuzzing runs of the input streams, the
# question files and the answer files beside it, the formatter and the
# analyser as gates, and the reading and marking benchmarks' figures.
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
want /usr/bin/python3 python3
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
want dpkg-shlibdeps dpkg-dev
want mandoc mandoc
want man man-db
want clang-format clang-format
want clang-tidy clang-tidy
want gcovr gcovr
want po4a po4a
want msgfmt gettext
want lintian lintian
want hardening-check devscripts
want diffoscope diffoscope-minimal
want strip-nondeterminism strip-nondeterminism
want /usr/lib/python3/dist-packages/pefile.py python3-pefile
# The RPM, from the source tarball; the shells that stop a job at Ctrl+Z.
want rpmbuild rpm
want rpmlint rpmlint
want dash dash
want zsh zsh
# Markdown's tables, as the Korean README renders them.
want cmark-gfm cmark-gfm
# The end-to-end tests are pytest modules, for Debian's python3.
want /usr/lib/python3/dist-packages/pytest python3-pytest
want /usr/lib/python3/dist-packages/pytest_timeout.py python3-pytest-timeout
want /usr/lib/python3/dist-packages/xdist python3-pytest-xdist
# The Windows Installer package: made with wixl, read back with msitools.
want wixl wixl
want msiinfo msitools
want /usr/lib/python3/dist-packages/olefile python3-olefile
# A real terminal emulator for the opening screen, in UTF-8 and through luit.
want xterm xterm
want Xvfb xvfb
want xdotool xdotool
want import-im6.q16 imagemagick
want luit x11-utils
want /usr/share/fonts/X11/encodings/large/ksc5601.1987-0.enc.gz xfonts-encodings
want /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf fonts-dejavu-core
want /usr/share/fonts/truetype/nanum/NanumGothicCoding.ttf fonts-nanum
if [ ${#missing[@]} -gt 0 ]; then
	echo "installing: ${missing[*]}"
	export DEBIAN_FRONTEND=noninteractive
	apt-get update -qq
	apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Each step's time, printed as it ends (at the next, or at the end however
# the command ends), and the whole.
step_name=
step_started=$SECONDS
step_done() {
	if [ -n "$step_name" ]; then
		printf '== %s: %d s\n' "$step_name" $((SECONDS - step_started))
	fi
}
step() {
	step_done
	step_name=$*
	step_started=$SECONDS
	printf '\n== %s\n' "$*"
}
trap 'status=$?; step_done; printf "== the test command: %d s, status %d\n" $SECONDS $status' EXIT

step "Windows builds"
# The 32-bit program is what ships, with its zip and its Windows Installer
# package; the 64-bit one only shows that the sources build for it too.
cmake --workflow --preset win32
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j"$jobs"

step "Wine for the 32-bit program"
wine_prefix=$PWD/build-suite/wine
tests/helpers/setup_wine32.sh "$wine_prefix"

step "native build"
# The native build with the checks of the packages and of the Windows program.
cmake --preset suite >/dev/null
cmake --build --preset suite -j"$jobs"
rm -f build-suite/exam_*.deb build-suite/exam-*.tar.gz
cpack --preset suite-deb
cpack --preset suite-source

step "the source tarball, built and tested as a distribution does, and beside it the packages and the 32-bit Windows program on the native build"
# Unpacked in an empty folder: no git, no network, an unprivileged user,
# the distribution's own cmake invocation rather than the presets. Its
# tests are the native build's own, on the same kind of build (GCC, the
# default RelWithDebInfo): they run there, the native build's only once,
# while the native build runs the rest.
dist=$(mktemp -d)
chmod 755 "$dist"
tar -xzf build-suite/exam-*.tar.gz -C "$dist"
mkdir "$dist/home"
chown -R nobody:nogroup "$dist"
offline=()
if unshare --net true 2>/dev/null; then
	offline=(unshare --net)
fi
as_distribution() { # shell-command: run in the unpacked tree as nobody
	"${offline[@]}" setpriv --reuid=nobody --regid=nogroup --clear-groups \
		env -i HOME="$dist/home" PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 \
		sh -c 'cd "$1"/exam-* && eval "$3"' sh "$dist" "$jobs" "$1"
}
as_distribution 'cmake -S . -B build >/dev/null && cmake --build build -j"$2" >/dev/null &&
	ctest --test-dir build -N >"$1/tests"'
# Their names as one pattern, each whole, its dots and the like escaped.
ran=$(sed -n 's/^ *Test *#[0-9]*: *//p' "$dist/tests" | sed 's/[][\.*^$+?(){}|]/\\&/g' |
	paste -sd '|')
as_distribution 'ctest --test-dir build -j"$2" --output-on-failure' >"$dist/log" 2>&1 &
tarball_suite=$!
# The rest of the native build's tests: what the tarball's suite does not run.
native_status=0
ctest --preset suite -j"$jobs" -E "^($ran)\$" || native_status=$?
WINEPREFIX=$wine_prefix /usr/lib/wine/wineserver64 -k 2>/dev/null || true
tarball_status=0
wait "$tarball_suite" || tarball_status=$?
echo "-- the source tarball's suite"
cat "$dist/log"
rm -rf "$dist"
# A failing suite fails the command, the other's output shown first.
if [ "$native_status" != 0 ] || [ "$tarball_status" != 0 ]; then
	exit 1
fi

step "the release workflow, in the same checkout"
# Its own tree and settings: whatever the suite left must not matter.
# Between releases, with an UNRELEASED entry at the top of the changelog,
# it must refuse, and say how to finalise the entry.
if head -n 1 doc/changelog | grep -q ') UNRELEASED;'; then
	if refused=$(cmake --workflow --preset release 2>&1); then
		echo "the release workflow made packages of an UNRELEASED changelog entry" >&2
		exit 1
	fi
	# CMake breaks its message into lines.
	tr -s '[:space:]' ' ' <<<"$refused" | grep -q 'is UNRELEASED, and no packages are made of it' || {
		echo "$refused" >&2
		exit 1
	}
	echo "refused, as it must: the newest changelog entry is UNRELEASED"
	# The tree is a plain one again for what follows.
	cmake --preset default >/dev/null
else
	cmake --workflow --preset release
fi

step "formatting and static analysis"
python3 tests/helpers/lint.py format .
python3 tests/helpers/lint.py tidy build-suite build-win32

step "the release, built twice"
/usr/bin/python3 -m pytest tests/packaging/test_reproducible.py --source .

step "sanitized build, with clang, its tests counting the lines they run, and the fuzzers beside them for ${fuzz_seconds} s"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j"$jobs"
# The input streams, the question file's reader and the answer files'
# parser, each on its own corpus and core; their counts go elsewhere, so that
# the report is of the tests alone.
fuzz() { # fuzzer corpus
	mkdir -p "build-sanitize/corpus_$1"
	GCOV_PREFIX=$PWD/build-sanitize/fuzz_counts \
		./build-sanitize/tests/"$1" -max_total_time="$fuzz_seconds" -use_value_profile=1 -print_final_stats=1 \
		-artifact_prefix=build-sanitize/crashes/ "build-sanitize/corpus_$1" "$2" >"build-sanitize/$1.log" 2>&1
}
mkdir -p build-sanitize/crashes
fuzzers=(fuzz_reading fuzz_aiken fuzz_answer_file)
fuzz fuzz_reading tests/fuzz/fuzz_reading_corpus &
fuzz fuzz_aiken tests/fuzz/fuzz_aiken_corpus &
fuzz fuzz_answer_file tests/fuzz/fuzz_answer_file_corpus &
# A report ends the program with a status no test expects (the preset's
# ASAN_OPTIONS and UBSAN_OPTIONS). The lines run are a report to read, not a
# gate: build-sanitize/coverage.txt and build-sanitize/coverage/index.html.
sanitized_status=0
ctest --preset sanitize -j"$jobs" || sanitized_status=$?
fuzz_failed=0
for _ in "${fuzzers[@]}"; do
	wait -n || fuzz_failed=1
done
for f in "${fuzzers[@]}"; do
	echo "-- $f"
	tail -n 12 "build-sanitize/$f.log"
done
if [ "$sanitized_status" != 0 ] || [ "$fuzz_failed" != 0 ]; then
	exit 1
fi

step "reading benchmark"
./build-suite/tests/bench_reading --benchmark_min_time=0.2

step "marking benchmark"
/usr/bin/python3 tests/bench/bench_mark.py build-suite/exam
