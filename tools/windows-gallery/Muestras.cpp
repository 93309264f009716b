/*
 * Builds the catalogue of sample windows for the gallery. Muestras returns named entries, each
 * with two callables: one builds the window already filled with sample text, amounts or alerts and
 * hands it over as a QWidget; the other opens it through the same entry function the programs use,
 * and prints any result on stdout through Informe. Settings come from stores in temporary folders,
 * built once and shared by every sample through function-local statics, so the user's own settings
 * are never read or written. Windows that show a device page wait in EsperarPagina until the page
 * has loaded and been drawn before they are returned.
 */
#include "tools/windows-gallery/Muestras.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QWebEnginePage>
#include <algorithm>
#include <initializer_list>

#include "agent/BL_ConfigTavorixAgent.h"
#include "agent/EConfig.h"
#include "agent/EEntradaImporte.h"
#include "agent/FMain.h"
#include "common/widgets/AjustesPropios.h"
#include "common/widgets/DlgAskTipoPieza.h"
#include "common/widgets/DlgEntradaTecladoAlfa.h"
#include "common/widgets/DlgMensaje.h"
#include "common/widgets/NavegadorCarpetas.h"
#include "common/widgets/frm_FondoTransparente.h"
#include "common/widgets/frm_IntroducirImporte.h"
#include "common/widgets/frm_MsgTavorix.h"
#include "common/widgets/frm_ProgressTavorix.h"
#include "common/widgets/frm_UsuarioPassword.h"
#include "link/config/Class_RegWinTavorix5.h"
#include "link/ui/DlgBarraAlertas.h"
#include "link/ui/DlgProgresoOperacion.h"
#include "link/ui/DlgfConfiguracion.h"
#include "link/ui/FOpcionesMenu.h"
#include "link/ui/NavegadorDispositivo.h"
#include "link/ui/VentanasDispositivo.h"
#include "link/ui/frm_CambioNoDisponible.h"
#include "platform/InterfaceLanguage.h"

namespace {

// A text one of the programs gives a window, in the language in use.
QString Texto(const char* ventana, const char* texto) {
    // QCoreApplication::translate returns the source text unchanged when no installed translator
    // has it, so a window without a translation shows the Spanish text.
    return QCoreApplication::translate(ventana, texto);
}

// Sample data standing for a text a caller gives, in each language the programs carry.
struct TextoDeEjemplo {
    // Compared by Ejemplo with platform::IdiomaActivo() to choose the entry.
    const char* codigo;  // as platform::IdiomaActivo() gives it; empty for Spanish
    const char* texto;
};

// The sample in the gallery's language; the first of `textos` is the Spanish one.
QString Ejemplo(std::initializer_list<TextoDeEjemplo> textos) {
    // Scans for the entry whose code equals the active language. With "DE" active the "DE" entry
    // is chosen. A language with no entry, such as "HE", falls back to the first entry, which is
    // Spanish. `textos` must not be empty, because its first element is read on a miss.
    const auto en = std::find_if(textos.begin(), textos.end(), [](const TextoDeEjemplo& t) {
        return platform::IdiomaActivo() == t.codigo;
    });
    // The literals hold accented UTF-8 text, so they are decoded as UTF-8 rather than Latin-1.
    return QString::fromUtf8(en != textos.end() ? en->texto : textos.begin()->texto);
}

// Finds the line edit by its object name, which must exist in `ventana`. deselect leaves the
// sample text shown without a selection highlight.
void Escribir(QWidget* ventana, const char* edit, const QString& texto) {
    auto* campo = ventana->findChild<QLineEdit*>(edit);
    campo->setText(texto);
    campo->deselect();
}

// The dimmer as the window's entry operation lays it.
template <class Ventana>
std::unique_ptr<QWidget> SobreOscurecedor(std::unique_ptr<Ventana> ventana) {
    // The dimmer is shared state: it is first shown, then set to the opacity that the window's
    // class declares. Returning the pointer converts it to std::unique_ptr<QWidget>, which
    // requires Ventana to derive from QWidget.
    OscurecerFondo();
    AjustarOscurecimiento(Ventana::kOpacidadFondo);
    return ventana;
}

// The refusal of settings another user may change, for a till's usual settings file.
QString AjustesAjenosDeMuestra() {
    const std::string fichero = "/home/caja/.config/VXR/Tavorix5.ini";
    // The path is wrapped in single quotes inside the chmod command, so the command shown stays
    // one shell word even if the path had spaces.
    return TextoAjustesAjenos(fichero, "chmod 600 '" + fichero + "'");
}

std::unique_ptr<QWidget> Mensaje(const QString& texto, bool pregunta) {
    auto caja = std::make_unique<TfrmMsgTavorix>();
    // `pregunta` selects the question layout; otherwise the window is laid out as a plain message.
    if (pregunta)
        caja->PrepararPregunta(texto);
    else
        caja->PrepararMensaje(texto);
    return caja;
}

std::unique_ptr<QWidget> Pad(TTipoImporte tipo, int longitud, const QString& titulo,
                             const QString& texto, const QString& idioma = {}) {
    // `idioma` goes to the pad's constructor; empty leaves the default, and the Hebrew sample
    // passes "HE". The text is then typed into the field named "txtImporte".
    auto pad = std::make_unique<TfrmIntroducirImporte>(idioma);
    pad->ConfigurarPantalla(tipo, longitud, titulo);
    Escribir(pad.get(), "txtImporte", texto);
    return pad;
}

// One alert of each look (stopped, attention, notice) as the device's alerts give them.
TListaAlertas AlertasDeMuestra() {
    // Three alerts, so the valid indexes for Barra and AbrirBarra are 0 to 2.
    TListaAlertas alertas = AlertasDeDispositivo({{4, 0}, {5, 3}, {1, 2}});
    // Only the second alert gets a pieces text, so that its detail line has something to show.
    alertas[1].Piezas = "0,50 x 120  1,00 x 85  2,00 x 40";
    return alertas;
}

// The bar showing the alert at `indice` of the sample list.
std::unique_ptr<QWidget> Barra(std::size_t indice) {
    // An empty action handler, so clicks in the still sample do nothing.
    auto barra = std::make_unique<TDlgBarraAlertas>(TOnLanzarAccion{});
    barra->CargarAlertas({AlertasDeMuestra()[indice]});
    return barra;
}

QString Informe(const QString& que) {
    // Returns its argument, so a result can be printed and used in one expression.
    QTextStream(stdout) << que << '\n';
    return que;
}

// The bar rotating through the sample alerts from the one at `primera`; a click reports the
// action and closes it, as the main window does.
void AbrirBarra(std::size_t primera) {
    TListaAlertas alertas = AlertasDeMuestra();
    // Moves the alert at `primera` to the front while keeping the order of the rest. With primera
    // 1 the bar shows 1, 2, 0.
    std::rotate(alertas.begin(), alertas.begin() + static_cast<std::ptrdiff_t>(primera),
                alertas.end());
    // The handler prints the action's number, then closes the bar.
    MostrarBarraAlertas(alertas, [](TAccionAlerta accion) {
        Informe(QStringLiteral("acción %1").arg(static_cast<int>(accion)));
        CerrarBarraAlertas();
    });
}

// Sample settings in a store of their own: the gallery never touches the user's settings.
platform::SettingsStore AlmacenDeMuestra() {
    // Static: the folder is made on the first call and removed at program exit. Every call opens
    // the same Tavorix5.ini.
    static QTemporaryDir carpeta;
    platform::SettingsStore almacen(carpeta.filePath("Tavorix5.ini").toStdString());
    // The "IP" key is missing only before the first save, so the samples are written once. Later
    // calls reuse the saved file, including any changes made through a configuration sample.
    if (!almacen.Exists("IP")) {
        TRegWinTavorix5 ajustes(almacen);
        std::string error;
        // Each value goes through AsignarTexto, which can refuse it with an error text. qFatal
        // then aborts the gallery, so a sample the settings reject cannot go unnoticed.
        for (auto [nombre, valor] : {std::pair{"IP", "192.168.1.50"},
                                     {"USER", "cajero"},
                                     {"PASS", "1234"},
                                     {"DIRREQUESTS", "/srv/tpv/in"},
                                     {"DIRRESPONSES", "/srv/tpv/out"},
                                     {"USEEAN13", "1"},
                                     {"CONFIGEAN13", "29IIIIDDXXXX"},
                                     {"PASSCONFIG", "0000"},
                                     {"SPLASHAJUSTE", "1"},
                                     {"NOMBREIMPRESORA", "Receipt Printer"}})
            if (!ajustes.AsignarTexto(nombre, valor, error))
                qFatal("sample setting %s refused: %s", nombre, error.c_str());
        if (!ajustes.Save()) qFatal("the sample settings could not be saved");
        TRegWinTavorix5::GuardarCodIdioma("", almacen);
    }
    return almacen;
}

// The configuration dialog showing the page of the option `opcion`.
std::unique_ptr<QWidget> Configuracion(const char* opcion) {
    // The button named by `opcion` must exist in the dialog. Clicking it moves the dialog to that
    // option's page before it is returned.
    auto dialogo = std::make_unique<TDlgConfiguracion>(AlmacenDeMuestra());
    dialogo->findChild<QPushButton*>(opcion)->click();
    return dialogo;
}

void AbrirConfiguracion() {
    bool reiniciar = false;
    // `reiniciar` is filled in by EjecutarConfiguracion, and both results are printed.
    const bool aceptado = EjecutarConfiguracion(reiniciar, AlmacenDeMuestra());
    Informe(QStringLiteral("aceptado %1, reiniciar %2").arg(aceptado).arg(reiniciar));
}

// The sample settings as the device windows read them.
TRegWinTavorix5& ConfigGaleria() {
    // Built on first use from the shared sample store, then used by every device and progress
    // window.
    static TRegWinTavorix5 config(AlmacenDeMuestra());
    return config;
}

// A stand-in for a page of the device, so that no device is needed.
QString PaginaDeMuestra(const QString& titulo = QStringLiteral("Introduzca el dinero")) {
    // '#' is written as %23 because in a data URL a bare '#' starts a fragment and would cut the
    // page. arg replaces only the lowest-numbered marker, %1, so the %23 sequences stay as they
    // are.
    return QStringLiteral(
               "data:text/html;charset=utf-8,<html><body style='margin:0;background:%23f2f4f7;"
               "font-family:sans-serif;display:flex;flex-direction:column;align-items:center;"
               "justify-content:center;height:100vh'><h1 style='font-size:48px;color:%23234'>"
               "%1</h1><p style='font-size:28px;color:%23456'>Página del "
               "dispositivo</p></body></html>")
        .arg(titulo);
}

// Runs `cargar` and waits until the browser `pagina` has loaded a page (a replacement text
// counts) and drawn it.
void EsperarPagina(QWebEnginePage* pagina, const std::function<void()>& cargar) {
    // The handler is connected before `cargar` runs, so a load that finishes during `cargar` is
    // not missed. Only a successful load ends the first wait; a failed one leaves it to the
    // 10-second limit.
    QEventLoop espera;
    QObject::connect(pagina, &QWebEnginePage::loadFinished, &espera, [&](bool correcta) {
        if (correcta) espera.quit();
    });
    QTimer::singleShot(10000, &espera, &QEventLoop::quit);
    cargar();
    espera.exec();
    // A second 500 ms wait runs the event loop so the freshly loaded page gets time to paint its
    // first frame.
    QTimer::singleShot(500, &espera, &QEventLoop::quit);  // the page's first frame
    espera.exec();
}

// A device window over a stand-in page, or, without one, over what it shows of a device that
// does not answer.
std::unique_ptr<QWidget> VentanaDispositivo(TClaseVentanaDispositivo clase, TVistaDispositivo vista,
                                            const QString& titulo) {
    // Built once, but its address is set on every call. An empty `titulo` uses this store, so the
    // window tries a device that does not answer. Its load then fails and the wait ends at
    // EsperarPagina's 10-second limit.
    static TRegWinTavorix5 sinDispositivo(AlmacenDeMuestra());
    sinDispositivo.SetIP("127.0.0.1:2");  // where nothing answers
    auto ventana = std::make_unique<TVentanaDispositivo>(
        titulo.isEmpty() ? sinDispositivo : ConfigGaleria(), clase, vista);
    // The page is set and the window shown inside the wait, so both happen after the loadFinished
    // connection exists.
    EsperarPagina(ventana->Navegador()->page(), [&] {
        if (!titulo.isEmpty()) ventana->Navegador()->setUrl(QUrl(PaginaDeMuestra(titulo)));
        ventana->show();  // the browser draws only when shown
    });
    return ventana;
}

// The progress window on the sample page, once the page is drawn, with amounts shown.
std::unique_ptr<QWidget> Progreso(bool primerPlano, int entregado, int monedas, int billetes,
                                  int total = 1000) {
    // `total` defaults to 1000. The amounts are set only after the page has loaded and been drawn.
    auto ventana = std::make_unique<TDlgProgresoOperacion>(ConfigGaleria());
    EsperarPagina(ventana->Navegador()->page(),
                  [&] { ventana->Mostrar(PaginaDeMuestra(), primerPlano, true, true); });
    ventana->Actualizar(total, entregado, monedas, billetes);
    return ventana;
}

// A sale running: money goes in, then the change is paid.
void AbrirProgreso() {
    MostrarProgresoOperacion(PaginaDeMuestra(), false, true, true, ConfigGaleria());
    // At 0, 1.5, 3 and 4.5 s the delivered amount becomes 0, 200, 700 and 1250 of a 1000 total.
    // The last step, which delivers more than the total, passes 5 instead of 4 as its fourth
    // argument. The lambdas capture `paso` and `entregas` by copy, so they stay valid after this
    // function returns.
    const int entregas[] = {0, 200, 700, 1250};
    for (int paso = 0; paso < 4; ++paso)
        QTimer::singleShot(1500 * paso, [=] {
            ActualizarProgresoOperacion(1000, entregas[paso], 0, paso < 3 ? 4 : 5, 4);
        });
    // The window is hidden after the last step has been on screen for 4.5 s.
    QTimer::singleShot(9000, [] { OcultarProgresoOperacion(); });
}

// The link configuration's folder browser, as it opens from the "Enlace" page.
std::unique_ptr<QFileDialog> NavegadorLink() {
    // Starts in the system's temporary folder, so the sample does not depend on the user's
    // folders.
    return NavegadorCarpetas(nullptr, Texto("TDlgConfiguracion", "Seleccione el directorio"),
                             QDir::tempPath());
}

// Sample agent settings in a folder of their own.
TBLConfigTavorixAgent& ConfigAgenteDeMuestra() {
    // Both the folder and the configuration are made once. The fields below are reset on every
    // call, so edits made to them in one sample do not carry over to the next. PasswordConfig is
    // left for callers to set.
    static QTemporaryDir carpeta;
    static TBLConfigTavorixAgent config(carpeta.filePath("ConfigTavorixAgent.xml").toStdString());
    auto& p = config.Params();
    p.Identificador = "CAJA1";
    p.PathFicheros = carpeta.path();
    p.PathTavorixExe = "/opt/tavorix/bin";
    p.RefrescoPrimerPlano = 250;
    return config;
}

// The agent's settings form on `pagina`, with a configuration password set.
std::unique_ptr<QWidget> ConfiguracionAgente(TEConfig::Pagina pagina) {
    // Set before the form is built, so the form is constructed with this password in place.
    ConfigAgenteDeMuestra().Params().PasswordConfig = "123";
    auto forma = std::make_unique<TEConfig>(ConfigAgenteDeMuestra(), QPoint(20, 20));
    forma->MostrarPagina(pagina);
    return forma;
}

void AbrirConfiguracionAgente() {
    MostrarConfiguracion(ConfigAgenteDeMuestra(), {20, 20}, {});
}

// The agent's amount pad with `teclas` typed; in password mode when `password` is set.
std::unique_ptr<QWidget> PadAgente(const QString& teclas, const QString& password) {
    // A non-empty `password` puts the pad in password mode. Each character clicks a button: a
    // digit clicks "tecla<digit>" and anything else clicks "teclaDecimal". So "12,5" clicks
    // tecla1, tecla2, teclaDecimal and tecla5, whatever the locale.
    ConfigAgenteDeMuestra().Params().PasswordConfig = password;
    auto pad = std::make_unique<TEEntradaImporte>(ConfigAgenteDeMuestra(), TAccionesPad{});
    pad->PrepararModo(!password.isEmpty());
    for (QChar c : teclas)
        pad->findChild<QPushButton*>(c.isDigit() ? "tecla" + QString(c) : "teclaDecimal")->click();
    return pad;
}

void AbrirPadAgente() {
    // Cleared so that the interactive pad opens in amount mode.
    ConfigAgenteDeMuestra().Params().PasswordConfig.clear();
    TAccionesPad acciones;
    acciones.mostrarConfiguracion = [] {
        MostrarConfiguracion(ConfigAgenteDeMuestra(), {20, 20}, {});
    };
    MostrarEntradaImporte(false, ConfigAgenteDeMuestra(), acciones);
    // Once MostrarEntradaImporte has returned, prints the names of the files in the agent's files
    // folder.
    Informe(QDir(ConfigAgenteDeMuestra().Params().PathFicheros).entryList(QDir::Files).join(" "));
}

}  // namespace

std::vector<Muestra> Muestras() {
    // Chosen once per call of Muestras and captured by copy into the lambdas below.
    const QString largo = Ejemplo({
        {"",
         "No se ha podido conectar con el dispositivo. Compruebe la dirección IP en la "
         "configuración y que el equipo está encendido."},
        {"EN",
         "The device could not be reached. Check its IP address in the settings and that "
         "it is switched on."},
        {"CA",
         "No s'ha pogut connectar amb el dispositiu. Comproveu l'adreça IP a la "
         "configuració i que l'equip estigui engegat."},
        {"DE",
         "Das Gerät ist nicht erreichbar. Prüfen Sie die IP-Adresse in den Einstellungen "
         "und ob es eingeschaltet ist."},
        {"FR",
         "L'appareil est injoignable. Vérifiez l'adresse IP dans la configuration et "
         "la mise sous tension de l'appareil."},
        {"IT",
         "Impossibile raggiungere il dispositivo. Verificare l'indirizzo IP nella "
         "configurazione e che sia acceso."},
        {"PT",
         "Não foi possível ligar ao dispositivo. Verifique o endereço IP na configuração "
         "e se o equipamento está ligado."},
    });
    const QString pregunta = Ejemplo({
        {"", "¿Desea cancelar la operación en curso?"},
        {"EN", "Cancel the operation under way?"},
        {"CA", "Voleu cancel·lar l'operació en curs?"},
        {"DE", "Den laufenden Vorgang abbrechen?"},
        {"FR", "Annuler l'opération en cours\u00a0?"},
        {"IT", "Annullare l'operazione in corso?"},
        {"PT", "Deseja cancelar a operação em curso?"},
    });
    // Each entry: its name, the builder of the still window, and the opener of the live one.
    return {
        {"mensaje", [=] { return Mensaje(largo, false); }, [=] { MostrarMensaje(largo); }},
        {"ajustes-ajenos", [] { return Mensaje(AjustesAjenosDeMuestra(), false); },
         [] { MostrarMensaje(AjustesAjenosDeMuestra()); }},
        {"mensaje-corto",
         [] { return Mensaje(Texto("TDlgConfiguracion", "Conexión correcta"), false); },
         [] { MostrarMensaje(Texto("TDlgConfiguracion", "Conexión correcta")); }},
        {"pregunta", [=] { return Mensaje(pregunta, true); },
         [=] { Informe(Preguntar(pregunta) ? "Sí" : "No"); }},
        {"espera",
         [] {
             auto ventana = std::make_unique<TDlgMensaje>();
             ventana->PonerTexto(
                 Texto("TDlgConfiguracion", "Consultando la versión del Tavorix.."));
             // Returned as std::unique_ptr<QWidget>, the type the other builders give.
             return std::unique_ptr<QWidget>(std::move(ventana));
         },
         [] {
             MostrarEspera(Texto("TDlgConfiguracion", "Consultando la versión del Tavorix.."));
             // Closed after 3 s, as no real work ends the wait.
             QTimer::singleShot(3000, [] { CerrarEspera(); });
         }},
        {"aviso-progreso",
         [] {
             auto aviso = std::make_unique<TfrmProgressTavorix>();
             aviso->PonerTexto(Texto("TDlgConfiguracion", "Testeando.."));
             return std::unique_ptr<QWidget>(std::move(aviso));
         },
         [] {
             MostrarAvisoProgreso(Texto("TDlgConfiguracion", "Testeando.."));
             QTimer::singleShot(3000, [] { CerrarAvisoProgreso(); });
         }},
        {"tipo-pieza", [] { return SobreOscurecedor(std::make_unique<TDlgAskTipoPieza>()); },
         [] { Informe(QString::number(static_cast<int>(PreguntarTipoPieza()))); }},
        {"credenciales",
         [] {
             auto ventana = std::make_unique<TfrmUsuarioPassword>();
             Escribir(ventana.get(), "EUsuario", QStringLiteral("cajero"));
             Escribir(ventana.get(), "EPassword", QStringLiteral("cajero"));
             return SobreOscurecedor(std::move(ventana));
         },
         [] {
             QString usuario = QStringLiteral("cajero"), password;
             if (PedirCredenciales(usuario, password)) Informe(usuario);
         }},
        {"teclado-texto",
         [] {
             auto ventana = std::make_unique<TDlgEntradaTecladoAlfa>();
             ventana->Preparar(Texto("TEConfig", "Password de configuración"), {}, 25, true);
             Escribir(ventana.get(), "ETexto", QStringLiteral("secreto"));
             return SobreOscurecedor(std::move(ventana));
         },
         [] {
             QString texto;
             // Only the length of the typed text is printed, never the text itself.
             if (PedirTexto(Texto("TEConfig", "Password de configuración"), {}, 25, texto, true))
                 Informe(QStringLiteral("%1 caracteres").arg(texto.size()));
         }},
        {"teclado-numerico",
         [] {
             // The decimal separator comes from QLocale, so the sample reads "12.50" or "12,50" as
             // the locale writes amounts.
             return Pad(TTipoImporte::tiExtended, 30,
                        Texto("TfrmIntroducirImporte", "Introducir importe"),
                        QStringLiteral("12") + QLocale().decimalPoint() + "50");
         },
         [] {
             // A pad on the stack, run modally by exec; the amount is printed only when the pad is
             // accepted.
             TfrmIntroducirImporte pad;
             pad.ConfigurarPantalla(TTipoImporte::tiExtended, 30,
                                    Texto("TfrmIntroducirImporte", "Introducir importe"));
             if (pad.exec() == QDialog::Accepted) Informe(QString::number(pad.ImporteOut()));
         }},
        {"teclado-numerico-entero",
         [] { return Pad(TTipoImporte::tiEntero, 1, Texto("TEditorEAN13", "Entrar valor"), "3"); },
         [] {
             TfrmIntroducirImporte pad;
             pad.ConfigurarPantalla(TTipoImporte::tiEntero, 1,
                                    Texto("TEditorEAN13", "Entrar valor"));
             if (pad.exec() == QDialog::Accepted) Informe(QString::number(pad.ImporteOut()));
         }},
        {"teclado-numerico-hebreo",
         [] {
             return Pad(TTipoImporte::tiEntero, 30,
                        Texto("TfrmIntroducirImporte", "Introducir importe"), "250",
                        QStringLiteral("HE"));
         },
         [] {
             TfrmIntroducirImporte pad(QStringLiteral("HE"));
             if (pad.exec() == QDialog::Accepted) Informe(QString::number(pad.ImporteOut()));
         }},
        {"agente-boton", [] { return std::make_unique<TFMain>([] {}); },
         [] {
             // Static, so the button outlives this lambda and stays on screen once shown.
             static TFMain boton([] { Informe(QStringLiteral("clic")); });
             boton.show();
         }},
        {"agente-pad", [] { return PadAgente(QStringLiteral("12,5"), {}); }, AbrirPadAgente},
        {"agente-pad-password", [] { return PadAgente(QStringLiteral("12"), "123"); },
         AbrirPadAgente},
        {"agente-configuracion", [] { return ConfiguracionAgente(TEConfig::kGeneral); },
         AbrirConfiguracionAgente},
        {"agente-configuracion-directorios",
         [] { return ConfiguracionAgente(TEConfig::kDirectorios); }, AbrirConfiguracionAgente},
        {"agente-configuracion-seguridad", [] { return ConfiguracionAgente(TEConfig::kSeguridad); },
         AbrirConfiguracionAgente},
        {"agente-navegador-carpetas",
         [] {
             return std::unique_ptr<QWidget>(NavegadorCarpetas(
                 nullptr, Texto("TEConfig", "Seleccionar un directorio"), QDir::tempPath(),
                 Texto("TEConfig", "SELECCIONAR UN DIRECTORIO")));
         },
         AbrirConfiguracionAgente},
        {"barra-alertas-prohibido", [] { return Barra(0); }, [] { AbrirBarra(0); }},
        {"barra-alertas-atencion", [] { return Barra(1); }, [] { AbrirBarra(1); }},
        {"barra-alertas-aviso", [] { return Barra(2); }, [] { AbrirBarra(2); }},
        {"progreso-operacion-tira", [] { return Progreso(false, 400, 4, 3); }, AbrirProgreso},
        {"progreso-operacion-alarma", [] { return Progreso(false, 1250, 5, 11); }, AbrirProgreso},
        // The longest states and large amounts: what must still fit on a narrow screen.
        {"progreso-operacion-largo", [] { return Progreso(false, 2345678, 8, 9, 12345678); },
         AbrirProgreso},
        {"progreso-operacion-pagina", [] { return Progreso(true, 1250, 5, 4); },
         [] {
             MostrarProgresoOperacion(PaginaDeMuestra(), true, true, true, ConfigGaleria());
             QTimer::singleShot(6000, [] { OcultarProgresoOperacion(); });
         }},
        {"cambio-no-disponible",
         [] { return std::unique_ptr<QWidget>(new TfrmCambioNoDisponible(1250)); },
         [] { MostrarCambioNoDisponible(1250); }},
        {"opciones-menu",
         [] {
             // The actions' owner starts without a parent and is then given the menu as parent, so
             // deleting the menu deletes the actions with it.
             auto* acciones = new QObject;
             auto menu = std::make_unique<TFOpcionesMenu>(MakeMenuActions(acciones).All());
             acciones->setParent(menu.get());
             return std::unique_ptr<QWidget>(std::move(menu));
         },
         [] {
             // Each action prints its object name when triggered.
             QObject acciones;
             const MenuActions menu = MakeMenuActions(&acciones);
             for (QAction* accion : menu.All())
                 QObject::connect(accion, &QAction::triggered,
                                  [accion] { Informe(accion->objectName()); });
             ShowOptionsMenu(menu.All());
         }},
        {"menu-dispositivo",
         [] {
             return VentanaDispositivo(TClaseVentanaDispositivo::DlgMenuTavorix,
                                       TVistaDispositivo::Menu, QStringLiteral("Menú"));
         },
         [] { MostrarMenuDispositivo(ConfigGaleria()); }},
        {"pagina-dispositivo-ajuste",
         [] {
             return VentanaDispositivo(TClaseVentanaDispositivo::FMenuTavorix,
                                       TVistaDispositivo::AjusteNiveles,
                                       QStringLiteral("Ajuste de niveles"));
         },
         [] { MostrarAjusteNiveles(ConfigGaleria()); }},
        {"pagina-dispositivo-sin-conexion",
         [] {
             // An empty title sends VentanaDispositivo to its unanswered-device path.
             return VentanaDispositivo(TClaseVentanaDispositivo::FMenuTavorix,
                                       TVistaDispositivo::Menu, {});
         },
         [] { MostrarMenuWeb(ConfigGaleria()); }},
        {"diagnostico-dispositivo",
         [] {
             return VentanaDispositivo(TClaseVentanaDispositivo::DlgDiagnosisTavorix,
                                       TVistaDispositivo::Diagnosis, QStringLiteral("Diagnóstico"));
         },
         [] { MostrarDiagnosis(ConfigGaleria()); }},
        {"configuracion-web-service", [] { return Configuracion("opWebService"); },
         AbrirConfiguracion},
        {"configuracion-enlace", [] { return Configuracion("opEnlace"); }, AbrirConfiguracion},
        {"configuracion-general", [] { return Configuracion("opGeneral"); }, AbrirConfiguracion},
        {"configuracion-impresora", [] { return Configuracion("opImpresora"); },
         AbrirConfiguracion},
        {"configuracion-navegador-carpetas",
         [] { return std::unique_ptr<QWidget>(NavegadorLink()); },
         [] {
             // Prints the chosen folder when the dialog is accepted.
             auto navegador = NavegadorLink();
             if (navegador->exec() == QDialog::Accepted)
                 Informe(navegador->selectedFiles().join(""));
         }},
    };
}
