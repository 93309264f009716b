#include "common/widgets/AjustesPropios.h"

#include <QCoreApplication>

#include "common/widgets/frm_MsgTavorix.h"
#include "platform/Diagnostics.h"
#include "platform/SettingsStore.h"

bool AjustesDelUsuario(const std::filesystem::path& fichero) {
    const auto problema = platform::CheckSettingsTrust(fichero);
    if (!problema) return true;
    platform::Diagnostic("Ajustes no usados: " + problema->path.string() + " " + problema->why);
    MostrarMensaje(QCoreApplication::translate(
                       "Arranque",
                       "Los ajustes (%1) son de otro usuario o los pueden cambiar otros "
                       "usuarios: Tavorix no arranca.\nCorríjalo con: %2")
                       .arg(QString::fromStdString(problema->path.string()),
                            QString::fromStdString(problema->fix)));
    return false;
}
