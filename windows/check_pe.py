#!/usr/bin/env python3
"""Checks every .exe and .dll in a Windows program's folder, as Windows will load it.

  check_pe.py FOLDER
  check_pe.py --installer FILE

Each must be a 64-bit x86 image with address space layout randomisation at 64-bit addresses
and data execution prevention (DYNAMICBASE with its relocations, HIGH_ENTROPY_VA, NXCOMPAT),
and every DLL it imports, directly or delayed, must be in the folder or a part of Windows. Each
program (.exe) of the folder must have no icon of its own, so that Windows and its window show
the generic application icon, and the manifest of a Windows program of today: Common Controls 6,
Windows 10 and 11 among the supported versions, asInvoker, and the DPI awareness that Qt sets
(per monitor, version 2, else per monitor). It prints each file's flags, imports and resources,
and exits 1 on any failure.

An NSIS installer is checked alone, with one exception: NSIS links its installer and
uninstaller code with the relocations stripped, to load at a fixed address, so no flag can give
it address space layout randomisation; that is reported, not failed.
"""

import os
import struct
import sys
import xml.etree.ElementTree as ElementTree

MACHINE_AMD64 = 0x8664
PE32_PLUS = 0x20B
RELOCS_STRIPPED = 0x0001
NX_COMPAT = 0x0100
REQUIRED_FLAGS = {0x0020: "HIGH_ENTROPY_VA", 0x0040: "DYNAMIC_BASE", NX_COMPAT: "NX_COMPAT"}
IMPORT_DIRECTORY = 1
BASE_RELOCATION_DIRECTORY = 5
DELAY_IMPORT_DIRECTORY = 13
RESOURCE_DIRECTORY = 2
RT_ICON = 3
RT_GROUP_ICON = 14
RT_MANIFEST = 24
RESOURCE_TYPES = {RT_ICON: "ICON", RT_GROUP_ICON: "GROUP_ICON", 16: "VERSION",
                  RT_MANIFEST: "MANIFEST"}
# The manifest resource that Windows reads when it starts a program.
PROCESS_MANIFEST_ID = 1
WINDOWS_10_AND_11 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
COMMON_CONTROLS = {"type": "win32", "name": "Microsoft.Windows.Common-Controls",
                   "version": "6.0.0.0", "publicKeyToken": "6595b64144ccf1df"}
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"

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

    def resources(self):
        """The resources, as {type: {name: data}}: the first two levels of the resource tree,
        each name a number or a string, and of each the data of its first language."""
        rva, size = self.directory(RESOURCE_DIRECTORY)
        if not rva:
            return {}
        base = self.offset(rva)

        def entries(at):
            named, numbered = struct.unpack_from("<HH", self.data, base + at + 12)
            for index in range(named + numbered):
                key, value = struct.unpack_from("<II", self.data, base + at + 16 + 8 * index)
                if key & 0x80000000:
                    name_at = base + (key & 0x7FFFFFFF)
                    length, = struct.unpack_from("<H", self.data, name_at)
                    key = self.data[name_at + 2:name_at + 2 + 2 * length].decode("utf-16-le")
                yield key, value

        found = {}
        for kind, names in entries(0):
            for name, languages in entries(names & 0x7FFFFFFF):
                _, leaf = next(entries(languages & 0x7FFFFFFF))
                data_rva, data_size = struct.unpack_from("<II", self.data, base + leaf)
                start = self.offset(data_rva)
                found.setdefault(kind, {})[name] = self.data[start:start + data_size]
        return found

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


def manifest_failures(manifest):
    """What the program's manifest lacks of what a Windows program of today states."""
    try:
        root = ElementTree.fromstring(manifest)
    except ElementTree.ParseError as error:
        return [f"has a manifest that is no XML: {error}"]
    failures = []
    identities = root.findall(f"{ASM_V1}dependency/{ASM_V1}dependentAssembly/"
                              f"{ASM_V1}assemblyIdentity")
    if not any(all(identity.get(key) == value for key, value in COMMON_CONTROLS.items())
               for identity in identities):
        failures.append("asks for no Common Controls 6 in its manifest")
    supported = [os_.get("Id", "").lower() for os_ in root.iter(f"{COMPATIBILITY}supportedOS")]
    if WINDOWS_10_AND_11 not in supported:
        failures.append(f"does not name Windows 10 and 11 in its manifest (supportedOS {supported})")
    levels = [(level.get("level"), level.get("uiAccess"))
              for level in root.iter(f"{ASM_V3}requestedExecutionLevel")]
    if levels != [("asInvoker", "false")]:
        failures.append(f"asks for execution levels {levels}, not asInvoker alone")
    settings = root.find(f"{ASM_V3}application/{ASM_V3}windowsSettings")
    awareness = None if settings is None else settings.find(f"{SETTINGS_2016}dpiAwareness")
    aware = None if settings is None else settings.find(f"{SETTINGS_2005}dpiAware")
    stated = ([part.strip() for part in awareness.text.split(",")] if awareness is not None
              else [], aware.text.strip() if aware is not None else None)
    if stated != (["PerMonitorV2", "PerMonitor"], "true/pm"):
        failures.append(f"states the DPI awareness {stated}, not Qt's (PerMonitorV2, else "
                        "PerMonitor; true/pm before Windows 10)")
    return failures


def program_failures(resources):
    """What a program lacks, or has too much of, in its resources."""
    failures = [f"has an icon of its own ({RESOURCE_TYPES[kind]} resources "
                f"{sorted(map(str, resources[kind]))})"
                for kind in (RT_ICON, RT_GROUP_ICON) if kind in resources]
    manifest = resources.get(RT_MANIFEST, {}).get(PROCESS_MANIFEST_ID)
    if manifest is None:
        failures.append("has no manifest")
    else:
        failures += manifest_failures(manifest)
    return failures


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
    resources = image.resources()
    if path.lower().endswith(".exe") and not fixed_base:
        failures += program_failures(resources)
    flags = " ".join(name for bit, name in REQUIRED_FLAGS.items()
                     if image.dll_characteristics & bit)
    kinds = ", ".join(RESOURCE_TYPES.get(kind, str(kind)) for kind in sorted(resources))
    description = (f"DllCharacteristics {image.dll_characteristics:#06x} ({flags}); "
                   f"imports {', '.join(imports)}; resources {kinds or 'none'}")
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
