#include <gtest/gtest.h>

#include "link/ui/DestinoDispositivo.h"

namespace {

struct Caso {
    const char* que;
    std::string ip, url;
    bool pagina, programa;  // a page allowed when the page asks, when the program asks
    bool recurso;           // a resource allowed to a page of the device
};

struct CasoDiagnostico {
    std::string url, escrito;
};

}  // namespace

TEST(DestinoDispositivo, OnlyTheDevicesHttpsPages) {
    const std::string pagina = "/Tavorix3Web/index.html#/menu?username=u&password=p%26q";
    const std::string ip = "127.0.0.1:8443";
    // clang-format off
    const Caso casos[] = {
        // what                                       device IP        address                                 page   program resource
        {"device page with its fragment",              ip,              "https://127.0.0.1:8443" + pagina,      true,  true,  true},
        {"another path of the device",                 ip,              "https://127.0.0.1:8443/otra?x=1",      true,  true,  true},
        {"host in capitals, port 443 by default",      "tavorix.local", "https://TAVORIX.local:443/",           true,  true,  true},
        {"IPv6 device",                                "[fd00::5]:8443", "https://[fd00::5]:8443" + pagina,     true,  true,  true},
        {"plain http on the device's host and port",   ip,              "http://127.0.0.1:8443" + pagina,       false, false, false},
        {"plain http on the device's host",            "127.0.0.1",     "http://127.0.0.1/",                    false, false, false},
        {"https on another host",                      ip,              "https://localhost:8443/",              false, false, false},
        {"https on another port",                      ip,              "https://127.0.0.1:9443/",              false, false, false},
        {"the device's port left out",                 ip,              "https://127.0.0.1/",                   false, false, false},
        {"host only as a prefix",                      "127.0.0.1",     "https://127.0.0.10/",                  false, false, false},
        {"device as a user name",                      ip,              "https://127.0.0.1:8443@otro.example/", false, false, false},
        {"no device configured",                       "",              "https://127.0.0.1/",                   false, false, false},
        {"secure socket to the device",                ip,              "wss://127.0.0.1:8443/eventos",         false, false, true},
        {"plain socket to the device",                 ip,              "ws://127.0.0.1:8443/eventos",          false, false, false},
        {"secure socket to another host",              ip,              "wss://otro.example:8443/",             false, false, false},
        {"local file",                                 "127.0.0.1",     "file:///etc/passwd",                   false, false, false},
        {"script address",                             "127.0.0.1",     "javascript:alert(1)",                  false, false, false},
        {"replacement text, or data a page holds",     "127.0.0.1",     "data:text/html;charset=UTF-8,%3Cp%3E", false, true,  true},
        {"data a page made",                           ip,              "blob:https://127.0.0.1:8443/1b2c",     false, false, true},
        {"the program's empty page",                   "127.0.0.1",     "about:blank",                          false, true,  false},
        {"another browser page",                       "127.0.0.1",     "about:srcdoc",                         false, false, false},
        {"no address",                                 "127.0.0.1",     "",                                     false, false, false},
    };
    // clang-format on
    for (const Caso& c : casos) {
        const QUrl url(QString::fromStdString(c.url));
        EXPECT_EQ(DestinoPermitido(url, c.ip, TIniciadorCarga::Pagina), c.pagina) << c.que;
        EXPECT_EQ(DestinoPermitido(url, c.ip, TIniciadorCarga::Programa), c.programa) << c.que;
        EXPECT_EQ(RecursoPermitido(url, c.ip), c.recurso) << c.que;
    }
}

// What may carry a secret (user, password, path, query, fragment) never reaches the log.
TEST(DestinoDispositivo, LoggedByItsSchemeHostAndPortOnly) {
    const CasoDiagnostico casos[] = {
        {"https://caja:secreto@otro.example:8080/secreto?password=x#/menu?password=y",
         "https://otro.example:8080"},
        {"http://OTRO.example/ruta", "http://otro.example"},
        {"http://[fd00::9]:81/", "http://[fd00::9]:81"},
        {"data:text/html,<script>secreto</script>", "data:"},
        {"file:///etc/passwd", "file:"},
        {"", "(sin dirección)"},
    };
    for (const CasoDiagnostico& c : casos)
        EXPECT_EQ(DestinoParaDiagnostico(QUrl(QString::fromStdString(c.url))), c.escrito) << c.url;
}
