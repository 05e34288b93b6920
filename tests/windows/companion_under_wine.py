#!/usr/bin/python3
"""The Windows build of zindle-zodad, run under Wine on synthetic images in a folder whose
name holds spaces, accents and a character outside Latin-1: export, import, set and the
refusals, each followed by a comparison of every file; then its language in a console, as
the user interface language of Windows chooses it.

companion_under_wine.py ZINDLE-ZODAD.EXE [WINE]
"""
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

GAME_CODE = b"AXVE"
FIRST_NAME = 0x1F7177
LIST2 = 0x1FC516
LIST3 = 0x1FC1E0
CREATURES = 411
TABLES_END = 0x1FC84C

# The short usage's last line, in each language the companion speaks.
ENGLISH_USAGE = "zindle-zodad --help, or zindle-zodad COMMAND --help, tells more."
FRENCH_USAGE = "zindle-zodad --help, ou zindle-zodad COMMANDE --help, en dit plus."


def western(text):
    """ASCII letters in the games' Western character set."""
    return bytes(0xBB + ord(c) - ord("A") if c.isupper() else 0xD5 + ord(c) - ord("a") for c in text)


def make_image(size=TABLES_END + 4096):
    image = bytearray((i * 7 + 3) & 0xFF for i in range(size))
    image[0xAC:0xB0] = GAME_CODE
    for i in range(CREATURES):
        name = western("Mon" + chr(ord("A") + i // 26) + chr(ord("a") + i % 26)) + b"\xFF"
        image[FIRST_NAME + 11 * i:FIRST_NAME + 11 * (i + 1)] = name.ljust(11, b"\x00")
        set_entry(image, LIST2 + 2 * i, i + 1)
        set_entry(image, LIST3 + 2 * i, 900 - i)
    return image


def windows_path(path):
    """A Unix path as Wine's drive Z: names it."""
    return "Z:" + path.replace("/", "\\")


def set_entry(image, offset, value):
    image[offset] = value & 0xFF
    image[offset + 1] = value >> 8


class Run:
    def __init__(self, exe, wine, folder):
        self.exe, self.wine, self.folder = exe, wine, folder
        self.exe_path = windows_path(os.path.abspath(exe))
        self.failures = 0
        self.passed = 0

    def windows_path(self, name):
        return windows_path(os.path.join(self.folder, name))

    def companion(self, *arguments):
        arguments = [self.windows_path(a[4:]) if a.startswith("DIR/") else a for a in arguments]
        result = subprocess.run([self.wine, self.exe, *arguments], capture_output=True, timeout=120)
        return result.returncode, result.stdout.decode("utf-8", "replace"), result.stderr.decode("utf-8", "replace")

    @staticmethod
    def without_language():
        """This process's environment without the variables that choose a language."""
        return {name: value for name, value in os.environ.items()
                if not name.startswith("LC_") and name not in ("LANG", "LANGUAGE")}

    def in_console(self, environment, *arguments):
        """Status and screen of the companion run in a console: on a terminal of its own, Wine
        gives the program a console, as a Command Prompt does."""
        if arguments[:1] == ("--wine-cmd",):
            command = shlex.join([self.wine, "cmd", "/c", *arguments[1:]])
        else:
            command = shlex.join([self.wine, self.exe, *arguments])
        # Now and then, on a loaded machine, Wine starts no program at all in a new terminal
        # (nothing of it on the screen): that start is tried again, a program's answer never.
        for _ in range(3):
            result = subprocess.run(["script", "--quiet", "--return", "--command", command, os.devnull],
                                    stdin=subprocess.DEVNULL, capture_output=True, timeout=120,
                                    env={**self.without_language(), **environment})
            screen = result.stdout.decode("utf-8", "replace").replace("\r", "")
            if "zindle-zodad" in screen or arguments[:1] == ("--wine-cmd",):
                break
        return result.returncode, screen

    def check(self, name, condition, detail=""):
        if condition:
            self.passed += 1
            print(f"PASS   : {name}")
        else:
            self.failures += 1
            print(f"FAIL!  : {name} {detail}")


def read(path):
    with open(path, "rb") as file:
        return file.read()


def main():
    exe = sys.argv[1]
    wine = sys.argv[2] if len(sys.argv) > 2 else shutil.which("wine64") or "/usr/lib/wine/wine64"
    with tempfile.TemporaryDirectory() as root:
        # The caller's Wine prefix where it has one made (windows-check.sh does), else a fresh one.
        os.environ.setdefault("WINEPREFIX", os.path.join(root, "prefix"))
        os.environ.update(WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=", DISPLAY="", LANG="C.UTF-8")
        folder = os.path.join(root, "mes images été Ω")
        os.makedirs(folder)
        run = Run(exe, wine, folder)
        rom = os.path.join(folder, "rubis ü.gba")
        csv = os.path.join(folder, "numéros Ω.csv")
        image = make_image()
        with open(rom, "wb") as file:
            file.write(image)

        status, out, err = run.companion("info", "DIR/rubis ü.gba")
        run.check("info names the game", status == 0 and "Tavrel Ruby (English)" in out, err)

        status, out, err = run.companion("export", "DIR/rubis ü.gba", "-o", "DIR/numéros Ω.csv")
        exported = read(csv) if os.path.exists(csv) else b""
        run.check("export writes the CSV", status == 0 and exported.startswith(b"\xef\xbb\xbfnumber,name,list2,list3\r\n#001,MonAa,1,900\r\n"), err)
        run.check("export leaves the image", read(rom) == image)

        edited = exported.replace(b"\r\n#0E0,MonIp,224,677\r\n", b"\r\n#0E0,MonIp,55,677\r\n")
        edited = edited.replace(b"\r\n#005,MonAe,5,896\r\n", b"\r\n#005,MonAe,5,\r\n")
        with open(csv, "wb") as file:
            file.write(edited)
        status, out, err = run.companion("import", "DIR/rubis ü.gba", "DIR/numéros Ω.csv")
        set_entry(image, LIST2 + 2 * 223, 55)
        set_entry(image, LIST3 + 2 * 4, 0xFFFF)
        run.check("import writes the two changes", status == 0 and "2 entries changed" in out, out + err)
        run.check("import changes those entries only", read(rom) == image)
        run.check("import leaves no file behind", sorted(os.listdir(folder)) == ["numéros Ω.csv", "rubis ü.gba"],
                  str(os.listdir(folder)))

        status, out, err = run.companion("set", "DIR/rubis ü.gba", "19B", "--list2", "0", "--list3", "-")
        set_entry(image, LIST2 + 2 * 410, 0)
        set_entry(image, LIST3 + 2 * 410, 0xFFFF)
        run.check("set writes one creature", status == 0 and "19B MonPu: list2 411 -> 0" in out, out + err)
        run.check("set changes those entries only", read(rom) == image)

        status, out, err = run.companion("import", "DIR/rubis ü.gba", "DIR/numéros Ω.csv", "-o", "DIR/copie ß.gba")
        copy = os.path.join(folder, "copie ß.gba")
        expected_copy = bytearray(image)
        set_entry(expected_copy, LIST2 + 2 * 410, 411)
        set_entry(expected_copy, LIST3 + 2 * 410, 490)
        run.check("import -o writes a copy", status == 0 and os.path.exists(copy) and read(copy) == expected_copy, out + err)
        run.check("import -o leaves the image", read(rom) == image)
        os.remove(copy)

        csv_before = read(csv)
        os.makedirs(os.path.join(folder, "un dossier"))
        with open(os.path.join(folder, "énorme.csv"), "wb") as file:
            file.truncate((4 << 20) + 1)
        refusals = [
            ("export over the image", ["export", "DIR/rubis ü.gba", "-o", "DIR/rubis ü.gba"], "is the image itself"),
            ("import over the CSV", ["import", "DIR/rubis ü.gba", "DIR/numéros Ω.csv", "-o", "DIR/numéros Ω.csv"],
             "is the CSV itself"),
            ("a folder as the CSV", ["import", "DIR/rubis ü.gba", "DIR/un dossier"], "not a regular file"),
            ("a device as the image", ["info", "NUL"], "not a regular file"),
            ("a CSV past the limit", ["import", "DIR/rubis ü.gba", "DIR/énorme.csv"], "larger than 4 MiB"),
            ("a missing image", ["get", "DIR/absent.gba", "001"], "cannot read"),
            ("an empty number", ["set", "DIR/rubis ü.gba", "005", "--list2", ""], "--list2 is empty"),
            ("a number too large", ["set", "DIR/rubis ü.gba", "005", "--list2", "901"], "from 0 to 900"),
        ]
        for name, arguments, message in refusals:
            status, out, err = run.companion(*arguments)
            run.check(f"refused: {name}", status == 1 and message in err, f"status {status}: {err}")
            run.check(f"refused: {name} changes nothing", read(rom) == image and read(csv) == csv_before)

        # Wine takes the user interface language from the Unix locale of messages, and from
        # LC_ALL as it is written where that locale is not installed: LANG alone speaks only
        # where the machine has the locale.
        languages = [
            ("a French Windows", {"LANG": "fr_FR.UTF-8", "LC_ALL": "fr_FR.UTF-8"}, FRENCH_USAGE),
            ("a French Windows of Canada", {"LANG": "fr_CA.UTF-8", "LC_ALL": "fr_CA.UTF-8"}, FRENCH_USAGE),
            ("an English Windows", {"LANG": "en_US.UTF-8", "LC_ALL": "en_US.UTF-8"}, ENGLISH_USAGE),
            ("a German Windows", {"LANG": "de_DE.UTF-8", "LC_ALL": "de_DE.UTF-8"}, ENGLISH_USAGE),
        ]
        installed = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
        if "fr_FR.utf8" in installed:
            languages.append(("a French Windows by LANG alone", {"LANG": "fr_FR.UTF-8"}, FRENCH_USAGE))
        else:
            print("SKIP   : a French Windows by LANG alone (the locale fr_FR.UTF-8 is not installed)")
        for name, environment, usage in languages:
            status, screen = run.in_console(environment)
            other = ENGLISH_USAGE if usage == FRENCH_USAGE else FRENCH_USAGE
            run.check(f"the usage in the language of {name}", status == 2 and usage in screen.splitlines()
                      and other not in screen, f"status {status}: {screen}")

        # A file redirected to in a console is read by `type` in the console's code page; with
        # no console, and for a text the code page cannot hold, it stays UTF-8.
        accents = os.path.join(root, "accents")
        os.makedirs(accents)
        out_file = os.path.join(accents, "out.txt")
        # A locale of UTF-8, in which Wine reads the accented arguments it is given.
        utf8 = {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}
        status, screen = run.in_console(utf8, "--wine-cmd", "chcp")
        found = re.search(r":\s*(\d+)", screen)
        code_page = "cp" + (found.group(1) if found else "437")
        redirections = [
            ("a console keeps its code page", "absentè.gba", True),
            ("a letter outside the code page keeps UTF-8", "absentè€.gba", False),
        ]
        for name, missing, in_code_page in redirections:
            missing_path = windows_path(os.path.join(accents, missing))
            status, screen = run.in_console(utf8, "--wine-cmd",
                                            f"{run.exe_path} get {missing_path} 001 2>{windows_path(out_file)}")
            written = read(out_file) if os.path.exists(out_file) else b""
            expected = missing_path.encode(code_page if in_code_page else "utf-8")
            run.check(f"redirected in a console: {name} ({code_page})", b"cannot read" in written and expected in written,
                      f"status {status}: {written!r} {screen}")
        status, out, err = run.companion("get", windows_path(os.path.join(accents, "absentè.gba")), "001")
        run.check("redirected with no console: UTF-8", status == 1 and "absentè.gba" in err, err)

        print(f"{run.passed} passed, {run.failures} failed")
        return 1 if run.failures else 0


if __name__ == "__main__":
    sys.exit(main())
