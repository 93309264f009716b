#include "common/widgets/FormatearImporte.h"

QString FormatearImporte(int64_t centesimas, const QLocale& locale) {
    // Unsigned, so that the most negative value has a magnitude too.
    const bool negativo = centesimas < 0;
    const uint64_t magnitud =
        negativo ? 0 - static_cast<uint64_t>(centesimas) : static_cast<uint64_t>(centesimas);
    // Groups are marked with "."; a locale that already uses "." before the decimals gets its
    // own group mark, or 1,234.56 would read as 1.234.56.
    const QString decimal = locale.decimalPoint();
    const QString grupo =
        decimal == QStringLiteral(".") ? locale.groupSeparator() : QStringLiteral(".");
    QString enteros = QString::number(magnitud / 100);
    for (qsizetype i = enteros.size() - 3; i > 0; i -= 3) enteros.insert(i, grupo);
    return (negativo ? QStringLiteral("-") : QString()) + enteros + decimal +
           QStringLiteral("%1").arg(magnitud % 100, 2, 10, QLatin1Char('0'));
}
