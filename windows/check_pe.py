#!/usr/bin/env python3
"""Checks every .exe and .dll in a Windows program's folder, as Windows will load it.

  check_pe.py FOLDER
  check_pe.py --installer FILE

Each must be a 64-bit x86 image with address space layout randomisation at 64-bit addresses
and data execution prevention (DYNAMICBASE with its relocations, HIGH_ENTROPY_VA, NXCOMPAT),
and every DLL it imports, directly or delayed, must be in the folder or a part of Windows. It
prints each file's flags and imports, and exits 1 on any failure.

An NSIS installer is checked alone, with one exception: NSIS links its installer and
uninstaller code with the relocations stripped, to load at a fixed address, so no flag can give
it address space layout randomisation; that is reported, not failed.
"""

import os
import struct
import sys

MACHINE_AMD64 = 0x8664
PE32_PLUS = 0x20B
RELOCS_STRIPPED = 0x0001
NX_COMPAT = 0x0100
REQUIRED_FLAGS = {0x0020: "HIGH_ENTROPY_VA", 0x0040: "DYNAMIC_BASE", NX_COMPAT: "NX_COMPAT"}
IMPORT_DIRECTORY = 1
BASE_RELOCATION_DIRECTORY = 5
DELAY_IMPORT_DIRECTORY = 13

# DLLs that every 64-bit Windows 10 and later has in System32, of those that Qt, the mingw
# runtime and the program import. API sets (api-ms-win-*, ext-ms-win-*) are names Windows
# resolves itself.
WINDOWS_DLLS = {
    "advapi32.dll", "authz.dll", "bcrypt.dll", "comctl32.dll", "comdlg32.dll", "crypt32.dll",
    "d3d11.dll", "d3d12.dll", "d3d9.dll", "dwmapi.dll", "dwrite.dll", "dxgi.dll", "gdi32.dll",
    "imm32.dll", "kernel32.dll", "mpr.dll", "msvcrt.dll", "netapi32.dll", "ntdll.dll",
    "ole32.dll", "oleacc.dll", "oleaut32.dll", "setupapi.dll", "shcore.dll", "shell32.dll",
    "shlwapi.dll", "user32.dll", "userenv.dll", "uxtheme.dll", "version.dll", "winmm.dll",
    "ws2_32.dll", "wtsapi32.dll",
}
API_SET_PREFIXES = ("api-ms-win-", "ext-ms-win-")


class Image:
    """The parts of a PE file's headers that the checks read."""

    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("no MZ header")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        (self.machine, sections, _, _, _, optional_size,
         self.characteristics) = struct.unpack_from("<HHIIIHH", data, pe + 4)
        optional = pe + 24
        self.magic = struct.unpack_from("<H", data, optional)[0]
        if self.magic != PE32_PLUS:
            return
        self.dll_characteristics = struct.unpack_from("<H", data, optional + 70)[0]
        count = struct.unpack_from("<I", data, optional + 108)[0]
        self.directories = [struct.unpack_from("<II", data, optional + 112 + 8 * i)
                            for i in range(count)]
        table = optional + optional_size
        self.sections = [struct.unpack_from("<IIII", data, table + 40 * i + 8)
                         for i in range(sections)]

    def offset(self, rva):
        for virtual_size, address, raw_size, raw_offset in self.sections:
            if address <= rva < address + max(virtual_size, raw_size):
                return raw_offset + rva - address
        raise ValueError(f"address {rva:#x} lies in no section")

    def directory(self, index):
        return self.directories[index] if index < len(self.directories) else (0, 0)

    def string(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii")

    def imports(self):
        """The names of the DLLs imported, directly and delayed."""
        names = []
        for index, size, name_field in ((IMPORT_DIRECTORY, 20, 12),
                                        (DELAY_IMPORT_DIRECTORY, 32, 4)):
            rva = self.directory(index)[0]
            if not rva:
                continue
            entry = self.offset(rva)
            while any(self.data[entry:entry + size]):
                name_rva = struct.unpack_from("<I", self.data, entry + name_field)[0]
                names.append(self.string(name_rva))
                entry += size
        return names


def check(path, shipped, fixed_base=False):
    """The failures of one file, and a line describing it."""
    with open(path, "rb") as file:
        image = Image(file.read())
    if image.machine != MACHINE_AMD64 or image.magic != PE32_PLUS:
        return [f"not a 64-bit x86 image (machine {image.machine:#x})"], ""
    movable = (image.directory(BASE_RELOCATION_DIRECTORY)[1]
               and not image.characteristics & RELOCS_STRIPPED)
    required = {NX_COMPAT: REQUIRED_FLAGS[NX_COMPAT]} if fixed_base else REQUIRED_FLAGS
    failures = [f"lacks {name}" for bit, name in required.items()
                if not image.dll_characteristics & bit]
    if not movable and not fixed_base:
        failures.append("has no relocations, so it cannot be moved despite DYNAMIC_BASE")
    imports = image.imports()
    for name in imports:
        lowered = name.lower()
        if not (lowered in shipped or lowered in WINDOWS_DLLS
                or lowered.startswith(API_SET_PREFIXES)):
            failures.append(f"imports {name}, which is neither shipped nor a part of Windows")
    flags = " ".join(name for bit, name in REQUIRED_FLAGS.items()
                     if image.dll_characteristics & bit)
    description = (f"DllCharacteristics {image.dll_characteristics:#06x} ({flags}); "
                   f"imports {', '.join(imports)}")
    if not movable:
        description += "; relocations stripped, so it loads at a fixed address"
    return failures, description


def main():
    arguments = sys.argv[1:]
    installer = arguments[:1] == ["--installer"]
    if len(arguments) != 1 + installer:
        sys.exit(__doc__.strip())
    if installer:
        folder, files = os.path.split(arguments[1])
        files = [files]
    else:
        folder = arguments[0]
        files = sorted(os.path.relpath(os.path.join(parent, name), folder)
                       for parent, _, names in os.walk(folder) for name in names
                       if name.lower().endswith((".exe", ".dll")))
    # Windows finds a DLL in the program's folder; the plugins in subfolders are loaded by path.
    shipped = set() if installer else {name.lower() for name in files if os.sep not in name}
    failed = False
    for name in files:
        try:
            failures, description = check(os.path.join(folder, name), shipped, installer)
        except (ValueError, struct.error) as error:
            failures, description = [f"is no readable PE file: {error}"], ""
        print(f"{name}: {description}")
        for failure in failures:
            print(f"check_pe.py: {name} {failure}", file=sys.stderr)
            failed = True
    if not files:
        print(f"check_pe.py: no .exe or .dll in {folder}", file=sys.stderr)
        failed = True
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
