#pragma once
// The operation progress window: a strip across the top of the screen with the units' states
// and the amounts, and below it the device's own page for the operation. In the background
// only the strip shows; a click on it reveals the page.
#include <QString>
#include <QWidget>
#include <cstdint>

class QLabel;
class TNavegadorDispositivo;
class TRegWinTavorix5;

// A unit's state as the device reports it during an operation, and how it is shown.
QString TextoEstadoUnidad(int32_t estado);
bool EsEstadoAlarma(int32_t estado);

class TDlgProgresoOperacion : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kAltoTira = 28;

    explicit TDlgProgresoOperacion(const TRegWinTavorix5& config);

    void Mostrar(const QString& sUrl, bool bEnPrimerPlano, bool bMostrarParciales,
                 bool bMostrarEstadoDispositivos);
    void Actualizar(int32_t total, int32_t totalin, int32_t iEstadoMonedero,
                    int32_t iEstadoBilletero);
    // Hides the window and leaves the device's page; the browser stays for the next operation.
    void Ocultar();

    TNavegadorDispositivo* Navegador() const { return navegador_; }

  protected:
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

  private:
    void CrearEstadoDispositivos();
    void CrearImportesParciales();
    void Disponer();
    // Lays the strip out for its new texts now, not when the event loop next runs: it is right
    // as soon as a call of the worker's returns, and no other event runs meanwhile.
    void LayOutStrip();
    void PonerEstado(QLabel* etiqueta, int32_t estado);

    QWidget* PaPiezas;
    QWidget* PaEstadoDispositivos;
    QWidget* PaImportesParciales;
    QLabel* labProgresoMonedero;
    QLabel* labProgresoBilletero;
    QLabel* LaTotal;
    QLabel* LaEntregado;
    QLabel* LaInfoFalta;
    QLabel* LaFaltaCambio;
    QWidget* PaNavegador;
    TNavegadorDispositivo* navegador_;
};

// Shows the window (made on the first call, reused afterwards) with the device's page `sUrl`:
// the whole screen when `bEnPrimerPlano`, otherwise only the strip. `config` must outlive the
// window: the browser reads the device's address and key from it.
void MostrarProgresoOperacion(const QString& sUrl, bool bEnPrimerPlano, bool bMostrarParciales,
                              bool bMostrarEstadoDispositivos, const TRegWinTavorix5& config);
// Shows the amounts (hundredths) and the units' states; ignored while the window is not shown.
// `totalout` is not shown.
void ActualizarProgresoOperacion(int32_t total, int32_t totalin, int32_t totalout,
                                 int32_t iEstadoMonedero, int32_t iEstadoBilletero);
// Hides the window; it and its browser are kept for the next operation.
void OcultarProgresoOperacion();
// The window, shown or kept hidden; none before the first operation.
TDlgProgresoOperacion* ProgresoOperacion();
// Destroys the window and its browser, before the program ends.
void DestruirProgresoOperacion();
