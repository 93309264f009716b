/*
 * A fixed-size touch dialog that reads a whole or decimal number from a line edit, fed by a
 * numeric TTecladoPantalla and a column of side keys. The constructor lays the shared dimmer at
 * opacity 0, builds the widgets, then calls ConfigurarPantalla with whole-number defaults. A later
 * call to ConfigurarPantalla replaces the pattern, length and title. showEvent darkens the dimmer
 * and the destructor removes it. Intro parses the text and accepts only when it is read, leaving
 * the result in FImporteOut.
 */
#include "common/widgets/frm_IntroducirImporte.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <optional>

#include "common/widgets/EstiloTactil.h"
#include "common/widgets/TecladoPantalla.h"
#include "common/widgets/frm_FondoTransparente.h"
#include "platform/InterfaceLanguage.h"

namespace {
constexpr int kAncho = 377;
constexpr int kLongitudMaxima = 30;
constexpr int kTecla = 66;  // height of one key row
constexpr int kEspacio = 6;
// 13 digits times 100 stays under 10^15, below 2^53 (about 9.0 x 10^15).
constexpr int kMaxDigitosEnteros = 13;  // the hundredths stay below 2^53, exact in a double

// Hundredths of a decimal number in the edit's form ("12,345"), rounded half up from the
// digits themselves: through binary floating point 12.345 would round down.
std::optional<qint64> CentesimasRedondeadas(const QString& texto) {
    const QString separador = QLocale().decimalPoint();
    const qsizetype coma = texto.indexOf(separador);
    const QString enteros = coma < 0 ? texto : texto.left(coma);
    const QString decimales = coma < 0 ? QString() : texto.mid(coma + separador.size());
    if (enteros.size() > kMaxDigitosEnteros) return std::nullopt;
    auto digito = [&](int i) { return i < decimales.size() ? decimales[i].digitValue() : 0; };
    // Only the third decimal decides the rounding: "12,345" gives 1200 + 30 + 4 + 1 = 1235, and
    // "0,994" gives 99. Missing decimals and an empty whole part count as 0, so ",5" gives 50.
    return enteros.toLongLong() * 100 + digito(0) * 10 + digito(1) + (digito(2) >= 5 ? 1 : 0);
}

}  // namespace

TfrmIntroducirImporte::TfrmIntroducirImporte(const QString& codIdioma, QWidget* padre)
    : QDialog(padre) {
    OscurecerFondo();
    estilo::PrepararVentanaTactil(this, QSize(kAncho, 427));
    auto* barra = estilo::BarraTitulo(this, kAncho, tr("Introducir importe"), "lblTitulo");
    lblTitulo = barra->findChild<QLabel*>("lblTitulo");
    // Narrowed to leave room for the close button, which sits at x 325 in the 377-wide bar.
    lblTitulo->setFixedWidth(kAncho - 80);
    auto* Image1 = estilo::BotonTactil(QStringLiteral("✕"), "Image1", barra);
    Image1->setAccessibleName(tr("Cerrar"));
    Image1->setGeometry(kAncho - 52, 4, 44, 40);
    connect(Image1, &QPushButton::clicked, this, &QDialog::reject);

    txtImporte = new QLineEdit(this);
    txtImporte->setObjectName("txtImporte");
    txtImporte->setAlignment(Qt::AlignRight);
    txtImporte->setMaxLength(kLongitudMaxima);
    // Created without a pattern; ConfigurarPantalla gives it one.
    validador_ = new QRegularExpressionValidator(txtImporte);
    txtImporte->setValidator(validador_);
    txtImporte->setGeometry(16, 60, kAncho - 32, 50);
    txtImporte->setStyleSheet("font-size: 30px;");
    connect(txtImporte, &QLineEdit::returnPressed, this, &TfrmIntroducirImporte::Intro);

    const int arriba = 124;
    // Three 80-pixel columns with two gaps make the keypad 252 wide; four 66-pixel rows with three
    // gaps make it 282 high, ending at y 406 in the 427-high window.
    const int anchoTeclado = 3 * 80 + 2 * kEspacio;
    teclado_ = new TTecladoPantalla(TTecladoPantalla::Distribucion::Numerico, this);
    teclado_->setGeometry(16, arriba, anchoTeclado, 4 * kTecla + 3 * kEspacio);

    // The side column starts at x 274 and, keeping the 16-pixel right margin, is 87 wide.
    MontarTeclasLaterales(16 + anchoTeclado + kEspacio, arriba,
                          platform::NormalizarCodigoIdioma(codIdioma.toStdString()) == "HE");
    txtImporte->setFocus();
    ConfigurarPantalla(TTipoImporte::tiEntero, kLongitudMaxima, lblTitulo->text());
}

// The column of picture keys right of the keypad, from `arriba` down.
void TfrmIntroducirImporte::MontarTeclasLaterales(int columna, int arriba, bool hebreo) {
    const int anchoColumna = kAncho - 16 - columna;
    auto fila = [&](int n) { return arriba + n * (kTecla + kEspacio); };
    // The Hebrew layout has a double-height delete key in rows 0-1 and no clear key; otherwise
    // delete and clear take one row each. Intro spans rows 2-3 in both cases.
    if (hebreo) {
        auto* imgTeclaDel = TeclaImagen(QStringLiteral("→"), tr("Borrar"), "imgTeclaDel");
        imgTeclaDel->setGeometry(columna, fila(0), anchoColumna, 2 * kTecla + kEspacio);
        connect(imgTeclaDel, &QPushButton::clicked, txtImporte, &QLineEdit::backspace);
    } else {
        auto* imgTeclaDelPeq = TeclaImagen(QStringLiteral("←"), tr("Borrar"), "imgTeclaDelPeq");
        imgTeclaDelPeq->setGeometry(columna, fila(0), anchoColumna, kTecla);
        connect(imgTeclaDelPeq, &QPushButton::clicked, txtImporte, &QLineEdit::backspace);
        auto* imgTeclaClear = TeclaImagen(QStringLiteral("C"), tr("Vaciar"), "imgTeclaClear");
        imgTeclaClear->setGeometry(columna, fila(1), anchoColumna, kTecla);
        connect(imgTeclaClear, &QPushButton::clicked, txtImporte, &QLineEdit::clear);
    }
    auto* imgTeclaIntro = TeclaImagen(tr("Intro"), tr("Intro"), "imgTeclaIntro");
    imgTeclaIntro->setGeometry(columna, fila(2), anchoColumna, 2 * kTecla + kEspacio);
    imgTeclaIntro->setStyleSheet("background: rgb(0, 120, 60); font-size: 22px;");
    connect(imgTeclaIntro, &QPushButton::clicked, this, &TfrmIntroducirImporte::Intro);
}

TfrmIntroducirImporte::~TfrmIntroducirImporte() {
    QuitarOscurecimiento();
}

QPushButton* TfrmIntroducirImporte::TeclaImagen(const QString& texto,
                                                const QString& nombreAccesible,
                                                const char* nombre) {
    auto* tecla = estilo::BotonTactil(texto, nombre, this);
    tecla->setAccessibleName(nombreAccesible);
    tecla->setStyleSheet("font-size: 30px;");
    return tecla;
}

void TfrmIntroducirImporte::ConfigurarPantalla(TTipoImporte tipoImporte, int MaxLongitud,
                                               const QString& Texto) {
    tipoImporte_ = tipoImporte;
    const bool decimales = tipoImporte == TTipoImporte::tiExtended;
    // The separator is escaped because "." is a regular-expression metacharacter; at most one
    // separator is allowed, and the digits on either side are optional.
    const QString patron = decimales
                               ? QStringLiteral("[0-9]*(%1[0-9]*)?")
                                     .arg(QRegularExpression::escape(QLocale().decimalPoint()))
                               : QStringLiteral("[0-9]*");
    validador_->setRegularExpression(QRegularExpression(patron));
    // The decimal key is shown only for decimal entry, so whole-number entry cannot type a
    // separator from the keypad.
    teclado_->MostrarTeclaDecimal(decimales);
    lblTitulo->setText(Texto);
    txtImporte->setAccessibleName(Texto);
    txtImporte->setMaxLength(MaxLongitud);
}

void TfrmIntroducirImporte::PonerTexto(const QString& texto) {
    txtImporte->setText(texto);
}

void TfrmIntroducirImporte::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    AjustarOscurecimiento(kOpacidadFondo);
}

void TfrmIntroducirImporte::Intro() {
    const QString texto = txtImporte->text();
    // An empty field leaves the dialog open.
    if (texto.isEmpty()) return;
    bool leido = false;
    if (tipoImporte_ == TTipoImporte::tiEntero) {
        const qlonglong valor = QLocale().toLongLong(texto, &leido);
        if (leido) FImporteOut = static_cast<double>(valor);
    } else {
        // The locale parse only checks that the text is a number; the value itself comes from
        // CentesimasRedondeadas, so decimals are rounded on the digits, not on a double.
        QLocale().toDouble(texto, &leido);
        const auto centesimas = leido ? CentesimasRedondeadas(texto) : std::nullopt;
        leido = centesimas.has_value();
        if (leido) FImporteOut = static_cast<double>(*centesimas) / 100;
    }
    if (!leido) {
        // On failure the dialog stays open with the focus back in the edit, so the keypad keeps
        // typing there; FImporteOut keeps its previous value.
        txtImporte->setFocus();
        return;
    }
    accept();
}
