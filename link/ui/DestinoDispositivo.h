#pragma once
// Where the embedded browser may go: only to the configured device's pages, over https. The
// program itself may also show its empty page (about:blank) and its own replacement text
// (data:), which a page may not open. A rule with no browser in it.
#include <QUrl>
#include <string>

// Who asked for a load: the program (it opened the address itself) or the page (a link, a
// script, a form, a redirect, a new window, a frame).
enum class TIniciadorCarga { Programa, Pagina };

// Whether the browser may load `url` when the device is configured as `ip` (host, optional
// ":port", 443 when none).
bool DestinoPermitido(const QUrl& url, const std::string& ip, TIniciadorCarga iniciador);

// Whether a page may fetch `url` (a script, image, style, font, request or socket): from the
// device over https or wss on its host and port, or what the page holds itself (data:, blob:).
bool RecursoPermitido(const QUrl& url, const std::string& ip);

// Whether `url` is a page or resource of the configured device: https on its host and port.
bool EsDelDispositivo(const QUrl& url, const std::string& ip);

// A refused destination as it may be written to the log: its scheme, host and port only (the
// path, query and fragment may carry what the page read from its own address, such as the
// device password), in printable ASCII.
std::string DestinoParaDiagnostico(const QUrl& url);
