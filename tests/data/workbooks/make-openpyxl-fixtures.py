#!/usr/bin/env python3
# Writes the workbooks of another library (openpyxl; Debian python3-openpyxl, run with
# /usr/bin/python3) the readers are tried on:
#   openpyxl-points.xlsx  measured points of a 2000 x 6000 mm cylinder on the first sheet
#                         "Замеры" (level, volume and mass: three numeric columns), and an
#                         older 1500 x 4000 mm tank's points on the second sheet, which is active;
#   openpyxl-pandas.xlsx  the table of the 2000 x 6000 mm cylinder as pandas' to_excel lays it
#                         out: an index in A, headings in row 1, level and volume in B and C
#                         from row 2.
import math

import openpyxl


def cylinder_volume(level, height, length):
    r = height / 2
    h = min(max(level, 0), height)
    area = r * r * math.acos((r - h) / r) - (r - h) * math.sqrt(2 * r * h - h * h)
    return area * length / 1e9


book = openpyxl.Workbook()
points = book.active
points.title = "Замеры"
points.append(["Level", "Volume", "Mass"])
for level in range(100, 2000, 100):
    volume = round(cylinder_volume(level, 2000, 6000), 6)
    points.append([level, volume, round(volume * 850, 3)])
older = book.create_sheet("Старый резервуар")
for level in range(100, 1500, 100):
    older.append([level, round(cylinder_volume(level, 1500, 4000), 6)])
book.active = 1
book.save("openpyxl-points.xlsx")

book = openpyxl.Workbook()
table = book.active
table.title = "Sheet1"
table.append([None, "level", "volume"])
for index, level in enumerate(range(0, 2001, 100)):
    table.append([index, level, round(cylinder_volume(level, 2000, 6000), 6)])
book.save("openpyxl-pandas.xlsx")
