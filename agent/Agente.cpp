/*
 * Ties the agent's settings to its floating button. The button is built with a callback to
 * AlPulsar, and both start-up and each click start the link program and open the amount entry with
 * the pad's actions. The language helpers read CODIDIOMA from the per-user TavorixAgent.ini and
 * make it the application's language.
 */
#include "agent/Agente.h"

#include <QApplication>

#include "agent/BL_ConfigTavorixAgent.h"
#include "agent/EConfig.h"
#include "agent/LanzadorTavorix.h"
#include "agent/RefrescoPrimerPlano.h"
#include "platform/Diagnostics.h"
#include "platform/InterfaceLanguage.h"
#include "platform/SettingsStore.h"

TAgente::TAgente(TBLConfigTavorixAgent& config, QString codIdioma)
    : config_(config), codIdioma_(std::move(codIdioma)), boton_([this] { AlPulsar(); }) {}

void TAgente::Iniciar() {
    boton_.move(config_.Params().PosX, config_.Params().PosY);
    Arrancar();
    if (config_.Params().PathFicheros.isEmpty()) MostrarEntradaImporte(true, config_, Acciones());
    ActivarRefresco(true);
    // Shown also when a negative interval leaves the raising off: an agent without its button
    // could not be used or ended.
    boton_.show();
}

void TAgente::AlPulsar() {
    Arrancar();
    // The raising is stopped for as long as the entry call lasts and started again when it
    // returns.
    ActivarRefresco(false);
    MostrarEntradaImporte(false, config_, Acciones());
    ActivarRefresco(true);
}

void TAgente::Arrancar() {
    ArrancarTavorix(config_.Params().PathTavorixExe);
}

void TAgente::ActivarRefresco(bool activar) {
    boton_.Refresco()->Activar(activar, config_.Params().RefrescoPrimerPlano);
}

TAccionesPad TAgente::Acciones() {
    TAccionesPad acciones;
    acciones.arrancarTavorix = [this] { Arrancar(); };
    acciones.mostrarConfiguracion = [this] {
        // The settings form answers true after its Salir a Windows button, and that quits the
        // application.
        if (MostrarConfiguracion(config_, boton_.pos(), codIdioma_)) QApplication::quit();
    };
    acciones.salir = [] { QApplication::quit(); };
    return acciones;
}

QString LeerCodIdiomaAgente() {
    platform::SettingsStore ajustes(platform::SettingsStore::ConfigRoot() / "Tavorix" /
                                    "TavorixAgent.ini");
    // The key is written only when it is missing; a failed write is only logged, and the read
    // below then gives an empty code.
    if (!ajustes.Exists("CODIDIOMA") && !ajustes.Write("CODIDIOMA", ""))
        platform::Diagnostic("Agent: cannot write CODIDIOMA to " + ajustes.File().string());
    return QString::fromStdString(ajustes.Read("CODIDIOMA").value_or(""));
}

QString ActivarIdiomaAgente() {
    const QString codigo = LeerCodIdiomaAgente();
    platform::ActivarIdioma(codigo.toStdString());
    return codigo;
}
