#pragma once
// The agent's settings form: each value picked with a touch dialog, kept on "Aceptar".
#include <QDialog>
#include <QPoint>

class QCheckBox;
class QLabel;
class QPushButton;
class TBLConfigTavorixAgent;

class TEConfig : public QDialog {
    Q_OBJECT
  public:
    // `posicionBoton`: where the floating button is now, for "Capturar posición actual";
    // `codIdioma`: the interface language, for the number pad.
    TEConfig(TBLConfigTavorixAgent& config, QPoint posicionBoton, QString codIdioma = {});

    // "Salir a Windows" was pressed: the agent ends without saving.
    bool SalirPedido() const { return salir_; }

  private:
    QLabel* Fila(int fila, const QString& titulo, const char* nombreValor);
    QPushButton* Boton(int fila, int columna, const QString& texto, const char* nombre);
    void MostrarDatos();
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
    QLabel* LaIdentificador;
    QLabel* LaPosicion;
    QLabel* LaRefrescoPrimerPlano;
    QLabel* LaDirectorioFicheros;
    QLabel* LaDirectorioTavorix;
    QLabel* LaPasswordConfig;
    QCheckBox* chkMostrarVentaEnPrimerPlano;
};

// Opens the settings form and waits until it closes; true when "Salir a Windows" was pressed.
bool MostrarConfiguracion(TBLConfigTavorixAgent& config, QPoint posicionBoton,
                          const QString& codIdioma);
