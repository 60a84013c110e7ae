#!/usr/bin/env python3
# Writes two-sheets.xlsx: a workbook as another producer writes it, with two sheets and the
# second one active (workbookView activeTab), each holding a number and a text in row 1.
import zipfile

NS = "http://schemas.openxmlformats.org/"
CT = NS + "package/2006/content-types"
REL = NS + "package/2006/relationships"
MAIN = NS + "spreadsheetml/2006/main"
DOC = NS + "officeDocument/2006/relationships"
SHEET_TYPE = "application/vnd.openxmlformats-officedocument.spreadsheetml."
HEAD = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'


def sheet(number, text, active):
    selected = ' tabSelected="1"' if active else ""
    return (f'{HEAD}<worksheet xmlns="{MAIN}"><sheetViews><sheetView workbookViewId="0"'
            f'{selected}/></sheetViews><sheetData><row r="1"><c r="A1"><v>{number}</v></c>'
            f'<c r="B1" t="inlineStr"><is><t>{text}</t></is></c></row></sheetData></worksheet>')


parts = {
    "[Content_Types].xml":
        f'{HEAD}<Types xmlns="{CT}"><Default Extension="rels" ContentType="application/'
        'vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" '
        'ContentType="application/xml"/><Override PartName="/xl/workbook.xml" '
        f'ContentType="{SHEET_TYPE}sheet.main+xml"/>'
        '<Override PartName="/xl/worksheets/sheet1.xml" '
        f'ContentType="{SHEET_TYPE}worksheet+xml"/>'
        '<Override PartName="/xl/worksheets/sheet2.xml" '
        f'ContentType="{SHEET_TYPE}worksheet+xml"/></Types>',
    "_rels/.rels":
        f'{HEAD}<Relationships xmlns="{REL}"><Relationship Id="rId1" '
        f'Type="{DOC}/officeDocument" Target="xl/workbook.xml"/></Relationships>',
    "xl/workbook.xml":
        f'{HEAD}<workbook xmlns="{MAIN}" xmlns:r="{DOC}"><bookViews><workbookView '
        'activeTab="1"/></bookViews><sheets><sheet name="Первая" sheetId="1" r:id="rId1"/>'
        '<sheet name="Вторая" sheetId="2" r:id="rId2"/></sheets></workbook>',
    "xl/_rels/workbook.xml.rels":
        f'{HEAD}<Relationships xmlns="{REL}"><Relationship Id="rId1" Type="{DOC}/worksheet" '
        'Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="{DOC}/worksheet" '
        'Target="worksheets/sheet2.xml"/></Relationships>'.replace("{DOC}", DOC),
    "xl/worksheets/sheet1.xml": sheet(1, "первая", False),
    "xl/worksheets/sheet2.xml": sheet(2, "вторая", True),
}
with zipfile.ZipFile("two-sheets.xlsx", "w", zipfile.ZIP_DEFLATED) as book:
    for name, text in parts.items():
        book.writestr(name, text)
