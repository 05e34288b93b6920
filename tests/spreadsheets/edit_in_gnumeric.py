#!/usr/bin/python3
"""Opens a CSV file in Gnumeric (ssconvert), changes cells in Gnumeric's own document and
writes it back as CSV, directly or by way of an .xlsx workbook.

edit_in_gnumeric.py FILE.csv csv|xlsx ROW,COLUMN=VALUE...
ROW and COLUMN count from 0; an empty VALUE empties the cell.
"""
import gzip
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

NAMESPACE = "http://www.gnumeric.org/v10.dtd"
FLOAT_VALUE = "40"


def convert(source, target):
    subprocess.run(["ssconvert", source, target], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def edit_workbook(path, edits):
    ElementTree.register_namespace("gnm", NAMESPACE)
    with gzip.open(path) as workbook:
        tree = ElementTree.parse(workbook)
    cells = tree.getroot().find(f".//{{{NAMESPACE}}}Cells")
    for edit in edits:
        where, value = edit.split("=", 1)
        row, column = where.split(",")
        cell = next((c for c in cells if c.get("Row") == row and c.get("Col") == column), None)
        if cell is None:
            cell = ElementTree.SubElement(cells, f"{{{NAMESPACE}}}Cell", Row=row, Col=column)
        if not value:
            cells.remove(cell)
            continue
        for attribute in ("ExprID", "ValueFormat"):
            cell.attrib.pop(attribute, None)
        cell.set("ValueType", FLOAT_VALUE)
        cell.text = value
    with gzip.open(path, "wb") as workbook:
        tree.write(workbook, xml_declaration=True, encoding="UTF-8")


def main():
    path, route, *edits = sys.argv[1:]
    with tempfile.TemporaryDirectory() as folder:
        workbook = os.path.join(folder, "sheet.gnumeric")
        convert(path, workbook)
        edit_workbook(workbook, edits)
        if route == "xlsx":
            excel = os.path.join(folder, "sheet.xlsx")
            convert(workbook, excel)
            workbook = excel
        convert(workbook, path)


if __name__ == "__main__":
    main()
