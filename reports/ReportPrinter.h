#pragma once
// Puts the printed report onto a printer or any other paged device: fixed-width text at
// 3/4 inch from the top and left of the printable area, one drawn string per report line.

#include "reports/ReportInputs.h"

#include <QFont>
#include <functional>
#include <string>
#include <vector>

class QPagedPaintDevice;

// Progress of a print job: sheets done of sheets in all.
using PrintProgress = std::function<void(int done, int total)>;

// "Courier New" at 10 points; where the system lacks it, a metric-compatible fixed-pitch font.
QFont ReportFont();

// Lays the report out for the device's page and paints it, title page first. False when
// painting on the device cannot start or its page holds fewer than six lines.
bool PrintReport(const ReportInputs& inputs, QPagedPaintDevice& device,
                 const PrintProgress& progress = {});

// Lines of plain text in the report's font and margins, as many a page as fit (a report of its
// own, such as a table checked against measurements). False when painting cannot start or
// a page holds fewer than six lines.
bool PrintTextLines(const std::vector<std::string>& lines, QPagedPaintDevice& device);
