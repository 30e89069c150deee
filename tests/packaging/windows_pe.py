"""The 32-bit Windows program: a PE32 console executable for Intel 80386
that needs no DLL beyond the system's, keeps Windows' address randomisation
and no-execute data, and carries its version and an application manifest:
what keeps a file from being that program."""

import re
import subprocess
import sys
import xml.etree.ElementTree as ET

try:
    import pefile
except ImportError:
    pefile = None

# advapi32 gives the stack protector its random guard.
SYSTEM_DLLS = {"advapi32.dll", "kernel32.dll", "msvcrt.dll"}
HEADERS = [r"file format pei-i386", r"Magic\s+010b\s+\(PE32\)", r"Subsystem\s+00000003\s+\(Windows CUI\)"]
DLL_FLAGS = {"DYNAMIC_BASE": 0x0040, "NX_COMPAT": 0x0100}
RT_VERSION, RT_MANIFEST = 16, 24
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPAT = "{urn:schemas-microsoft-com:compatibility.v1}"
WINDOWS_7, WINDOWS_10 = "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"


def resources(pe, kind):
    """The data of each resource of that type, whatever its name and language."""
    out = []
    root = pe.DIRECTORY_ENTRY_RESOURCE.entries if hasattr(pe, "DIRECTORY_ENTRY_RESOURCE") else []
    for t in root:
        if t.id == kind:
            for name in t.directory.entries:
                for lang in name.directory.entries:
                    d = lang.data.struct
                    out.append((name.id, pe.get_data(d.OffsetToData, d.Size)))
    return out


def version_problems(pe, version):
    errors = []
    strings = {}
    for info in pe.FileInfo[0] if hasattr(pe, "FileInfo") else []:
        for table in getattr(info, "StringTable", []):
            strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
    want = {"FileVersion": version, "ProductVersion": version, "ProductName": "exam",
            "OriginalFilename": "exam.exe"}
    for k, v in want.items():
        if strings.get(k) != v:
            errors.append(f"version resource {k}: {strings.get(k)!r}, expected {v!r}")
    for k in ("FileDescription", "LegalCopyright"):
        if not strings.get(k):
            errors.append(f"version resource has no {k}")
    if "MIT" not in strings.get("LegalCopyright", ""):
        errors.append("LegalCopyright does not name the licence")
    fixed = getattr(pe, "VS_FIXEDFILEINFO", None)
    parts = [int(p) for p in version.split(".")] + [0]
    if fixed:
        got = [fixed[0].FileVersionMS >> 16, fixed[0].FileVersionMS & 0xFFFF,
               fixed[0].FileVersionLS >> 16, fixed[0].FileVersionLS & 0xFFFF]
        if got != parts:
            errors.append(f"fixed file version {got}, expected {parts}")
    else:
        errors.append("no fixed file version")
    return errors


def manifest_problems(pe):
    found = resources(pe, RT_MANIFEST)
    if [n for n, _ in found] != [1]:
        return [f"manifests {[n for n, _ in found]}, expected the one the process starts with (1)"]
    text = found[0][1]
    errors = []
    if b"activeCodePage" in text:
        errors.append("the manifest sets a code page")
    root = ET.fromstring(text)
    levels = [e.get("level") for e in root.iter(ASM_V3 + "requestedExecutionLevel")]
    if levels != ["asInvoker"]:
        errors.append(f"execution level {levels}, expected ['asInvoker']")
    systems = {e.get("Id") for e in root.iter(COMPAT + "supportedOS")}
    for gone in {WINDOWS_7, WINDOWS_10} - systems:
        errors.append(f"the manifest does not list {gone}")
    return errors


def problems(exe, version):
    """What keeps exe from being that program; empty when it is."""
    if pefile is None:
        return [f"{sys.executable} has no pefile (Debian: python3-pefile): "
                "run the tests with Debian's own python3"]
    r = subprocess.run(["i686-w64-mingw32-objdump", "-p", exe], capture_output=True, text=True)
    errors = [] if r.returncode == 0 else [f"objdump: {r.stderr.strip()}"]
    errors += [f"no {h!r} in its headers" for h in HEADERS if not re.search(h, r.stdout)]
    dlls = {m.lower() for m in re.findall(r"DLL Name: (\S+)", r.stdout)}
    if not dlls <= SYSTEM_DLLS:
        errors.append(f"needs {sorted(dlls - SYSTEM_DLLS)}")
    pe = pefile.PE(exe)
    flags = pe.OPTIONAL_HEADER.DllCharacteristics
    errors += [f"no {k}" for k, bit in DLL_FLAGS.items() if not flags & bit]
    errors += version_problems(pe, version)
    errors += manifest_problems(pe)
    return errors
