/*
 * Table test for FormatearImporte, which turns an amount in hundredths into text with two
 * decimals, the locale's decimal and group separators, and a leading minus for negatives. The rows
 * cover zero, amounts below one unit, the first thousands group, and the minimum values of int32
 * and int64.
 */
#include "common/widgets/FormatearImporte.h"
#include "tests/common/widgets/VentanasTest.h"

class FormatearImporteTest : public QObject {
    Q_OBJECT
  private slots:
    void formatea_data() {
        QTest::addColumn<qint64>("centesimas");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("esperado");
        const QString es = QStringLiteral("es_ES");
        QTest::newRow("zero") << qint64(0) << es << "0,00";
        QTest::newRow("cents only") << qint64(5) << es << "0,05";
        QTest::newRow("just under a unit") << qint64(99) << es << "0,99";
        QTest::newRow("three digits, no group") << qint64(99999) << es << "999,99";
        QTest::newRow("first group") << qint64(123456) << es << "1.234,56";
        QTest::newRow("negative below one") << qint64(-50) << es << "-0,50";
        QTest::newRow("negative grouped") << qint64(-123456789) << es << "-1.234.567,89";
        QTest::newRow("millions") << qint64(100000000) << es << "1.000.000,00";
        // INT32_MIN is -2147483648 hundredths, which reads -21.474.836,48.
        QTest::newRow("int32 minimum") << qint64(INT32_MIN) << es << "-21.474.836,48";
        // INT64_MIN has no positive counterpart in qint64, so negating it overflows. This row
        // checks that -9223372036854775808 hundredths still reads -92.233.720.368.547.758,08.
        QTest::newRow("int64 minimum") << qint64(INT64_MIN) << es << "-92.233.720.368.547.758,08";
        QTest::newRow("point locale groups with comma")
            << qint64(123456) << QStringLiteral("en_US") << "1,234.56";
    }
    void formatea() {
        QFETCH(qint64, centesimas);
        QFETCH(QString, locale);
        QFETCH(QString, esperado);
        QCOMPARE(FormatearImporte(centesimas, QLocale(locale)), esperado);
    }
    // No locale is passed, so the expected "12,50" needs the default locale in effect to write a
    // decimal comma.
    void usesTheDefaultLocale() { QCOMPARE(FormatearImporte(1250), QStringLiteral("12,50")); }
};

TAVORIX_VENTANAS_TEST_MAIN(FormatearImporteTest)
#include "formatear_importe_test.moc"
