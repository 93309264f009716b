#include "link/ConfigCommand.h"

#include <optional>

#include "link/config/Class_RegWinTavorix5.h"

namespace {

constexpr const char* kOculto = "********";

// Secrets are never printed: a set secret shows as stars, an unset one as nothing.
std::string Mostrable(const TAjuste& ajuste, const std::string& valor) {
    return ajuste.Secreto && !valor.empty() ? kOculto : valor;
}

// A running link program reads its settings only when it starts or reloads them.
constexpr const char* kAplicacionDelCambio =
    "Saved. A running Tavorix applies it at its next reload (Tavorix --headless: kill -HUP "
    "its process; with windows: the configuration dialog) or start.\n";

// Why nothing is saved: a store that could not be read holds settings this program would
// replace with defaults.
void ReportUnreadableStore(const platform::SettingsStore& store, std::ostream& err) {
    err << "Tavorix config: cannot read the settings file " << store.File().string()
        << " (a line it cannot parse, or no permission to read it)\n";
}

int Usage(std::ostream& err) {
    err << "usage: Tavorix config list | describe | get NAME | set NAME VALUE | set NAME - (the "
           "value on "
           "standard input)\n";
    return 2;
}

// One line per setting: its name, what it holds when nothing is stored (a built-in secret is
// never shown) and what it is for.
std::string Descripcion(const TAjuste& ajuste) {
    const std::string defecto = TRegWinTavorix5::ValorPorDefecto(ajuste);
    const std::string mostrado = defecto.empty() ? "empty" : ajuste.Secreto ? "built in" : defecto;
    return std::string(ajuste.Nombre) + " (default: " + mostrado + "): " + ajuste.Significado;
}

// The value of `set`: "-" takes the first line of the input (without its line end).
std::optional<std::string> ValorDado(const TAjuste* ajuste, const std::string& dado,
                                     std::istream& in, std::ostream& err) {
    if (dado != "-") {
        if (ajuste && ajuste->Secreto) {
            err << "Tavorix config: " << ajuste->Nombre
                << " is a secret: give - and the value on standard input (printf '%s\\n' "
                   "VALUE | Tavorix config set "
                << ajuste->Nombre << " -), so that it never shows in the list of processes\n";
            return std::nullopt;
        }
        return dado;
    }
    std::string valor;
    std::getline(in, valor);
    if (!valor.empty() && valor.back() == '\r') valor.pop_back();
    return valor;
}

}  // namespace

int RunConfigCommand(const std::vector<std::string>& args, platform::SettingsStore store,
                     std::istream& in, std::ostream& out, std::ostream& err) {
    if (args.empty()) return Usage(err);
    const std::string& verb = args[0];
    // What the load reports value by value is summed up in one line below.
    TRegWinTavorix5::SetAvisoError([](const std::string&) {});
    TRegWinTavorix5 reg(std::move(store));
    TRegWinTavorix5::SetAvisoError({});
    if (!reg.StoreWasRead()) ReportUnreadableStore(reg.Almacen(), err);
    if (verb == "list" && args.size() == 1) {
        for (const auto& ajuste : TRegWinTavorix5::Ajustes())
            out << ajuste.Nombre << '=' << Mostrable(ajuste, *reg.ValorTexto(ajuste.Nombre))
                << '\n';
        return 0;
    }
    if (verb == "describe" && args.size() == 1) {
        for (const auto& ajuste : TRegWinTavorix5::Ajustes()) out << Descripcion(ajuste) << '\n';
        return 0;
    }
    if (verb == "get" && args.size() == 2) {
        const TAjuste* ajuste = TRegWinTavorix5::BuscarAjuste(args[1]);
        if (!ajuste) {
            err << "Tavorix config: unknown setting \"" << args[1]
                << "\"; the settings are: " << TRegWinTavorix5::SettingNames() << '\n';
            return 1;
        }
        out << Mostrable(*ajuste, *reg.ValorTexto(args[1])) << '\n';
        return 0;
    }
    if (verb == "set" && args.size() == 3) {
        auto valor = ValorDado(TRegWinTavorix5::BuscarAjuste(args[1]), args[2], in, err);
        if (!valor) return 1;
        std::string error;
        if (!reg.AsignarTexto(args[1], *valor, error)) {
            err << "Tavorix config: " << error << '\n';
            return 1;
        }
        if (!reg.StoreWasRead()) {
            err << "Tavorix config: nothing saved; mend or remove the file first\n";
            return 1;
        }
        bool fallo = false;
        TRegWinTavorix5::SetAvisoError([&](const std::string& texto) {
            fallo = true;
            err << texto << '\n';
        });
        const bool guardado = reg.Save();
        TRegWinTavorix5::SetAvisoError({});
        if (!guardado || fallo) return 1;
        out << kAplicacionDelCambio;
        return 0;
    }
    return Usage(err);
}
