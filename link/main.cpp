// Process entry of the link program.
#include <iostream>
#include <string>
#include <vector>

#include "BuildVersion.h"
#include "link/CheckCommand.h"
#include "link/ConfigCommand.h"
#include "link/HandOver.h"
#include "link/HeadlessRun.h"
#include "link/StatusCommand.h"
#include "platform/SingleInstance.h"

namespace {

// Writes the usage text. It is shown for --help and -h, which then exit 0.
void PrintHelp(std::ostream& out) {
    out << "Tavorix: links a point-of-sale program to a Tavorix cash machine through request and\n"
           "reply files.\n\n"
           "usage:\n"
           "  Tavorix [-m]                     the link with its windows, as a till runs it;\n"
           "                                   -m starts it minimised. A second start ends at\n"
           "                                   once. SIGINT and SIGTERM end it like \"Salir\".\n"
           "                                   The windows are the program tavorix-desktop\n"
           "                                   (../libexec/tavorix/); exit 69 without it\n"
           "  Tavorix config list              show every setting (secrets as ********)\n"
           "  Tavorix config describe          every setting with its default and meaning\n"
           "  Tavorix config get NAME          show one setting\n"
           "  Tavorix config set NAME VALUE    change one setting; booleans take 1 or 0\n"
           "  Tavorix config set NAME -        the same with the value on standard input, the\n"
           "                                   only way for secrets (PASS, PASSCONFIG,\n"
           "                                   CLAVEFIRMA, CLAVECIFRADO); PASS is stored encoded\n"
           "  Tavorix --headless               run the link without windows until SIGINT or\n"
           "                                   SIGTERM: take requests from DIRREQUESTS, run them "
           "on\n"
           "                                   the device at IP, write replies into DIRRESPONSES;\n"
           "                                   exit 3 when another Tavorix runs for this user,\n"
           "                                   78 when the settings file or its folder is\n"
           "                                   not the user's own (see Tavorix check);\n"
           "                                   --stop-grace SECONDS: what a stop gives the\n"
           "                                   operation under way (default 30); exit 4 when\n"
           "                                   it ended without waiting for a stuck thread\n"
           "  Tavorix check                    check the device, TLS, credentials, permissions,\n"
           "                                   folders, signing key and printer; exit 0 when\n"
           "                                   nothing failed\n"
           "  Tavorix status                   the running link's state: device, requests\n"
           "                                   answered, replies waiting, last error; exit 3\n"
           "                                   and \"not running\" when no link runs\n"
           "  Tavorix --version                the version and the commit it was built from\n"
           "  Tavorix --help                   this text\n\n"
           "Settings live in $XDG_CONFIG_HOME/VXR/Tavorix5.ini (default ~/.config), mode 0600;\n"
           "they are used only when no other user may write the file or its folder.\n";
}

}  // namespace

int main(int argc, char** argv) {
    // Only the first argument picks the command. With no arguments, or with a first argument that
    // starts with a dash and is none of the four options handled below, the whole argv goes to the
    // windows program. So "-m" and any unknown dashed option end there and never reach the
    // unknown-command error.
    std::vector<std::string> args(argv + 1, argv + argc);
    // The windows program takes only "-m", as its first argument; other options are ignored.
    if (args.empty() || (args[0].starts_with('-') && args[0] != "--help" && args[0] != "-h" &&
                         args[0] != "--version" && args[0] != "--headless"))
        return HandOverToDesktop(argv);
    // Both spellings print to standard output and succeed.
    if (args[0] == "--help" || args[0] == "-h") {
        PrintHelp(std::cout);
        return 0;
    }
    // The version text comes from the build, not from the settings.
    if (args[0] == "--version") {
        std::cout << "Tavorix " << TavorixVersionText() << '\n';
        return 0;
    }
    // The headless run gets the untouched argc and argv, so options after --headless, such as
    // --stop-grace, are left to it.
    if (args[0] == "--headless") return RunHeadless(argc, argv);
    // check builds its own settings object here; the check writes its report to standard output,
    // and its return value becomes the exit code.
    if (args[0] == "check") {
        TRegWinTavorix5 config;
        return RunCheckCommand(config, std::cout);
    }
    // status reads the running link's state from the runtime folder, not from the settings.
    if (args[0] == "status") return RunStatusCommand(platform::RuntimeFolder(), std::cout);
    // config gets every argument after the word "config", the link's settings store, and the three
    // standard streams, which the "-" form of set uses to read a value from standard input.
    if (args[0] == "config") {
        return RunConfigCommand({args.begin() + 1, args.end()}, platform::SettingsStore::ForLink(),
                                std::cin, std::cout, std::cerr);
    }
    // Any other first word that does not start with a dash ends here, with exit code 2 and a
    // pointer to the help on standard error.
    std::cerr << "Tavorix: unknown command \"" << args[0] << "\" (see Tavorix --help)\n";
    return 2;
}
