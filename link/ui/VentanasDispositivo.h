#pragma once
// The full-screen windows that show one of the device's own pages: a dark bar with "Cerrar"
// across the top and the embedded browser below. Three kinds:
// - the device menu dialog (TDlgMenuTavorix), for a menu request of the till;
// - the device page window (TFMenuTavorix), from the options menu and from a clicked alert;
//   when its page cannot load it says so in its own words;
// - the diagnosis window (TDlgDiagnosisTavorix), when the device is not operative.
// Closing either menu finishes, on the device, what this terminal left running there.
#include <QDialog>
#include <QString>

#include "link/ui/DeviceJob.h"

class QPushButton;
class TNavegadorDispositivo;
class TRegWinTavorix5;

enum class TClaseVentanaDispositivo { DlgMenuTavorix, FMenuTavorix, DlgDiagnosisTavorix };

// Which page of the device a window opens.
enum class TVistaDispositivo { Menu, AjusteNiveles, SplashAjuste, Diagnosis };

class TVentanaDispositivo : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kAltoBarra = 63;

    // `config` outlives the window: the browser and the clean-up read it.
    TVentanaDispositivo(TRegWinTavorix5& config, TClaseVentanaDispositivo clase,
                        TVistaDispositivo vista);

    TNavegadorDispositivo* Navegador() const { return navegador_; }
    // The address of the page the window was opened on (never logged: it may carry the
    // device password).
    const QString& UrlInicial() const { return url_; }

    // Closing a menu waits for the device's tidy-up, which runs off the screen's thread; the
    // window stays open meanwhile, its "Cerrar" disabled and the busy cursor over it. A
    // reject (the program stopping) ends the tidy-up at once.
    bool Closing() const { return tidyUp_.Running(); }
    void reject() override;

  protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

  private:
    void Disponer();
    void Cerrar();
    void MostrarErrorCarga(int codigo);

    TRegWinTavorix5& config_;
    const TClaseVentanaDispositivo clase_;
    QString url_;
    QWidget* PaBarra;
    QPushButton* btnCerrar;
    QWidget* PaNavegador;
    TNavegadorDispositivo* navegador_;
    bool errorMostrado_ = false;
    DeviceJob tidyUp_;
};

// The entry operations: each shows its window modally and destroys it when it closes.
// The menus open the device's login page instead of the signed-in menu when
// LOGUSERMENU is on.
void MostrarMenuDispositivo(TRegWinTavorix5& config);
void MostrarMenuWeb(TRegWinTavorix5& config);
void MostrarAjusteNiveles(TRegWinTavorix5& config);
void MostrarSplashAjuste(TRegWinTavorix5& config);
void MostrarDiagnosis(TRegWinTavorix5& config);
