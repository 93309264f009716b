#pragma once
// What a test of windows with the embedded browser sets before its application is made.
#include <QTemporaryDir>
#include <QtGlobal>

// The browser's private runtime folder (`runtime`, kept while the test runs) and its logging
// quietened, where the environment does not say otherwise.
inline void EntornoNavegadorTest(const QTemporaryDir& runtime) {
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "qt.qpa.*=false;qt.webenginecontext.info=false");
}
