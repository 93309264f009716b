/*
 * A full-screen, frameless, always-on-top window that shows "change not available" above an amount
 * formatted by FormatearImporte, with an "Aceptar" button that closes it.
 * MostrarCambioNoDisponible creates it without a parent and shows it without blocking. Because of
 * WA_DeleteOnClose, closing the window also destroys it.
 */
#include "link/ui/frm_CambioNoDisponible.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/widgets/EstiloTactil.h"
#include "common/widgets/FormatearImporte.h"

TfrmCambioNoDisponible::TfrmCambioNoDisponible(int32_t importe) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Closing the window deletes it, so the pointer from MostrarCambioNoDisponible must not be
    // used after the window has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("ventanaTactil");
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        "#ventanaTactil { background: rgb(45, 45, 48); }"
        "#PaImporte { background: rgb(28, 28, 30); border: 2px solid rgb(170, 170, 178);"
        " border-radius: 12px; }"
        "QLabel { color: white; }"
        "QPushButton { color: white; background: rgb(70, 70, 76);"
        " border: 2px solid rgb(150, 150, 158); border-radius: 8px; font-size: 24px;"
        " font-weight: bold; }"
        "QPushButton:pressed { background: rgb(0, 110, 190); border-color: white; }");

    PaImporte = new QWidget(this);
    PaImporte->setObjectName("PaImporte");
    PaImporte->setAttribute(Qt::WA_StyledBackground);
    lblMensaje = new QLabel(tr("CAMBIO NO DISPONIBLE"), PaImporte);
    lblMensaje->setObjectName("lblMensaje");
    lblMensaje->setAlignment(Qt::AlignCenter);
    lblMensaje->setWordWrap(true);
    // The label's own style sheet overrides the window's white QLabel colour with amber.
    lblMensaje->setStyleSheet("font-size: 40px; font-weight: bold; color: rgb(255, 190, 60);");
    Label1 = new QLabel(FormatearImporte(importe), PaImporte);
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet("font-size: 96px; font-weight: bold;");
    auto* btnAceptar = estilo::BotonTactil(tr("Aceptar"), "btnAceptar", PaImporte);
    btnAceptar->setFixedSize(240, 72);
    // This close also deletes the window, through WA_DeleteOnClose.
    connect(btnAceptar, &QPushButton::clicked, this, &QWidget::close);

    auto* contenido = new QVBoxLayout(PaImporte);
    contenido->setContentsMargins(60, 40, 60, 40);
    contenido->setSpacing(24);
    contenido->addWidget(lblMensaje);
    contenido->addWidget(Label1);
    contenido->addWidget(btnAceptar, 0, Qt::AlignHCenter);

    // The panel stays in the middle whatever size the screen has.
    auto* centro = new QGridLayout(this);
    // A single grid cell with AlignCenter keeps the panel at its own size in the middle of the
    // screen.
    centro->addWidget(PaImporte, 0, 0, Qt::AlignCenter);
    setGeometry(estilo::Pantalla());
}

TfrmCambioNoDisponible* MostrarCambioNoDisponible(int32_t importe) {
    // With no parent the window is top-level, and show returns at once, unlike a modal exec.
    auto* pantalla = new TfrmCambioNoDisponible(importe);
    pantalla->show();
    pantalla->raise();
    return pantalla;
}
