"""Gives a Windows Installer package the summary that its contents fix:
its times (created, last saved) SOURCE_DATE_EPOCH's, and a package code
derived from everything else in it, where wixl writes the clock's time and
a random code. The stream keeps its size, so it is rewritten in place.
The codes are derived in the namespace of the product's upgrade code.
Usage: msi_summary.py PACKAGE.msi EPOCH UPGRADE_CODE"""

import hashlib
import struct
import sys
import uuid

try:
    import olefile
except ImportError:
    sys.exit("python3 cannot import olefile, which rewrites the package's summary "
             "(Debian: python3-olefile)")

STREAM = "\x05SummaryInformation"
REVISION, CREATED, SAVED = 9, 12, 13  # the package code is the revision number
VT_LPSTR, VT_FILETIME = 0x1E, 0x40


def properties(data):
    """Offsets in the stream of the values of its first section's properties."""
    (section,) = struct.unpack_from("<I", data, 44)
    _, count = struct.unpack_from("<II", data, section)
    found = {}
    for i in range(count):
        pid, offset = struct.unpack_from("<II", data, section + 8 + 8 * i)
        found[pid] = section + offset
    return found


def rewritten(data, epoch, code):
    data = bytearray(data)
    at = properties(data)
    filetime = (epoch + 11644473600) * 10_000_000
    for pid in (CREATED, SAVED):
        (kind,) = struct.unpack_from("<I", data, at[pid])
        if kind != VT_FILETIME:
            raise ValueError(f"property {pid} is of type {kind:#x}, not a time")
        struct.pack_into("<Q", data, at[pid] + 4, filetime)
    kind, size = struct.unpack_from("<II", data, at[REVISION])
    text = ("{%s}" % str(code).upper()).encode() + b"\0"
    if kind != VT_LPSTR or size != len(text):
        raise ValueError("the package code is not a code in braces")
    data[at[REVISION] + 8:at[REVISION] + 8 + size] = text
    return bytes(data)


def stamp(path, epoch, code):
    with olefile.OleFileIO(path, write_mode=True) as ole:
        ole.write_stream(STREAM, rewritten(ole.openstream(STREAM).read(), epoch, code))


def main():
    path, epoch, namespace = sys.argv[1], int(sys.argv[2]), uuid.UUID(sys.argv[3])
    # The code is a digest of the package with no code in it.
    stamp(path, epoch, uuid.UUID(int=0))
    with open(path, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    stamp(path, epoch, uuid.uuid5(namespace, digest))


if __name__ == "__main__":
    try:
        main()
    except (OSError, ValueError, KeyError, struct.error) as e:
        sys.exit(f"the package's summary cannot be rewritten: {e}")
