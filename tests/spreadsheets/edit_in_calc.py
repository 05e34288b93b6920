#!/usr/bin/python3
"""Opens a CSV file in LibreOffice Calc as a user does, changes cells, saves it with Ctrl+S
(keeping the CSV format) and closes it.

edit_in_calc.py FILE.csv IMPORT_OPTIONS [--save-as-unicode] ROW,COLUMN=VALUE...
IMPORT_OPTIONS: the Text Import settings as a filter option string, or "" for Calc's own
defaults. --save-as-unicode saves with Save As instead, as tab-separated "Unicode" text
(UTF-16), as a user of Calc on Windows often does. ROW and COLUMN count from 0; an empty
VALUE empties the cell. Needs python3-uno.
"""
import os
import subprocess
import sys
import tempfile
import time

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException


def property_value(name, value):
    prop = PropertyValue()
    prop.Name = name
    prop.Value = value
    return prop


def connect(pipe, office):
    context = uno.getComponentContext()
    resolver = context.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", context)
    deadline = time.monotonic() + 120
    while True:
        try:
            return resolver.resolve(f"uno:pipe,name={pipe};urp;StarOffice.ComponentContext")
        except NoConnectException:
            if office.poll() is not None or time.monotonic() > deadline:
                raise SystemExit("LibreOffice did not start")
            time.sleep(0.2)


def main():
    path, options, *edits = sys.argv[1:]
    unicode = bool(edits) and edits[0] == "--save-as-unicode"
    if unicode:
        edits = edits[1:]
    with tempfile.TemporaryDirectory() as profile:
        pipe = f"zze-calc-{os.getpid()}"
        office = subprocess.Popen(
            ["soffice", "--headless", "--invisible", "--nologo", "--norestore", "--nodefault",
             "-env:UserInstallation=" + uno.systemPathToFileUrl(profile), f"--accept=pipe,name={pipe};urp;"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            desktop = connect(pipe, office).ServiceManager.createInstance("com.sun.star.frame.Desktop")
            load = [property_value("Hidden", True), property_value("FilterName", "Text - txt - csv (StarCalc)")]
            if options:
                load.append(property_value("FilterOptions", options))
            document = desktop.loadComponentFromURL(uno.systemPathToFileUrl(os.path.abspath(path)), "_blank", 0,
                                                    tuple(load))
            sheet = document.Sheets.getByIndex(0)
            for edit in edits:
                where, value = edit.split("=", 1)
                row, column = (int(part) for part in where.split(","))
                cell = sheet.getCellByPosition(column, row)
                if value:
                    cell.setValue(float(value))
                else:
                    cell.setString("")
            if unicode:
                # Tab, double quote, character set 65535 (Unicode: UTF-16 with its mark), from line 1.
                save = (property_value("FilterName", "Text - txt - csv (StarCalc)"),
                        property_value("FilterOptions", "9,34,65535,1"))
                document.storeAsURL(document.getURL(), save)
            else:
                document.store()
            document.close(True)
            try:
                desktop.terminate()
            except Exception:  # the bridge goes down with the office
                pass
            office.wait(timeout=60)
        finally:
            if office.poll() is None:
                office.kill()


if __name__ == "__main__":
    main()
