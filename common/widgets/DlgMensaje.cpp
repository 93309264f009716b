/*
 * Keeps at most one full-screen wait window, reached through a QPointer, and shows or closes it on
 * request. The window deletes itself when closed.
 */
#include "common/widgets/DlgMensaje.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "common/widgets/EstiloTactil.h"

namespace {
// Becomes null when the window is deleted, so a window closed elsewhere is not reused.
QPointer<TDlgMensaje> ventanaEspera;
}  // namespace

TDlgMensaje::TDlgMensaje() {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet("TDlgMensaje { background: white; }");
    LInfo = new QLabel(tr("ESPERE POR FAVOR ..."), this);
    LInfo->setObjectName("LInfo");
    LInfo->setAlignment(Qt::AlignCenter);
    LInfo->setWordWrap(true);
    LInfo->setStyleSheet("color: black; font-size: 40px; font-weight: bold;");
    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(40, 40, 40, 40);
    disposicion->addWidget(LInfo);
    setGeometry(estilo::Pantalla());
}

void TDlgMensaje::PonerTexto(const QString& texto) {
    LInfo->setText(texto);
}

QString TDlgMensaje::Texto() const {
    return LInfo->text();
}

void MostrarEspera(const QString& texto) {
    if (ventanaEspera) return;
    ventanaEspera = new TDlgMensaje;
    ventanaEspera->PonerTexto(texto);
    ventanaEspera->show();
    ventanaEspera->raise();
    // Paints at once, so the text shows even if the caller blocks before returning to the event
    // loop.
    ventanaEspera->repaint();
}

void CerrarEspera() {
    if (!ventanaEspera) return;
    ventanaEspera->close();
    // Cleared at once, because deletion on close waits for the event loop; a MostrarEspera right
    // after this opens a new window.
    ventanaEspera = nullptr;
}

TDlgMensaje* VentanaEspera() {
    return ventanaEspera;
}
