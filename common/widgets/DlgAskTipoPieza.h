#pragma once
// The piece-type question: coins, bills or cancel.
#include <QWidget>
#include <optional>

#include "common/ctConstantesTavorix.h"

class TDlgAskTipoPieza : public QWidget {
    Q_OBJECT
  public:
    // How dark the screen behind the window is (0-255).
    static constexpr int kOpacidadFondo = 210;

    TDlgAskTipoPieza();
    // The operator's answer, once a button was pressed.
    std::optional<TTipoRetirada> Respuesta() const { return respuesta_; }

  signals:
    // An answer was given, or the window was closed without one.
    void Respondido();

  protected:
    void closeEvent(QCloseEvent* evento) override;

  private:
    void Responder(TTipoRetirada tipo);
    std::optional<TTipoRetirada> respuesta_;
};

// Asks which pieces to withdraw over a dimmed screen; handles other events (timers, the
// scanner) while it waits. "Cancelar" answers trNone.
TTipoRetirada PreguntarTipoPieza();
