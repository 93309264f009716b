// The agent's interface language: CODIDIOMA in its own per-user settings, and its windows in
// that language.
#include <QPushButton>
#include <QTemporaryDir>

#include "agent/Agente.h"
#include "agent/BL_ConfigTavorixAgent.h"
#include "agent/EEntradaImporte.h"
#include "platform/InterfaceLanguage.h"
#include "platform/SettingsStore.h"
#include "tests/common/widgets/VentanasTest.h"

// config_ is one temporary folder shared by every test function in this class.
class IdiomaAgenteTest : public QObject {
    Q_OBJECT
    QTemporaryDir config_;

    // Each call opens a new store on the agent's settings file inside config_, which initTestCase
    // exports.
    platform::SettingsStore Ajustes() const {
        return platform::SettingsStore(config_.filePath("Tavorix/TavorixAgent.ini").toStdString());
    }

  private slots:
    // Runs once before any test, so every settings path resolves inside config_.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit()); }
    // Clears the active language after each test, so one data row's language does not carry into
    // the next.
    void cleanup() { platform::QuitarIdioma(); }

    // Qt Test runs slots in the order they are declared, so this runs before any test writes
    // CODIDIOMA.
    void theFirstStartCreatesTheValueEmpty() {
        QVERIFY(!Ajustes().Exists("CODIDIOMA"));
        // With no stored value, ActivarIdiomaAgente returns an empty code and stores an empty
        // CODIDIOMA.
        QCOMPARE(ActivarIdiomaAgente(), QString());
        QVERIFY(Ajustes().Exists("CODIDIOMA"));
        QCOMPARE(Ajustes().Read("CODIDIOMA"), std::optional<std::string>(""));
    }

    void thePadSpeaksTheStoredLanguage_data() {
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QString>("cancelar");
        // " en" has a leading space and still gives English text. "XX" has no translation and
        // leaves the untranslated "Cancelar".
        QTest::newRow("English") << " en"
                                 << "Cancel";
        QTest::newRow("Spanish") << "ES"
                                 << "Cancelar";
        QTest::newRow("no translation") << "XX"
                                        << "Cancelar";
    }
    void thePadSpeaksTheStoredLanguage() {
        QFETCH(QString, guardado);
        QFETCH(QString, cancelar);
        QVERIFY(Ajustes().Write("CODIDIOMA", guardado.toStdString()));
        // The returned code is the stored text exactly, leading space included.
        QCOMPARE(ActivarIdiomaAgente(), guardado);
        QTemporaryDir carpeta;
        TBLConfigTavorixAgent config(carpeta.filePath("ConfigTavorixAgent.xml").toStdString());
        // The pad is built after the language is activated, so its buttons take that language.
        TEEntradaImporte pad(config, TAccionesPad{});
        QCOMPARE(pad.findChild<QPushButton*>("ImTeclaCancel")->text(), cancelar);
    }
};

TAVORIX_VENTANAS_TEST_MAIN(IdiomaAgenteTest)
#include "idioma_agente_test.moc"
