#pragma once
// The folder browser of the operator windows (the link's configuration, the agent's settings):
// folders only, the toolkit's own dialog (a desktop's dialog would open behind a full-screen or
// stay-on-top window), sized for a touch screen.
#include <QFileDialog>
#include <QString>
#include <memory>

// Starts at `inicio` (the home folder when empty). `titulo` names the window; `cabecera`, when
// given, is also shown as a strip across its top ("lblCabecera"), for a window without frame.
std::unique_ptr<QFileDialog> NavegadorCarpetas(QWidget* padre, const QString& titulo,
                                               const QString& inicio, const QString& cabecera = {});
