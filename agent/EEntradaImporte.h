#pragma once
// The amount pad: the operator types an amount and the pad writes a sale request; a second
// button asks for the link program's menu. It also takes the configuration password.
#include <QDialog>
#include <functional>

#include "agent/Arrastre.h"
#include "agent/PeticionAgente.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TBLConfigTavorixAgent;
class TRefrescoPrimerPlano;

// What the pad asks of the rest of the agent.
struct TAccionesPad {
    std::function<void()> arrancarTavorix;
    // Opens the settings form and returns when it closes.
    std::function<void()> mostrarConfiguracion;
    std::function<void()> salir;
    TReloj reloj = [] { return QDateTime::currentDateTime(); };
};

class TEEntradaImporte : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kAncho = 264, kAlto = 358, kAltoPassword = 318;
    static constexpr int kEsperaPasswordIncorrectoMs = 1000;

    TEEntradaImporte(TBLConfigTavorixAgent& config, TAccionesPad acciones);

    // Before showing: in configuration mode the settings are asked for (through the password
    // when one is set). False when there is nothing left to show.
    bool PrepararModo(bool configuracion);
    bool EntrandoPassword() const { return entrandoPassword_; }
    TRefrescoPrimerPlano* Refresco() const { return refresco_; }

  protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    void Montar();
    void MontarTeclado();
    void Teclear(QChar tecla);
    void Retroceso();
    void Enter();
    void Cancelar();
    void Configurar();
    void Opciones();
    void AceptarImporte();
    bool Enviar(const TPeticionAgente& peticion);
    void ComprobarPassword();
    void EntrarModoPassword();
    void SalirModoPassword();
    void AbrirConfiguracion();
    void ActivarRefresco(bool activar);
    void MostrarCampo();
    void MostrarFilaInferior(bool mostrar);

    TBLConfigTavorixAgent& config_;
    TAccionesPad acciones_;
    TImporteTecleado importe_;
    TImporteTecleado password_{false};
    bool entrandoPassword_ = false;
    bool esperandoTrasError_ = false;
    TArrastre arrastre_;
    TRefrescoPrimerPlano* refresco_;
    QLabel* ImTavorix;
    QLabel* LaInfo;
    QLabel* Image1 = nullptr;
    QLineEdit* EImporte = nullptr;
    QPushButton* teclaDecimal_;
    QPushButton* ImConfig;
    QPushButton* ImOpciones;
    QPushButton* ImSalir;
};

// Opens the pad and waits until it closes.
void MostrarEntradaImporte(bool configuracion, TBLConfigTavorixAgent& config,
                           const TAccionesPad& acciones);
