#pragma once
// How amounts are shown to the operator.
#include <QLocale>
#include <QString>
#include <cstdint>

// Hundredths shown as units with exactly two decimals: the integer part grouped in threes
// with "." (with the locale's own group mark where "." is its decimal separator), then the
// locale's decimal separator. 123456 -> "1.234,56" with a "," locale; -50 -> "-0,50".
QString FormatearImporte(int64_t centesimas, const QLocale& locale = QLocale());
