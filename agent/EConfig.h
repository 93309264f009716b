#pragma once
// The agent's settings form: three pages ("General", "Directorios", "Seguridad"), each value
// picked with a touch dialog and kept in memory at once; the file is written on "Aceptar".
#include <QDialog>
#include <QPoint>

class QCheckBox;
class QTabWidget;
class QVBoxLayout;
class TBLConfigTavorixAgent;
class TCajaValorAgente;

class TEConfig : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kAncho = 560, kAlto = 560;
    enum Pagina { kGeneral, kDirectorios, kSeguridad };

    // `posicionBoton`: where the floating button is now, for "Capturar posición actual";
    // `codIdioma`: the interface language, for the number pad.
    TEConfig(TBLConfigTavorixAgent& config, QPoint posicionBoton, QString codIdioma = {});

    // "Salir a Windows" was pressed: the agent ends without saving.
    bool SalirPedido() const { return salir_; }
    void MostrarPagina(Pagina pagina);

  private:
    QWidget* PaginaGeneral();
    QWidget* PaginaDirectorios();
    QWidget* PaginaSeguridad();
    void MontarBotones();
    void MostrarDatos();
    void CapturarPosicion();
    void PedirIdentificador();
    void PedirRefresco();
    void PedirPassword();
    void ElegirDirectorio(QString& destino);
    void Aceptar();
    void ComprobarSalida();

    TBLConfigTavorixAgent& config_;
    QPoint posicion_;
    QString codIdioma_;
    bool salir_ = false;
    QTabWidget* paginas_;
    TCajaValorAgente* LaIdentificador;
    TCajaValorAgente* LaPosX;
    TCajaValorAgente* LaPosY;
    TCajaValorAgente* LaRefrescoPrimerPlano;
    TCajaValorAgente* LaDirectorioFicheros;
    TCajaValorAgente* LaDirectorioTavorix;
    TCajaValorAgente* LaPasswordConfig;
    QCheckBox* chkMostrarVentaEnPrimerPlano;
};

// Opens the settings form and waits until it closes; true when "Salir a Windows" was pressed.
bool MostrarConfiguracion(TBLConfigTavorixAgent& config, QPoint posicionBoton,
                          const QString& codIdioma);
