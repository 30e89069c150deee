#!/usr/bin/env bash
# Builds the quiz and runs every test. Installs what the tests need when it
# is missing (as root, from Debian's archive).
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)

missing=()
want() { # command package
	command -v "$1" >/dev/null 2>&1 || missing+=("$2")
}
want cmake cmake
want g++ g++
want python3 python3
want tmux tmux
[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
if [ ${#missing[@]} -gt 0 ]; then
	echo "installing: ${missing[*]}"
	export DEBIAN_FRONTEND=noninteractive
	apt-get update -qq
	apt-get install -y -qq "${missing[@]}" >/dev/null
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
