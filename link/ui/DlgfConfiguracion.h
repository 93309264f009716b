#pragma once
// The configuration dialog: the only place where the operator edits the link program's
// settings. Full screen, operated by touch, with four pages (device web service, exchange
// folders and barcodes, general, printer) chosen from a list on the left. It edits a settings
// object of its own and stores everything on "Aceptar"; "Cancelar" stores nothing.
#include <QDialog>
#include <QLabel>
#include <QString>
#include <memory>

#include "link/config/Class_RegWinTavorix5.h"
#include "link/ui/DeviceJob.h"
#include "platform/SettingsStore.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class TEditorEAN13;
class TSelectorImpresora;

// A value shown in a box: long values are cut in the middle with "…", so that both the start
// and the end of a folder stay readable.
class TCajaValor : public QLabel {
    Q_OBJECT
  public:
    TCajaValor(const char* nombre, QWidget* padre);
    void PonerValor(const QString& valor);
    const QString& Valor() const { return valor_; }

  protected:
    void resizeEvent(QResizeEvent* evento) override;

  private:
    void Recortar();
    QString valor_;
};

class TDlgConfiguracion : public QDialog {
    Q_OBJECT
  public:
    // The version from which the device takes QR payments, as yymmdd.
    static constexpr int kVersionMinimaQR = 160613;

    // Loads the settings from `store` and fills every page; opens on "Web Service".
    explicit TDlgConfiguracion(platform::SettingsStore store = platform::SettingsStore::ForLink(),
                               QWidget* padre = nullptr);
    ~TDlgConfiguracion() override;

    // Set when the interface language was changed: the program must be restarted.
    bool FisNecesarioReiniciar() const { return FisNecesarioReiniciar_; }

    // Tries the page's device address, user and password on the device ("Test").
    void Probar();
    // Checks and stores everything; closes the dialog when it was stored ("Aceptar"). The
    // device is asked its version first (see ComprobarQR).
    void Aceptar();
    // The device is being asked ("Test", or the version on "Aceptar"), off the screen's
    // thread: the progress notice and the busy cursor show it, and the buttons wait for it.
    bool Busy() const { return test_.Running() || version_.Running(); }
    // "Cancelar", and the program stopping: a question to the device under way ends at once.
    void reject() override;

  private:
    void ConstruirMarco();
    QHBoxLayout* Pie();
    QWidget* PaginaWebService();
    QWidget* PaginaEnlace();
    QWidget* PaginaGeneral();
    QWidget* PaginaImpresora();
    void MostrarPagina(int indice);
    void CargarValores();

    void EditarTexto(TCajaValor* caja, const QString& indicacion, int longitudMaxima);
    void EditarPasswordWebService();
    void EditarPasswordConfig();
    void ElegirCarpeta(TCajaValor* caja);
    void PintarPasswords();

    // A reason the page's values cannot be stored, shown to the operator; empty when none.
    QString ProblemaAntesDeGuardar() const;
    // The page's address, user and password, where the device's questions read them.
    void UsePageValues();
    void AskDevice(DeviceJob& job, const QString& notice, DeviceJob::Work question);
    void EndBusy();
    void ShowTestResult(const DeviceJobAnswer& prueba);
    void FinishAccept(const DeviceJobAnswer& version);
    void ComprobarQR(const DeviceJobAnswer& version);
    void GuardarIdioma();
    void CopiarValores();

    platform::SettingsStore store_;
    std::unique_ptr<TRegWinTavorix5> FReg;
    QString FPasswordWebService;
    QString passwordConfig_;
    QString codIdioma_;
    bool FisNecesarioReiniciar_ = false;

    QButtonGroup* opciones_;
    QLabel* cabecera_;
    QStackedWidget* paginas_;
    TCajaValor* LaIPHost;
    TCajaValor* LaUsuario;
    TCajaValor* LaPassword;
    TCajaValor* LaDirPeticiones;
    TCajaValor* LaDirRespuestas;
    QCheckBox* chUsarEAN13;
    TEditorEAN13* editorEAN13_;
    QCheckBox* chUsarQRPagos;
    QCheckBox* cboUsarRespuestasNativasWebService;
    TCajaValor* LaPasswordConfig;
    QComboBox* comboIdiomas;
    QCheckBox* cBoxSolicitarUsuarioMenu;
    QCheckBox* cboxLanzarSplashAjuste;
    QCheckBox* cboxArranque;
    QCheckBox* cboxCambiosNoDisponibles;
    QCheckBox* cboxGenerarRespuestaVenta;
    QCheckBox* cboxImportManualOperations;
    QLabel* LaSinServicioImpresion;
    TSelectorImpresora* SelectorImpresora;
    QCheckBox* cboxEsImpresoraEscPos;

    // After FReg, which they read: they end before it goes.
    DeviceJob test_;
    DeviceJob version_;
};

// Opens the configuration dialog on the settings in `store` and waits until the operator
// closes it. True when the settings were stored; `necesarioReiniciar` tells whether the
// interface language changed. Needs nothing but the user-interface thread: it may run at the
// very first start, before the worker exists and with no device address stored.
[[nodiscard]] bool EjecutarConfiguracion(
    bool& necesarioReiniciar, platform::SettingsStore store = platform::SettingsStore::ForLink());
