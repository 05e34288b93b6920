#!/usr/bin/python3
"""The portable download as a Windows user gets it: unpacked into a folder whose name holds
spaces, accents and letters outside Latin-1, then the editor started from there under Wine
with a ROM of a folder named the same way. It must hold exactly the two stripped programs,
the Read Me and the licence; the editor must open the ROM (it then remembers its folder),
keep its settings beside itself and leave the ROM as it was.

portable_under_wine.py ZIP [WINE]
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zipfile

from companion_under_wine import make_image, windows_path

EXPECTED = {"zindle-zodad-editor.exe", "zindle-zodad-editor.com", "zindle-zodad.exe", "Readme.txt", "LICENSE.txt"}


def is_stripped(program):
    """No COFF symbols and no debugging sections: what strip leaves of a PE file."""
    with open(program, "rb") as f:
        data = f.read()
    header = struct.unpack_from("<I", data, 0x3C)[0]
    if data[header:header + 4] != b"PE\0\0":
        return False
    sections, _, symbols, symbol_count, optional_size = struct.unpack_from("<HIIIH", data, header + 6)
    table = header + 24 + optional_size
    names = []
    for i in range(sections):
        name = data[table + 40 * i:table + 40 * i + 8].rstrip(b"\0")
        # A long name ("/NUMBER") lies in the string table after the symbols.
        if name.startswith(b"/") and name[1:].isdigit():
            start = symbols + 18 * symbol_count + int(name[1:])
            name = data[start:data.index(b"\0", start)]
        names.append(name)
    return symbol_count == 0 and not any(n.startswith(b".debug") for n in names)


def remembered_folder(configuration):
    """The LastRomFolder line of the editor's configuration file, or None."""
    if not os.path.exists(configuration):
        return None
    with open(configuration, encoding="utf-8") as f:
        for line in f:
            if line.startswith("LastRomFolder="):
                return line.rstrip("\r\n").split("=", 1)[1]
    return None


def main():
    archive = sys.argv[1]
    wine = sys.argv[2] if len(sys.argv) > 2 else shutil.which("wine64") or "/usr/lib/wine/wine64"
    failures = []

    def check(name, condition, detail=""):
        print(("PASS   : " if condition else "FAIL!  : ") + name + ("" if condition else f" ({detail})"))
        if not condition:
            failures.append(name)

    print(f"{os.path.basename(archive)}: {os.path.getsize(archive)} bytes")
    with tempfile.TemporaryDirectory(prefix="zindle-zodad-portable-") as top:
        unpacked = os.path.join(top, "Mes jeux – Zindle Zodad é ñ 日本")
        roms = os.path.join(top, "ROMs à modifier – Ελληνικά 日本")
        os.makedirs(unpacked)
        os.makedirs(roms)
        with zipfile.ZipFile(archive) as z:
            z.extractall(unpacked)
        folders = os.listdir(unpacked)
        check("one folder in the zip", len(folders) == 1, folders)
        program_folder = os.path.join(unpacked, folders[0])
        check("the programs, the Read Me and the licence, nothing else",
              set(os.listdir(program_folder)) == EXPECTED, sorted(os.listdir(program_folder)))
        for text in ("Readme.txt", "LICENSE.txt"):
            path = os.path.join(program_folder, text)
            data = b""
            if os.path.exists(path):
                with open(path, "rb") as f:
                    data = f.read()
            check(f"{text} is UTF-8 behind a byte order mark, with Windows line ends",
                  data.startswith(b"\xEF\xBB\xBF") and b"\r\n" in data and b"\n" not in data.replace(b"\r\n", b""),
                  data[:16])
        for program in ("zindle-zodad-editor.exe", "zindle-zodad-editor.com", "zindle-zodad.exe"):
            path = os.path.join(program_folder, program)
            check(f"{program} is stripped", os.path.exists(path) and is_stripped(path))

        companion = subprocess.run([wine, windows_path(os.path.join(program_folder, "zindle-zodad.exe")), "--version"],
                                   capture_output=True, timeout=120)
        version = os.path.basename(archive).split("-")[2]
        check("the companion starts and tells the zip's version",
              companion.returncode == 0 and companion.stdout.strip() == version.encode(), companion)

        # The editor's console launcher answers the command line before it ends, as a console
        # program does, with the editor's own words and status.
        for arguments, status, said in ((["--version"], 0, b"zindle-zodad-editor " + version.encode()),
                                        (["--help"], 0, b"Usage"), (["--no-such-option"], 2, b"unknown option")):
            launched = subprocess.run([wine, windows_path(os.path.join(program_folder, "zindle-zodad-editor.com"))]
                                      + arguments, capture_output=True, timeout=120)
            check(f"zindle-zodad-editor.com {' '.join(arguments)} answers before it ends",
                  launched.returncode == status and said in launched.stdout + launched.stderr, launched)

        rom = os.path.join(roms, "Tavrel Rubis é 日本.gba")
        image = bytes(make_image())
        with open(rom, "wb") as f:
            f.write(image)
        editor = subprocess.Popen([wine, windows_path(os.path.join(program_folder, "zindle-zodad-editor.exe")),
                                   windows_path(rom)], cwd=top, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        configuration = os.path.join(program_folder, "zindle-zodad-editor.ini")
        deadline = time.monotonic() + 90
        while remembered_folder(configuration) is None and time.monotonic() < deadline and editor.poll() is None:
            time.sleep(0.5)
        remembered = remembered_folder(configuration)
        check("the editor opened the ROM named on its command line", remembered is not None
              and remembered.replace("\\", "/").lower() == windows_path(roms).replace("\\", "/").lower(), remembered)
        check("its settings file is beside the program", os.path.exists(os.path.join(program_folder, "qvsettings.ini")))
        if len(sys.argv) > 3:
            subprocess.run(["import", "-window", "root", sys.argv[3]], check=False)
        still_running = editor.poll() is None
        editor.kill()
        editor.wait()
        check("the editor was still running", still_running)
        with open(rom, "rb") as f:
            check("the ROM is as it was", f.read() == image)
        # Started through the launcher, the window opens and the prompt comes back while it stays.
        # The editor killed above may have left Wine's shared state mid-change (a user ends it
        # by closing it): the launcher starts in a Wine session of its own.
        wineserver = os.path.join(os.path.dirname(wine), "wineserver")
        subprocess.run([wineserver, "-k"], check=False)
        subprocess.run([wineserver, "-w"], check=False)
        try:
            launched = subprocess.run([wine, windows_path(os.path.join(program_folder, "zindle-zodad-editor.com")),
                                       windows_path(rom)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                      timeout=90)
            check("zindle-zodad-editor.com ROM returns once the window shows", launched.returncode == 0, launched)
        except subprocess.TimeoutExpired:
            running = subprocess.run(["ps", "-eo", "pid,stat,etime,args"], capture_output=True, text=True).stdout
            check("zindle-zodad-editor.com ROM returns once the window shows", False,
                  "still waiting after 90 s; running: " + " | ".join(
                      line.strip() for line in running.splitlines() if "zindle" in line or "wine" in line))
        # Wine's own processes of the editor end before the folder goes.
        subprocess.run([wineserver, "-k"], check=False)

    print(f"Totals: {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
