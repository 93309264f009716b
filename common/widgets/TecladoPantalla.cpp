/*
 * Builds one of two key grids in a QGridLayout and types into whichever QLineEdit has the focus in
 * the keyboard's window. The keys are BotonTactil buttons, which never take the focus, so the
 * focus stays in the edit. Each click goes through Escribir or Borrar, which look the edit up
 * again at that moment. The standard layout records its letter keys so the caps key can relabel
 * them. The numeric layout names its 0 and decimal keys so MostrarTeclaDecimal can find them later
 * through Tecla.
 */
#include "common/widgets/TecladoPantalla.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include "common/widgets/EstiloTactil.h"

namespace {

// Rows of the standard layout; each character is a key. The first row ends in the delete key.
const char16_t* const kFilasEstandar[] = {u"1234567890", u"qwertyuiop@", u"asdfghjklñ_",
                                          u"zxcvbnm,.-/"};
// Width of the standard grid: row 0 holds ten digits in columns 0 to 9 and the delete key in
// column 10; the other three rows fill all eleven columns.
constexpr int kColumnas = 11;

}  // namespace

TTecladoPantalla::TTecladoPantalla(Distribucion distribucion, QWidget* padre) : QWidget(padre) {
    setFocusPolicy(Qt::NoFocus);
    rejilla_ = new QGridLayout(this);
    rejilla_->setContentsMargins(0, 0, 0, 0);
    rejilla_->setSpacing(6);
    if (distribucion == Distribucion::Estandar)
        MontarEstandar(rejilla_);
    else
        MontarNumerico(rejilla_);
}

QPushButton* TTecladoPantalla::NuevaTecla(const QString& texto, const char* nombre) {
    auto* tecla = estilo::BotonTactil(texto, nombre ? nombre : "tecla", this);
    tecla->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Only the delete key repeats while held.
    tecla->setAutoRepeat(nombre && QByteArray(nombre) == "teclaBorrar");
    return tecla;
}

void TTecladoPantalla::MontarEstandar(QGridLayout* rejilla) {
    for (int fila = 0; fila < 4; ++fila) {
        QString teclas = QString::fromUtf16(kFilasEstandar[fila]);
        for (int columna = 0; columna < teclas.size(); ++columna) {
            auto* tecla = NuevaTecla(teclas.mid(columna, 1));
            connect(tecla, &QPushButton::clicked, this, [this, tecla] { Escribir(tecla->text()); });
            // Only letters, ñ included, are kept for CambiarMayusculas; digits and symbols keep
            // their text.
            if (teclas[columna].isLetter()) letras_.append(tecla);
            rejilla->addWidget(tecla, fila, columna);
        }
    }
    auto* borrar = NuevaTecla(QStringLiteral("←"), "teclaBorrar");
    borrar->setAccessibleName(tr("Borrar"));
    connect(borrar, &QPushButton::clicked, this, &TTecladoPantalla::Borrar);
    rejilla->addWidget(borrar, 0, kColumnas - 1);

    auto* mayusculas = NuevaTecla(tr("Mayús"), "teclaMayusculas");
    mayusculas->setCheckable(true);
    connect(mayusculas, &QPushButton::clicked, this, &TTecladoPantalla::CambiarMayusculas);
    rejilla->addWidget(mayusculas, 4, 0, 1, 2);
    auto* espacio = NuevaTecla(tr("Espacio"), "teclaEspacio");
    connect(espacio, &QPushButton::clicked, this, [this] { Escribir(QStringLiteral(" ")); });
    // Bottom row: caps over columns 0-1, space over the seven columns 2 to 8, then # and * in
    // columns 9 and 10.
    rejilla->addWidget(espacio, 4, 2, 1, kColumnas - 4);
    const QString simbolos = QStringLiteral("#*");
    for (int i = 0; i < simbolos.size(); ++i) {
        auto* tecla = NuevaTecla(simbolos.mid(i, 1));
        connect(tecla, &QPushButton::clicked, this, [this, tecla] { Escribir(tecla->text()); });
        rejilla->addWidget(tecla, 4, kColumnas - 2 + i);
    }
}

void TTecladoPantalla::MontarNumerico(QGridLayout* rejilla) {
    setStyleSheet("QPushButton { font-size: 28px; }");
    const QString digitos = QStringLiteral("789456123");
    for (int i = 0; i < digitos.size(); ++i) {
        auto* tecla = NuevaTecla(digitos.mid(i, 1));
        connect(tecla, &QPushButton::clicked, this, [this, tecla] { Escribir(tecla->text()); });
        // i / 3 and i % 3 lay out 7 8 9, 4 5 6 and 1 2 3 from the top down; for example, i = 4
        // gives row 1, column 1, which is the 5.
        rejilla->addWidget(tecla, i / 3, i % 3);
    }
    auto* cero = NuevaTecla(QStringLiteral("0"), "teclaCero");
    connect(cero, &QPushButton::clicked, this, [this] { Escribir(QStringLiteral("0")); });
    rejilla->addWidget(cero, 3, 0, 1, 2);
    auto* decimal = NuevaTecla(QLocale().decimalPoint(), "teclaDecimal");
    connect(decimal, &QPushButton::clicked, this, [this, decimal] { Escribir(decimal->text()); });
    rejilla->addWidget(decimal, 3, 2);
}

void TTecladoPantalla::MostrarTeclaDecimal(bool mostrar) {
    QPushButton* decimal = Tecla(QStringLiteral("teclaDecimal"));
    QPushButton* cero = Tecla(QStringLiteral("teclaCero"));
    if (!decimal || !cero) return;
    decimal->setVisible(mostrar);
    rejilla_->removeWidget(cero);
    // Re-adding "0" with a span of 3 fills the decimal key's cell; with the decimal key shown, "0"
    // spans columns 0-1 again.
    rejilla_->addWidget(cero, 3, 0, 1, mostrar ? 2 : 3);
}

QPushButton* TTecladoPantalla::Tecla(const QString& texto) const {
    for (auto* tecla : findChildren<QPushButton*>())
        if (tecla->objectName() == texto || tecla->text() == texto) return tecla;
    return nullptr;
}

QLineEdit* TTecladoPantalla::EditConFoco() const {
    return qobject_cast<QLineEdit*>(window()->focusWidget());
}

void TTecladoPantalla::Escribir(const QString& texto) {
    if (auto* edit = EditConFoco()) edit->insert(texto);
}

void TTecladoPantalla::Borrar() {
    if (auto* edit = EditConFoco()) edit->backspace();
}

void TTecladoPantalla::CambiarMayusculas() {
    mayusculas_ = !mayusculas_;
    for (auto* tecla : letras_)
        tecla->setText(mayusculas_ ? tecla->text().toUpper() : tecla->text().toLower());
}
