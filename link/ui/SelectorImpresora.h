#pragma once
// The printer selector: one tile per print queue, four per row, each with the queue's
// description and name under a printer picture; one tile is selected at most.
#include <QListWidget>
#include <QString>
#include <string>
#include <vector>

#include "link/printing/VXRImpresora.h"

class TSelectorImpresora : public QListWidget {
    Q_OBJECT
  public:
    static constexpr int kPorFila = 4;
    static constexpr int kAltoFila = 116;

    explicit TSelectorImpresora(QWidget* padre);

    // Shows the queues and selects the one the printing task would use for `configurada`.
    void Cargar(const std::vector<TColaImpresion>& colas, const std::string& configurada);
    // The selected queue's name; empty when none is selected.
    QString ColaSeleccionada() const;
    // Whether the operator chose another tile than the one selected by Cargar.
    bool Cambiada() const { return ColaSeleccionada() != colaInicial_; }

  protected:
    void resizeEvent(QResizeEvent* evento) override;

  private:
    QString colaInicial_;
};
