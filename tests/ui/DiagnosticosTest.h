#pragma once
// The diagnostic log's lines while a test runs.
#include <QString>
#include <QStringList>
#include <mutex>
#include <string_view>

#include "platform/Diagnostics.h"

struct Diagnosticos {
    std::mutex mutex;
    QStringList lineas;
    Diagnosticos() {
        platform::SetDiagnosticSink([this](std::string_view linea) {
            std::lock_guard lock(mutex);
            lineas << QString::fromUtf8(linea.data(), static_cast<qsizetype>(linea.size()));
        });
    }
    ~Diagnosticos() { platform::SetDiagnosticSink({}); }
    QString Todo() {
        std::lock_guard lock(mutex);
        return lineas.join('\n');
    }
};
