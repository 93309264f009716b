/*
 * Decides whether a settings file may be used. platform::CheckSettingsTrust judges the file, and
 * any problem is logged and shown to the operator as a translated message with the command that
 * mends it.
 */
#include "common/widgets/AjustesPropios.h"

#include <QCoreApplication>

#include "common/widgets/frm_MsgTavorix.h"
#include "platform/Diagnostics.h"
#include "platform/SettingsStore.h"

bool AjustesDelUsuario(const std::filesystem::path& fichero) {
    const auto problema = platform::CheckSettingsTrust(fichero);
    // An empty result means no problem was found.
    if (!problema) return true;
    platform::Diagnostic("Ajustes no usados: " + problema->path.string() + " " + problema->why);
    MostrarMensaje(TextoAjustesAjenos(problema->path.string(), problema->fix));
    return false;
}

QString TextoAjustesAjenos(const std::string& fichero, const std::string& arreglo) {
    return QCoreApplication::translate("Arranque",
                                       "Los ajustes (%1) son de otro usuario o los pueden cambiar "
                                       "otros usuarios: Tavorix no arranca.\nCorríjalo con: %2")
        .arg(QString::fromStdString(fichero), QString::fromStdString(arreglo));
}
