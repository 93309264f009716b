/*
 * Checks whether the link program already runs, through its single-instance lock, and when it does
 * not, starts it detached with "-m" from the given folder, using that folder as working directory.
 */
#include "agent/LanzadorTavorix.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "platform/Diagnostics.h"
#include "platform/SingleInstance.h"

bool ProgramaEnEjecucion() {
    return platform::SingleInstance::HeldElsewhere(platform::kLinkInstanceLock);
}

bool ArrancarTavorix(const QString& carpeta) {
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir()) return false;
    if (ProgramaEnEjecucion()) return false;
    const QString programa = QDir(carpeta).filePath(QLatin1String(kEjecutableTavorix));
    if (!QFileInfo(programa).isExecutable()) return false;
    if (QProcess::startDetached(programa, {QStringLiteral("-m")}, carpeta)) return true;
    platform::Diagnostic("Agent: cannot start " + programa.toStdString());
    return false;
}
