/*
 * Builds a folder-only QFileDialog for touch use and hands it to the caller in a unique_ptr.
 * Labels, fonts, item heights and button sizes are set on the dialog itself, then it is sized to
 * 80% of the primary screen. When header text is given, a TCabecera child is laid across the top.
 * It pushes the dialog's layout down by its own height and tracks the dialog's width through an
 * event filter.
 */
#include "common/widgets/NavegadorCarpetas.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QToolButton>

#include "common/widgets/EstiloTactil.h"

namespace {

constexpr int kAltoCabecera = 48;

// Keeps the header strip across the dialog's whole width, above its own layout.
class TCabecera : public QLabel {
  public:
    TCabecera(const QString& texto, QWidget* dialogo) : QLabel(texto, dialogo) {
        setObjectName("lblCabecera");
        setAlignment(Qt::AlignCenter);
        setStyleSheet(QStringLiteral("background: %1; color: white; font-size: 22px; "
                                     "font-weight: bold;")
                          .arg(estilo::kGrisBarra.name()));
        // The layout's top margin grows by the header's 48 pixels so the dialog's own widgets
        // start below the strip instead of under it; without a layout at this point nothing is
        // moved.
        if (QLayout* contenido = dialogo->layout()) {
            QMargins margenes = contenido->contentsMargins();
            margenes.setTop(margenes.top() + kAltoCabecera);
            contenido->setContentsMargins(margenes);
        }
        setGeometry(0, 0, dialogo->width(), kAltoCabecera);
        dialogo->installEventFilter(this);
    }

  protected:
    // Only resizes of the dialog itself are handled, keeping the strip as wide as the dialog;
    // returning false lets the dialog process the event too.
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Resize && objeto == parent())
            setGeometry(0, 0, parentWidget()->width(), kAltoCabecera);
        return false;
    }
};

}  // namespace

std::unique_ptr<QFileDialog> NavegadorCarpetas(QWidget* padre, const QString& titulo,
                                               const QString& inicio, const QString& cabecera) {
    auto navegador =
        std::make_unique<QFileDialog>(padre, titulo, inicio.isEmpty() ? QDir::homePath() : inicio);
    navegador->setObjectName("NavegadorCarpetas");
    navegador->setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    navegador->setFileMode(QFileDialog::Directory);
    navegador->setViewMode(QFileDialog::List);  // whole names, no columns to read
    navegador->setLabelText(QFileDialog::LookIn,
                            QCoreApplication::translate("TNavegadorCarpetas", "Buscar en:"));
    navegador->setLabelText(QFileDialog::FileName,
                            QCoreApplication::translate("TNavegadorCarpetas", "Directorio:"));
    navegador->setLabelText(QFileDialog::FileType,
                            QCoreApplication::translate("TNavegadorCarpetas", "Tipo:"));
    navegador->setLabelText(QFileDialog::Accept,
                            QCoreApplication::translate("TNavegadorCarpetas", "Aceptar"));
    navegador->setLabelText(QFileDialog::Reject,
                            QCoreApplication::translate("TNavegadorCarpetas", "Cancelar"));
    navegador->setStyleSheet(
        "QWidget { font-size: 18px; } QAbstractItemView::item { min-height: 40px; } "
        "QPushButton { min-height: 44px; min-width: 120px; }");
    // Large enough to touch; a fixed size, which the dialog's layout makes room for.
    for (auto* boton : navegador->findChildren<QToolButton*>()) boton->setFixedSize(44, 44);
    // On a 1920x1080 primary screen the dialog starts at 1536x864.
    navegador->resize(estilo::Pantalla().size() * 0.8);
    if (!cabecera.isEmpty()) new TCabecera(cabecera, navegador.get());
    return navegador;
}
