/*
 * Builds the touch amount pad and runs its two modes: typing an amount that becomes a sale
 * request, and typing the configuration password that guards the settings form. On-screen keys and
 * the physical keyboard both go through Teclear, Retroceso and Enter. These write to importe_ or
 * password_ according to entrandoPassword_, and MostrarCampo redraws the field after every change.
 * Requests are built from config_.Params() and written through Enviar, and the dialog only accepts
 * when that write succeeded. PrepararModo must run before exec, because it chooses the mode and
 * decides whether the pad is shown at all.
 */
#include "agent/EEntradaImporte.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>

#include "agent/BL_ConfigTavorixAgent.h"
#include "agent/IdentificadorAgente.h"
#include "agent/RefrescoPrimerPlano.h"
#include "common/PasswordHash.h"
#include "common/widgets/EstiloTactil.h"
#include "common/widgets/frm_MsgTavorix.h"

namespace {

// The three key columns end at 5 + 2*(58+2) + 58 = 183, so the side column starts just right of
// them at 187 and, 72 wide, ends at 259 inside the 264-wide pad.
constexpr int kColumnaLateral = 187;
// The keypad starts below the amount frame, which ends at 50 + 54 = 104. Four rows of 52 end at
// 316, leaving room for the bottom row at 324.
constexpr int kArribaTeclado = 108;
constexpr int kTecla = 58, kAltoTecla = 50, kHueco = 2;

// The key's text in the largest font, up to `pixeles`, that fits the key on one line: a
// longer word of another language gets a smaller letter rather than being cut.
void LetraQueQuepa(QPushButton* tecla, int pixeles) {
    // The shrinking stops at 9 px even when the text still does not fit.
    constexpr int kMinimo = 9;
    // The trial size is applied and polished before measuring, so subElementRect reports the
    // contents width the style gives at zero padding.
    tecla->setStyleSheet(QStringLiteral("font-size: %1px; padding: 0px;").arg(pixeles));
    tecla->ensurePolished();
    QStyleOptionButton opcion;
    opcion.initFrom(tecla);
    const int ancho =
        tecla->style()->subElementRect(QStyle::SE_PushButtonContents, &opcion, tecla).width();
    QFont letra = tecla->font();
    // The size drops one pixel at a time. Asked for 14, a word that is too wide at 14 and 13 but
    // fits at 12 ends at 12.
    while (pixeles > kMinimo) {
        letra.setPixelSize(pixeles);
        if (QFontMetrics(letra).horizontalAdvance(tecla->text()) <= ancho) break;
        --pixeles;
    }
    // The chosen size goes through the style sheet, as the trial size did, so it replaces that
    // size rather than being overridden by it.
    tecla->setStyleSheet(QStringLiteral("font-size: %1px; padding: 0px;").arg(pixeles));
}

// Shared by the label at build time and by the restore after a wrong password, so both show the
// same translated text.
QString Prompt() {
    return TEEntradaImporte::tr("Password de configuración");
}

}  // namespace

TEEntradaImporte::TEEntradaImporte(TBLConfigTavorixAgent& config, TAccionesPad acciones)
    : config_(config), acciones_(std::move(acciones)), refresco_(new TRefrescoPrimerPlano(this)) {
    estilo::PrepararVentanaTactil(this, {kAncho, kAlto});
    setWindowFlag(Qt::Tool);
    Montar();
}

void TEEntradaImporte::Montar() {
    // The title strip is also the drag handle; its mouse events arrive through eventFilter.
    ImTavorix = new QLabel(QStringLiteral("Tavorix"), this);
    ImTavorix->setObjectName("ImTavorix");
    ImTavorix->setGeometry(5, 5, 254, 41);
    ImTavorix->setAlignment(Qt::AlignCenter);
    ImTavorix->setStyleSheet("background: rgb(28,28,30); font-size: 24px; font-weight: bold;");
    ImTavorix->setCursor(Qt::SizeAllCursor);
    ImTavorix->installEventFilter(this);

    LaInfo = new QLabel(Prompt(), this);
    LaInfo->setObjectName("LaInfo");
    // The info label has exactly the title's geometry. EntrarModoPassword and SalirModoPassword
    // show one and hide the other, so it takes the title's place in password mode.
    LaInfo->setGeometry(5, 5, 254, 41);
    LaInfo->setAlignment(Qt::AlignCenter);
    LaInfo->setWordWrap(true);  // two lines where a language's prompt is longer
    LaInfo->setStyleSheet("color: yellow; font-size: 16px; font-weight: bold;");
    LaInfo->hide();

    // The amount's frame: a tap on it (or on the amount) opens the settings, as ImConfig does.
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(3, 50, 258, 54);
    Image1->setStyleSheet("background: rgb(110, 110, 118); border-radius: 4px;");
    Image1->installEventFilter(this);
    EImporte = new QLineEdit(this);
    EImporte->setObjectName("EImporte");
    EImporte->setAccessibleName(tr("Importe"));
    EImporte->setGeometry(5, 52, 254, 50);
    EImporte->setReadOnly(true);
    // With no focus and read-only, the field never edits itself, and key presses reach the
    // dialog's keyPressEvent instead.
    EImporte->setFocusPolicy(Qt::NoFocus);
    EImporte->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EImporte->setStyleSheet("color: white; background: black; font-size: 28px; font-weight: bold;");
    EImporte->installEventFilter(this);
    MontarTeclado();

    // Each side key spans `filas` rows at y = 108 + fila*52. Intro, with two rows, is 2*50 + 2 =
    // 102 tall and covers y 212 to 314, level with the row of the 0 key.
    auto lateral = [this](const QString& texto, const char* nombre, int fila, int filas,
                          void (TEEntradaImporte::*accion)()) {
        auto* tecla = estilo::BotonTactil(texto, nombre, this);
        tecla->setGeometry(kColumnaLateral, kArribaTeclado + fila * (kAltoTecla + kHueco), 72,
                           filas * kAltoTecla + (filas - 1) * kHueco);
        LetraQueQuepa(tecla, 14);
        connect(tecla, &QPushButton::clicked, this, accion);
    };
    lateral(tr("Borrar"), "ImTeclaDel", 0, 1, &TEEntradaImporte::Retroceso);
    lateral(tr("Cancelar"), "ImTeclaCancel", 1, 1, &TEEntradaImporte::Cancelar);
    lateral(tr("Intro"), "ImTeclaEnter", 2, 2, &TEEntradaImporte::Enter);

    // Three buttons at x 5, 91 and 177, each 82 wide, so the last ends at 259. Lying at y 324 to
    // 354, they fall below the 318-high password pad.
    auto inferior = [this](const QString& texto, const char* nombre, int columna) {
        auto* boton = estilo::BotonTactil(texto, nombre, this);
        boton->setGeometry(5 + columna * 86, 324, 82, 30);
        LetraQueQuepa(boton, 13);
        return boton;
    };
    ImConfig = inferior(tr("Configurar"), "ImConfig", 0);
    connect(ImConfig, &QPushButton::clicked, this, &TEEntradaImporte::Configurar);
    ImOpciones = inferior(tr("Menú"), "ImOpciones", 1);
    connect(ImOpciones, &QPushButton::clicked, this, &TEEntradaImporte::Opciones);
    ImSalir = inferior(tr("Salir"), "ImSalir", 2);
    // Refresh goes off and the pad closes before the agent's exit action runs.
    connect(ImSalir, &QPushButton::clicked, this, [this] {
        ActivarRefresco(false);
        reject();
        if (acciones_.salir) acciones_.salir();
    });
}

// Keys named "tecla" and what they type ("tecla7"), the separator "teclaDecimal".
void TEEntradaImporte::MontarTeclado() {
    // Buttons are placed on a 60 by 52 grid from (5, 108). A key spanning two columns is 2*58 + 2
    // = 118 wide.
    auto tecla = [this](QChar texto, int fila, int columna, int columnas) {
        const QByteArray nombre = texto.isDigit() ? "tecla" + QByteArray(1, char(texto.unicode()))
                                                  : QByteArray("teclaDecimal");
        auto* boton = estilo::BotonTactil(QString(texto), nombre.constData(), this);
        boton->setGeometry(5 + columna * (kTecla + kHueco),
                           kArribaTeclado + fila * (kAltoTecla + kHueco),
                           columnas * kTecla + (columnas - 1) * kHueco, kAltoTecla);
        connect(boton, &QPushButton::clicked, this, [this, texto] { Teclear(texto); });
        return boton;
    };
    const QString digitos = QStringLiteral("789456123");
    // The keys lay out as 7 8 9 / 4 5 6 / 1 2 3. For example i = 4 is '5' at row 1, column 1.
    for (int i = 0; i < digitos.size(); ++i) tecla(digitos.at(i), i / 3, i % 3, 1);
    tecla(QLatin1Char('0'), 3, 0, 2);
    // The key shows the locale's decimal separator; Teclear turns it back into '.'. Its pointer is
    // kept so password mode can disable it.
    teclaDecimal_ = tecla(QLocale().decimalPoint().at(0), 3, 2, 1);
    teclaDecimal_->setAccessibleName(tr("Decimales"));
}

bool TEEntradaImporte::PrepararModo(bool configuracion) {
    // Every call starts in amount mode with the bottom row visible, whatever state the pad was
    // left in.
    entrandoPassword_ = false;
    MostrarFilaInferior(true);
    if (!configuracion) {
        ActivarRefresco(true);
        return true;
    }
    // A set password must be typed before the settings are opened, so the pad opens in password
    // mode.
    if (!config_.Params().PasswordConfig.isEmpty()) {
        EntrarModoPassword();
        return true;
    }
    // Nothing else to do after the settings: the pad is not shown at all.
    if (acciones_.mostrarConfiguracion) acciones_.mostrarConfiguracion();
    return false;
}

// Return and Enter, Backspace and Escape act like the on-screen keys. Any other key producing one
// character is passed to Teclear, where non-digits are refused.
void TEEntradaImporte::keyPressEvent(QKeyEvent* evento) {
    switch (evento->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Enter();
            return;
        case Qt::Key_Backspace:
            Retroceso();
            return;
        case Qt::Key_Escape:
            Cancelar();
            return;
        default:
            if (evento->text().size() == 1) Teclear(evento->text().at(0));
    }
}

bool TEEntradaImporte::eventFilter(QObject* objeto, QEvent* evento) {
    const auto tipo = evento->type();
    // Press, release and double-click on the amount or its frame are consumed, so the line edit
    // never sees them. Only the release opens the settings.
    if (objeto == Image1 || objeto == EImporte) {
        if (tipo == QEvent::MouseButtonRelease) Configurar();
        return tipo == QEvent::MouseButtonPress || tipo == QEvent::MouseButtonRelease ||
               tipo == QEvent::MouseButtonDblClick;
    }
    // Only press, move and release on the title strip drive the drag; every other event goes on
    // normally.
    if (objeto != ImTavorix || (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseMove &&
                                tipo != QEvent::MouseButtonRelease))
        return false;
    auto* raton = static_cast<QMouseEvent*>(evento);  // one of the three mouse events above
    switch (tipo) {
        case QEvent::MouseButtonPress:
            // The corner under the cursor, as the button does (pos() may lag the framing).
            arrastre_.Pulsar(raton->globalPosition().toPoint(),
                             raton->globalPosition().toPoint() -
                                 ImTavorix->mapTo(this, raton->position().toPoint()));
            return true;
        case QEvent::MouseMove:
            // The window moves only when Destino returns a place for the given size and screen.
            if (auto destino = arrastre_.Destino(raton->globalPosition().toPoint(), size(),
                                                 estilo::Pantalla()))
                move(*destino);
            return true;
        case QEvent::MouseButtonRelease:
            arrastre_.Soltar();
            return true;
        default:
            return false;
    }
}

void TEEntradaImporte::Teclear(QChar tecla) {
    // Keys are ignored while the wrong-password message is showing.
    if (esperandoTrasError_) return;
    // A typed locale separator becomes '.', the only separator TImporteTecleado stores. For
    // example ',' in a Spanish locale becomes '.'.
    if (tecla == QLocale().decimalPoint().at(0)) tecla = QLatin1Char('.');
    (entrandoPassword_ ? password_ : importe_).Tecla(tecla);
    MostrarCampo();
}

void TEEntradaImporte::Retroceso() {
    if (esperandoTrasError_) return;
    (entrandoPassword_ ? password_ : importe_).Retroceso();
    MostrarCampo();
}

void TEEntradaImporte::MostrarCampo() {
    // The password shows as one '*' per digit. The amount shows with the locale's separator, so a
    // stored "12.5" reads "12,5" where the separator is a comma.
    EImporte->setText(entrandoPassword_ ? QString(password_.Texto().size(), QLatin1Char('*'))
                                        : importe_.Texto(QLocale().decimalPoint().at(0)));
}

void TEEntradaImporte::Enter() {
    if (esperandoTrasError_) return;
    if (entrandoPassword_)
        ComprobarPassword();
    else
        AceptarImporte();
}

void TEEntradaImporte::Cancelar() {
    // In password mode Cancel goes back to the amount pad instead of closing it.
    if (entrandoPassword_) {
        SalirModoPassword();
        return;
    }
    ActivarRefresco(false);
    reject();
}

void TEEntradaImporte::Configurar() {
    ActivarRefresco(false);
    if (!config_.Params().PasswordConfig.isEmpty()) {
        EntrarModoPassword();
        return;
    }
    AbrirConfiguracion();
}

void TEEntradaImporte::AbrirConfiguracion() {
    // The pad is hidden while the settings form is open, and rejected once mostrarConfiguracion
    // returns, so it closes after the settings.
    hide();
    if (acciones_.mostrarConfiguracion) acciones_.mostrarConfiguracion();
    reject();
}

void TEEntradaImporte::AceptarImporte() {
    // An empty amount does nothing; the pad stays open.
    if (importe_.Vacio()) return;
    ActivarRefresco(false);
    // The link program is started before the request is written. The amount's cents come from the
    // typed digits, for example "12.5" gives 1250.
    if (acciones_.arrancarTavorix) acciones_.arrancarTavorix();
    const auto& p = config_.Params();
    if (Enviar(PeticionVenta(importe_.Centimos(), p.VentaEnPrimerPlano, p.Identificador,
                             acciones_.reloj(), PaginaCodigosTill())))
        accept();
}

void TEEntradaImporte::Opciones() {
    ActivarRefresco(false);
    if (acciones_.arrancarTavorix) acciones_.arrancarTavorix();
    if (Enviar(
            PeticionMenu(config_.Params().Identificador, acciones_.reloj(), PaginaCodigosTill())))
        accept();
}

// The pad stays open when the request could not be written, so the operator can try again.
bool TEEntradaImporte::Enviar(const TPeticionAgente& peticion) {
    const auto& p = config_.Params();
    const QString error = EscribirPeticion(p.PathFicheros, p.Identificador, peticion);
    if (error.isEmpty()) return true;
    // The error is shown with the pad as its parent.
    MostrarMensaje(error, this);
    return false;
}

void TEEntradaImporte::ComprobarPassword() {
    const std::string tecleado = password_.Texto().toStdString();
    // This is a reference into the loaded settings, so an upgraded hash replaces the stored value
    // in place before Guardar writes it out.
    QString& guardado = config_.Params().PasswordConfig;
    if (VerifyPassword(tecleado, guardado.toStdString())) {
        // One kept in the clear by an earlier version is replaced by its hash.
        if (!IsPasswordHash(guardado.toStdString())) {
            // If hashing returns an empty string, the stored value stays as it is, and the
            // settings are opened all the same.
            if (const std::string hash = HashPassword(tecleado); !hash.empty()) {
                guardado = QString::fromStdString(hash);
                config_.Guardar();
            }
        }
        SalirModoPassword();
        AbrirConfiguracion();
        return;
    }
    // After a wrong password, the typed digits are cleared. Keys, Backspace and Enter are locked
    // for kEsperaPasswordIncorrectoMs (1000 ms); Cancel still works.
    password_.Limpiar();
    MostrarCampo();
    LaInfo->setStyleSheet("color: red; font-size: 16px; font-weight: bold;");
    LaInfo->setText(QStringLiteral("[") + tr("Password incorrecto") + QStringLiteral("]"));
    esperandoTrasError_ = true;
    // The timer has the pad as its context, so its restore never runs after the pad is gone.
    QTimer::singleShot(kEsperaPasswordIncorrectoMs, this, [this] {
        esperandoTrasError_ = false;
        LaInfo->setStyleSheet("color: yellow; font-size: 16px; font-weight: bold;");
        LaInfo->setText(Prompt());
    });
}

void TEEntradaImporte::EntrarModoPassword() {
    entrandoPassword_ = true;
    password_.Limpiar();
    ImTavorix->hide();
    LaInfo->show();
    // The password has no decimals, so the separator key is disabled.
    teclaDecimal_->setEnabled(false);
    // At 318 high, the bottom row at 324 is cut off as well as hidden.
    setFixedHeight(kAltoPassword);
    MostrarFilaInferior(false);
    MostrarCampo();
}

void TEEntradaImporte::SalirModoPassword() {
    entrandoPassword_ = false;
    ImTavorix->show();
    LaInfo->hide();
    teclaDecimal_->setEnabled(true);
    setFixedHeight(kAlto);
    MostrarFilaInferior(true);
    // The amount is cleared too, so leaving password mode always starts from an empty field.
    importe_.Limpiar();
    MostrarCampo();
}

// The bottom row lies below the shorter pad of password mode; exit shows only while no
// configuration password is set.
void TEEntradaImporte::MostrarFilaInferior(bool mostrar) {
    ImConfig->setVisible(mostrar);
    ImOpciones->setVisible(mostrar);
    ImSalir->setVisible(mostrar && config_.Params().PasswordConfig.isEmpty());
}

void TEEntradaImporte::ActivarRefresco(bool activar) {
    // The configured refresh setting is read on every call, so a value changed in the settings
    // applies the next time the refresh is switched on.
    refresco_->Activar(activar, config_.Params().RefrescoPrimerPlano);
}

void MostrarEntradaImporte(bool configuracion, TBLConfigTavorixAgent& config,
                           const TAccionesPad& acciones) {
    TEEntradaImporte pad(config, acciones);
    // The pad lives on the stack and is run modally only when PrepararModo left something to show.
    if (pad.PrepararModo(configuracion)) pad.exec();
}
