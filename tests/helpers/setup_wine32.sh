#!/usr/bin/env bash
# Makes this machine run 32-bit Windows programs under Wine, for the tests
# of build-win32/exam.exe: Wine with its 32-bit loader; where the kernel
# runs no 32-bit code, that loader through qemu's i386 emulation; a Wine
# prefix with its 32-bit system filled; a running Wine server.
# Each step is taken only when what it makes is missing, so running it
# again is safe. Steps that install or register need root.
# Usage: setup_wine32.sh WINEPREFIX
set -euo pipefail
prefix=${1:?usage: setup_wine32.sh WINEPREFIX}
export WINEDEBUG=-all DEBIAN_FRONTEND=noninteractive
loader=/usr/lib/wine/wine
qemu=/usr/bin/qemu-i386
binfmt=/proc/sys/fs/binfmt_misc

say() { echo "setup_wine32: $*"; }
die() {
	echo "setup_wine32: $*" >&2
	exit 1
}
need_root() {
	[ "$(id -u)" = 0 ] || die "$1 needs root: run this script as root"
}
loader_runs() { "$loader" --version >/dev/null 2>&1; }

# Wine, with the 32-bit half from the i386 architecture.
wine_installed() {
	[ "$(dpkg-query -W -f='${Status}\n' wine wine64 wine32:i386 2>/dev/null |
		grep -c -x 'install ok installed')" = 3 ]
}
if ! wine_installed; then
	need_root "installing wine, wine64 and wine32:i386"
	say "installing wine, wine64 and wine32:i386"
	dpkg --print-foreign-architectures | grep -q -x i386 || dpkg --add-architecture i386
	apt-get update -qq
	apt-get install -y -qq wine wine64 wine32:i386 >/dev/null
fi

# qemu 10 or later: older ones take Wine's fixed mappings as hints, and
# Wine then fails to map its shared user data.
qemu_is_new() {
	local v
	v=$("$qemu" --version 2>/dev/null | sed -n 's/.* version \([0-9]*\)\..*/\1/p;q')
	[ -n "$v" ] && [ "$v" -ge 10 ]
}

# Bookworm has qemu 10 only in its backports suite: an entry for it on the
# same host and keyring as the entry for bookworm itself.
add_backports() {
	local suite=bookworm-backports entry=/etc/apt/sources.list.d/bookworm-backports.sources
	if grep -r -q -s "$suite" /etc/apt/sources.list /etc/apt/sources.list.d; then
		return
	fi
	local uris keyring
	# The URIs and Signed-By of the stanza whose Suites name bookworm.
	read -r uris keyring < <(awk '
		function done() { if (s && u != "") { print u, k; found = 1; exit } u = k = ""; s = 0 }
		/^[ \t]*$/ { done(); next }
		$1 == "URIs:" { u = $2 }
		$1 == "Signed-By:" { k = $2 }
		$1 == "Suites:" { for (i = 2; i <= NF; i++) if ($i == "bookworm") s = 1 }
		END { if (!found) done() }' /etc/apt/sources.list.d/*.sources 2>/dev/null) || true
	[ -n "$uris" ] || die "no apt entry for bookworm to take the backports host from"
	say "adding $suite from $uris"
	printf 'Types: deb\nURIs: %s\nSuites: %s\nComponents: main\n' "$uris" "$suite" >"$entry"
	[ -z "$keyring" ] || printf 'Signed-By: %s\n' "$keyring" >>"$entry"
}

# i386 ELF to qemu, with F: the kernel opens the interpreter now, so an
# upgraded qemu needs the entry made again. Magic and mask as qemu's own
# binfmt configuration has them.
register_qemu() {
	[ -e "$binfmt/register" ] || mount -t binfmt_misc binfmt_misc "$binfmt"
	[ ! -e "$binfmt/qemu-i386" ] || echo -1 >"$binfmt/qemu-i386"
	local magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
	local mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
	printf ':qemu-i386:M::%s:%s:%s:F\n' "$magic" "$mask" "$qemu" >"$binfmt/register"
}

if loader_runs; then
	say "Wine's 32-bit loader runs natively"
else
	say "this kernel runs no 32-bit code: Wine's 32-bit loader goes through qemu"
	need_root "running i386 code through qemu"
	if ! qemu_is_new; then
		. /etc/os-release
		target=()
		if [ "${VERSION_CODENAME:-}" = bookworm ]; then
			add_backports
			target=(-t bookworm-backports)
		fi
		say "installing qemu-user-static and qemu-user ${target[*]}"
		apt-get update -qq
		apt-get install -y -qq "${target[@]}" qemu-user-static qemu-user >/dev/null
		qemu_is_new || die "$qemu is not qemu 10 or later: $("$qemu" --version 2>&1 | head -n 1)"
	fi
	say "registering i386 programs to $qemu"
	register_qemu
	loader_runs || die "Wine's 32-bit loader still does not run: $("$loader" --version 2>&1 | head -n 1)"
fi

# The prefix is made once the 32-bit loader works: one made before has an
# empty syswow64, and 32-bit programs then cannot start (c0000135).
export WINEPREFIX=$prefix
server=/usr/lib/wine/wineserver64
if [ ! -e "$prefix/system.reg" ]; then
	say "making the Wine prefix $prefix"
	mkdir -p "$prefix"
	WINEARCH=win64 /usr/lib/wine/wine64 wineboot -i >"$prefix/wineboot.out" 2>&1 ||
		die "wineboot -i failed: $(tail -n 3 "$prefix/wineboot.out")"
	"$server" -w # the registry is written when the server ends
elif [ ! -e "$prefix/drive_c/windows/syswow64/kernel32.dll" ]; then
	say "filling the 32-bit system of the Wine prefix $prefix"
	/usr/lib/wine/wine64 wineboot -u >"$prefix/wineboot.out" 2>&1 ||
		die "wineboot -u failed: $(tail -n 3 "$prefix/wineboot.out")"
	"$server" -w
fi
[ -e "$prefix/drive_c/windows/syswow64/kernel32.dll" ] ||
	die "the Wine prefix $prefix has no 32-bit system"

# A cold start leaves Wine's services running, holding the first program's
# standard handles: start them here, with output to a file, so that no
# test waits on a pipe they keep open.
# Exits 2 when one runs already for this prefix: just as good.
"$server" -p </dev/null >/dev/null 2>&1 || true
out=$prefix/warm-up.out
"$loader" cmd /c echo 32-bit ready </dev/null >"$out" 2>&1 || true
grep -q '32-bit ready' "$out" ||
	die "a 32-bit Windows program does not run under Wine: $(head -c 300 "$out")"
say "32-bit Windows programs run under Wine in $prefix"
