#pragma once
// What the run reports show of a coaster, in the units of the reports; the window and the headless
// ride runner both take their values from here.
#include "sim/RunReport.h"

#include <QString>

class QLocale;

// A report label's text: " %W.1n ".
QString ReportText(const QLocale& locale, double value, int width);
