/*
 * Tests the settings layer: the key-based scrambling of stored passwords, how TRegWinTavorix5
 * loads, checks, saves and reports failures of its settings through a SettingsStore file, the
 * check on folders the link writes into, and the salted hashing of the configuration password.
 * Each test builds its store in a fresh TempDir, so nothing carries from one test to the next. A
 * TRegWinTavorix5 reads its store when it is built and Save writes back what it holds, so a second
 * instance on the same file shows what reached disk. Error texts are caught through the static
 * SetAvisoError hook, which Avisos sets for its lifetime.
 */
#include <gtest/gtest.h>

#include <QString>
#include <atomic>
#include <functional>
#include <thread>

#include "common/PasswordHash.h"
#include "link/config/Class_Encrypt.h"
#include "link/config/Class_RegWinTavorix5.h"
#include "link/config/SettingValidation.h"
#include "tests/TestUtil.h"

using testutil::TempDir;

namespace {
// The same path below each test's TempDir, so every test has its own settings file and the helper
// can be called again to look at that file after a Save.
platform::SettingsStore StoreIn(const TempDir& dir) {
    return platform::SettingsStore(dir / "VXR/Tavorix5.ini");
}

// Collects what the settings object reports instead of a message box.
struct Avisos {
    // Texts in the order they were reported; tests check front() for the first failure and search
    // all of them for leaked secrets.
    std::vector<std::string> textos;
    Avisos() {
        // The handler captures `this`, so the hook must be cleared before this object dies, which
        // the destructor does.
        TRegWinTavorix5::SetAvisoError([this](const std::string& t) { textos.push_back(t); });
    }
    // Resetting to an empty function keeps a later report from writing into a vector that no
    // longer exists.
    ~Avisos() { TRegWinTavorix5::SetAvisoError({}); }
};
}  // namespace

// EncryptDouble gives two hex digits per character, so "1234" becomes eight digits, and a text of
// odd length cannot be split into pairs.
TEST(Encrypt, KnownVectors) {
    // Each character plus the key character, mod 255, as two hex digits.
    EXPECT_EQ(TEncrypt::EncryptDouble("1234", "VXRCLAVES"), "878A8577");
    // Two bytes in, one hex pair out: the input is taken as one character rather than byte by
    // byte, and decrypting "1F" gives the same two bytes back.
    EXPECT_EQ(TEncrypt::EncryptDouble("\xC3\x88", "VXRCLAVES"), "1F");  // 200 + 86 wraps to 31
    // Empty input gives an empty text, not an error.
    EXPECT_EQ(TEncrypt::EncryptDouble("", "VXRCLAVES"), "");
    // Decryption subtracts the same key characters, undoing the first vector exactly.
    EXPECT_EQ(TEncrypt::DecryptDouble("878A8577", "VXRCLAVES"), "1234");
    EXPECT_EQ(TEncrypt::DecryptDouble("1F", "VXRCLAVES"), "\xC3\x88");
    // Three digits cannot all form pairs, so the whole text is rejected with nullopt rather than
    // giving a partial result.
    EXPECT_EQ(TEncrypt::DecryptDouble("878", "VXRCLAVES"), std::nullopt);
    // Non-hex characters count as 0: "G0" is 0x00, minus 'V' (86) wraps to 169.
    EXPECT_EQ(TEncrypt::DecryptDouble("G0", "VXRCLAVES"), "\xC2\xA9");
    // Key digits 6 8 2 7 6 ...: letters shift back mod 26, digits mod 10, N-tilde stays.
    EXPECT_EQ(TEncrypt::DecryptSimple("HOLA1", "VXRCLAVES"), "BGJT5");
    // 'A' is 0, minus the second key digit 8 gives -8, plus 26 is 18, which is 'S': the N-tilde is
    // left unshifted but still uses up the first key digit.
    EXPECT_EQ(TEncrypt::DecryptSimple("\xC3\x91"
                                      "A",
                                      "VXRCLAVES"),
              "\xC3\x91S");
    // A text far longer than the nine-character key still round-trips, with a key other than the
    // default, so the key's length does not limit the text.
    const std::string largo = "a longer password than the key, 42!";
    EXPECT_EQ(TEncrypt::DecryptDouble(TEncrypt::EncryptDouble(largo, "QWERTYUIO"), "QWERTYUIO"),
              largo);
}

// A store file that does not exist gives every field its default: two flags on, the other flags
// off, and every text empty except the code page and the two keys.
TEST(RegWinTavorix5, AFreshStoreGivesTheDefaults) {
    TempDir dir;
    TRegWinTavorix5 reg(StoreIn(dir));
    auto d = reg.Datos();
    EXPECT_TRUE(d.ArrancarMinimizado);
    EXPECT_TRUE(d.EsImpresoraEscPos);
    for (bool b : {d.ValidarPoPantallaCambiosNoDisponibles, d.GenerarRespuestaVentaAlSuperarTotal,
                   d.ImportarOperacionesManuales, d.UsarEAN13, d.UsarQRPagos,
                   d.LogearUsuarioDesdeMenu, d.LanzarSplashAjuste, d.UsarRespuestasNativasWS})
        EXPECT_FALSE(b);
    for (const auto& s : {d.IP, d.Usuario, d.Password, d.DirPeticiones, d.DirRespuestas,
                          d.NombreImpresora, d.ConfigEAN13, d.PasswordConfig, d.NombreTerminal})
        EXPECT_EQ(s, "");
    EXPECT_EQ(d.CodePage, "CP1252");
    EXPECT_EQ(d.ClaveFirma, "VXRTavorixFirma5");
    // Checked by size as well, so a change to the default signing key must keep it at 16
    // characters.
    EXPECT_EQ(d.ClaveFirma.size(), 16u);
    EXPECT_EQ(d.ClaveCifrado, "VXRCLAVES");

    // Reading the language code from a fresh store gives an empty text and, as the next check
    // shows, leaves the key present in the file.
    EXPECT_EQ(TRegWinTavorix5::LeerCodIdioma(StoreIn(dir)), "");
    EXPECT_TRUE(StoreIn(dir).Exists("CODIDIOMA"));
    // These helpers are static and take the store themselves, so the language code is read and
    // written without building a settings object.
    TRegWinTavorix5::GuardarCodIdioma("EN", StoreIn(dir));
    EXPECT_EQ(TRegWinTavorix5::LeerCodIdioma(StoreIn(dir)), "EN");
}

// Stored texts are read by the file's own rules: folders lose a trailing separator, a flag is true
// only for "1", and a PASS of odd length is taken in the simple scrambled form.
TEST(RegWinTavorix5, ReadingRulesOfStoredTexts) {
    TempDir dir;
    auto store = StoreIn(dir);
    // Written straight into the file, so the values reach the settings object only through its
    // load.
    ASSERT_TRUE(store.WriteAll({{"DIRREQUESTS", "/srv/pos/in/"},
                                {"DIRRESPONSES", "C:\\pos\\out\\"},
                                {"ARRANCARMINIMIZADO", "0"},
                                {"PRINTERESCPOS", "TRUE"},
                                {"USEEAN13", "1"},
                                {"GENERARRESPVENTA", "true"},
                                {"PASS", "HOLA1"}}));
    TRegWinTavorix5 reg(StoreIn(dir));
    // The trailing separator is dropped on load, whether it is a slash or a backslash.
    EXPECT_EQ(reg.DirPeticiones(), "/srv/pos/in");
    EXPECT_EQ(reg.DirRespuestas(), "C:\\pos\\out");
    EXPECT_FALSE(reg.ArrancarMinimizado());
    EXPECT_FALSE(reg.EsImpresoraEscPos());  // only "1" is true
    EXPECT_TRUE(reg.UsarEAN13());
    // Lower-case "true" is also false, so no spelling of true other than "1" counts.
    EXPECT_FALSE(reg.GenerarRespuestaVentaAlSuperarTotal());
    // Five characters cannot be whole hex pairs, so the double form cannot apply; the value
    // matches the DecryptSimple vector in the Encrypt test.
    EXPECT_EQ(reg.Password(), "BGJT5");  // odd length: the simple form
    // Save writes the values as they were loaded, so the folder is stored without its separator
    // and a simple-form password is stored in the double form from its first save on.
    ASSERT_TRUE(reg.Save());
    EXPECT_EQ(StoreIn(dir).Read("DIRREQUESTS"), "/srv/pos/in");
    EXPECT_EQ(StoreIn(dir).Read("PASS"), TEncrypt::EncryptDouble("BGJT5", "VXRCLAVES"));
}

// Every field is set, saved, and read back by a second instance; PasswordConfig comes back as a
// hash, so it is compared through VerifyPassword.
TEST(RegWinTavorix5, SaveThenLoadKeepsEveryField) {
    TempDir dir;
    TRegWinTavorix5 reg(StoreIn(dir));
    TDatosConfig d;
    d.IP = "192.168.1.20:8443";
    d.Usuario = "cajero";
    d.Password = "p&ss#w\xC3\xB1rd";
    d.DirPeticiones = "/pos/in";
    d.DirRespuestas = "/pos/out";
    d.ArrancarMinimizado = false;
    d.ValidarPoPantallaCambiosNoDisponibles = d.GenerarRespuestaVentaAlSuperarTotal = true;
    d.ImportarOperacionesManuales = d.UsarEAN13 = d.UsarQRPagos = d.LogearUsuarioDesdeMenu = true;
    d.EsImpresoraEscPos = false;
    d.LanzarSplashAjuste = d.UsarRespuestasNativasWS = true;
    d.NombreImpresora = "Receipt Printer";
    d.ConfigEAN13 = "123IIIIIDDXX";
    d.PasswordConfig = "1234";
    d.CodePage = "CP850";
    d.NombreTerminal = "CAJA1";
    // A key other than the default, so the check on PASS shows that the configured key is the one
    // applied.
    d.ClaveCifrado = "ABCDEFGHI";
    reg.SetDatos(d);
    ASSERT_TRUE(reg.Save());
    TRegWinTavorix5 otra(StoreIn(dir));
    auto l = otra.Datos();
    EXPECT_EQ(l.IP, d.IP);
    EXPECT_EQ(l.Usuario, d.Usuario);
    EXPECT_EQ(l.Password, d.Password);
    EXPECT_EQ(l.DirPeticiones, d.DirPeticiones);
    EXPECT_EQ(l.DirRespuestas, d.DirRespuestas);
    EXPECT_EQ(l.ArrancarMinimizado, d.ArrancarMinimizado);
    EXPECT_EQ(l.ValidarPoPantallaCambiosNoDisponibles, true);
    EXPECT_EQ(l.GenerarRespuestaVentaAlSuperarTotal, true);
    EXPECT_EQ(l.ImportarOperacionesManuales, true);
    EXPECT_EQ(l.UsarEAN13, true);
    EXPECT_EQ(l.UsarQRPagos, true);
    EXPECT_EQ(l.LogearUsuarioDesdeMenu, true);
    EXPECT_EQ(l.EsImpresoraEscPos, false);
    EXPECT_EQ(l.LanzarSplashAjuste, true);
    EXPECT_EQ(l.UsarRespuestasNativasWS, true);
    EXPECT_EQ(l.NombreImpresora, d.NombreImpresora);
    EXPECT_EQ(l.ConfigEAN13, d.ConfigEAN13);
    // The clear text is not read back; only verifying it against the stored value shows the hash
    // matches.
    EXPECT_TRUE(VerifyPassword(d.PasswordConfig, l.PasswordConfig)) << l.PasswordConfig;
    EXPECT_EQ(l.CodePage, d.CodePage);
    EXPECT_EQ(l.NombreTerminal, d.NombreTerminal);
    EXPECT_EQ(l.ClaveCifrado, d.ClaveCifrado);
    // Stored as 2n upper-case hexadecimal digits with the configured key, never in clear.
    auto guardada = *StoreIn(dir).Read("PASS");
    EXPECT_EQ(guardada, TEncrypt::EncryptDouble(d.Password, "ABCDEFGHI"));
    // Counted in QString characters, not bytes: the password is 10 bytes but 9 characters, so PASS
    // holds 18 digits, and twice the byte count would be one pair too many.
    EXPECT_EQ(guardada.size(), 2 * QString::fromStdString(d.Password).size());
    // The clear start of the password must appear nowhere in the raw file.
    EXPECT_EQ(testutil::ReadFile(StoreIn(dir).File()).find("p&ss"), std::string::npos);
    // The signing key kept its default, so it was not written out.
    EXPECT_FALSE(StoreIn(dir).Exists("CLAVEFIRMA"));
}

// Two failures: a store path that is a folder, so nothing can be read, and a file that reads but
// cannot be written; in both the object reports the failure, and it shows a secret only as
// asterisks.
TEST(RegWinTavorix5, StoreFailuresAreReportedWithoutSecrets) {
    {
        TempDir dir;
        // A folder where the file should be makes the very first read fail.
        std::filesystem::create_directories(dir / "VXR/Tavorix5.ini");  // unusable store
        Avisos avisos;
        TRegWinTavorix5 reg(StoreIn(dir));
        ASSERT_FALSE(avisos.textos.empty());
        // IP is the first key read, and the report names the key that failed.
        EXPECT_EQ(avisos.textos.front(), "Error al leer el registro de windows:IP");
        EXPECT_TRUE(reg.ArrancarMinimizado());  // defaults kept
    }
    // A store that reads but cannot be written: the file name leaves no room for the name
    // of the temporary file a durable write goes through.
    TempDir dir;
    // 250 characters plus ".ini" make a 254-character name: the file itself can be created, but a
    // longer temporary name beside it cannot.
    platform::SettingsStore store(dir / (std::string(250, 'n') + ".ini"));
    testutil::WriteFile(store.File(), "[General]\nUSER=ana\n");
    Avisos avisos;
    TRegWinTavorix5 reg(store);
    // The file reads, so any failure after this comes from writing alone.
    ASSERT_TRUE(reg.StoreWasRead());
    reg.SetIP("10.1.1.1");
    reg.SetPassword("secreta");
    EXPECT_FALSE(reg.Save());
    ASSERT_FALSE(avisos.textos.empty());
    // A failed write is reported as key,value; IP comes first, with its value as given.
    EXPECT_EQ(avisos.textos.front(), "Error al escribir el registro de windows:IP,10.1.1.1");
    bool passAvisado = false;
    for (const auto& t : avisos.textos) {
        EXPECT_EQ(t.find("secreta"), std::string::npos);
        EXPECT_EQ(t.find(TEncrypt::EncryptDouble("secreta", "VXRCLAVES")), std::string::npos);
        // PASS is reported with asterisks in place of its value, neither the clear text nor its
        // scrambled form.
        passAvisado |= t == "Error al escribir el registro de windows:PASS,********";
    }
    EXPECT_TRUE(passAvisado);
    // The failed save left the file exactly as it was before the object was built.
    EXPECT_EQ(testutil::ReadFile(store.File()), "[General]\nUSER=ana\n");
}

// A store whose load failed is not written, even once the file reads again: the object holds
// defaults rather than the stored values, and saving them would overwrite the file.
TEST(RegWinTavorix5, AStoreThatCouldNotBeReadIsNotSaved) {
    // "broken line" is not in key=value form, and it sits between valid keys; with it,
    // StoreWasRead is false.
    const std::string contents =
        "[General]\nIP=10.0.0.5\nUSER=ana\nPASS=878A8577\nbroken line\nUSEEAN13=1\n";
    struct Caso {
        const char* nombre;
        // Runs between the load and the save, to change the file under the object that was loaded.
        std::function<void(const std::filesystem::path&)> despuesDeCargar;
    };
    for (const auto& c : std::vector<Caso>{
             {"still broken", [](const std::filesystem::path&) {}},
             // Mended after the load: the fields still hold defaults, not what is stored.
             {"mended after the load", [](const std::filesystem::path& f) {
                  // The file now reads, yet the save must still refuse, since this object never
                  // loaded these values.
                  testutil::WriteFile(f, "[General]\nIP=10.0.0.5\nUSEEAN13=1\n");
              }}}) {
        TempDir dir;
        testutil::WriteFile(StoreIn(dir).File(), contents);
        Avisos avisos;
        TRegWinTavorix5 reg(StoreIn(dir));
        EXPECT_FALSE(reg.StoreWasRead()) << c.nombre;
        c.despuesDeCargar(StoreIn(dir).File());
        // The file as it stands just before the save, to show afterwards that the save did not
        // touch it.
        const std::string antes = testutil::ReadFile(StoreIn(dir).File());
        // Reports from the load are dropped, so only the save's report is counted.
        avisos.textos.clear();
        reg.SetIP("10.1.1.1");
        EXPECT_FALSE(reg.Save()) << c.nombre;
        EXPECT_EQ(testutil::ReadFile(StoreIn(dir).File()), antes) << c.nombre;
        // Exactly one report, naming the file, rather than one report per key as a write failure
        // gives.
        ASSERT_EQ(avisos.textos.size(), 1u) << c.nombre;
        EXPECT_EQ(avisos.textos[0],
                  "Error al leer el registro de windows: no se guardan los "
                  "ajustes, " +
                      StoreIn(dir).File().string() + " no se puede leer");
    }
    // Once it reads, a new instance saves again.
    TempDir dir;
    // This store reads, so StoreWasRead is true, and the Save below keeps keys it did not change,
    // such as IP.
    testutil::WriteFile(StoreIn(dir).File(), "[General]\nIP=10.0.0.5\n");
    TRegWinTavorix5 reg(StoreIn(dir));
    EXPECT_TRUE(reg.StoreWasRead());
    reg.SetUsuario("ana");
    ASSERT_TRUE(reg.Save());
    EXPECT_EQ(StoreIn(dir).Read("USER"), "ana");
    EXPECT_EQ(StoreIn(dir).Read("IP"), "10.0.0.5");
}

// Each text goes through AsignarTexto: an accepted text reads back unchanged through ValorTexto,
// and a rejected one leaves the earlier value in place and gives an error containing the expected
// fragment.
TEST(RegWinTavorix5, TextsGivenToSettingsAreChecked) {
    // 44 base64 characters with one '=' pad give 32 bytes; the cases cut it to 43, add a
    // character, or end it at 40 characters plus "AA==", which gives 31 bytes.
    const std::string pin = "q5Xl5wB1Qm3Zr1mJ8w9xgYH3yWkdF+oN1aQ/8Tz2P0E=";  // 32 bytes
    struct Caso {
        std::string nombre, valor;
        std::string error;  // empty: accepted
    };
    // clang-format off
    const std::vector<Caso> casos{
        {"CODEPAGE", "CP850", ""},
        {"CODEPAGE", "ISO-8859-15", ""},
        {"CODEPAGE", "UTF-16", "CODEPAGE takes an 8-bit single-byte code page"},
        {"CODEPAGE", "UTF-8", "\"UTF-8\" is not one"},
        {"CODEPAGE", "CP932", "CODEPAGE takes an 8-bit single-byte code page"},
        {"CODEPAGE", "KLINGON", "unknown code page \"KLINGON\""},
        {"NOMBRETERMINAL", "", ""},
        {"NOMBRETERMINAL", "CAJA 1-NORTE.15", ""},
        {"NOMBRETERMINAL", "CAJA-1-NORTE-016", "NOMBRETERMINAL takes at most 15 printable"},
        {"NOMBRETERMINAL", "CAJA\r\n1", "NOMBRETERMINAL takes at most 15 printable"},
        {"NOMBRETERMINAL", "CAJA\xc3\x91", "NOMBRETERMINAL takes at most 15 printable"},
        {"HUELLADISPOSITIVO", "", ""},
        {"HUELLADISPOSITIVO", pin, ""},
        {"HUELLADISPOSITIVO", pin.substr(0, 43), "HUELLADISPOSITIVO takes a SHA-256 in base64"},
        {"HUELLADISPOSITIVO", pin + "A", "HUELLADISPOSITIVO takes a SHA-256 in base64"},
        {"HUELLADISPOSITIVO", "sha256//" + pin, "HUELLADISPOSITIVO takes a SHA-256"},
        {"HUELLADISPOSITIVO", pin.substr(0, 40) + "AA==", "HUELLADISPOSITIVO takes a SHA-256"},
        {"HUELLADISPOSITIVO", pin.substr(0, 10) + "-" + pin.substr(11), "takes a SHA-256"},
        {"IP", "", ""},
        {"IP", "192.168.1.50", ""},
        {"IP", "192.168.1.50:8443", ""},
        {"IP", "caja-07.tienda.local", ""},
        {"IP", "localhost:1", ""},
        {"IP", "[fd00::5]:65535", ""},
        {"IP", "[::1]", ""},
        {"IP", "https://192.168.1.50", "without a scheme"},
        {"IP", "192.168.1.50/Tavorix3WS", "without a path"},
        {"IP", "192.168.1.50 ", "without spaces"},
        {"IP", "caja 07", "without spaces"},
        {"IP", "192.168.1.50:0", "the port must be 1 to 65535"},
        {"IP", "192.168.1.50:65536", "the port must be 1 to 65535"},
        {"IP", "192.168.1.50:", "the port must be 1 to 65535"},
        {"IP", "192.168.1.50:+80", "the port must be 1 to 65535"},
        {"IP", "192.168.1.500", "\"192.168.1.500\" is not a host name or address"},
        {"IP", "-caja.local", "is not a host name or address"},
        {"IP", "caja..local", "is not a host name or address"},
        {"IP", "caja_07", "is not a host name or address"},
        {"IP", ":8443", "is not a host name or address"},
        {"IP", "fd00::5", "an IPv6 address goes in brackets"},
        {"IP", "[fd00::5", "an IPv6 address goes in brackets"},
        {"IP", "[caja]:80", "is not a host name or address"},
        {"USEEAN13", "TRUE", "USEEAN13 takes 1 or 0"},
        {"CLAVEFIRMA", "", "CLAVEFIRMA cannot be empty"},
        {"NOPE", "1", "unknown setting \"NOPE\"; the settings are: IP, USER, PASS, "},
    };
    // clang-format on
    TempDir dir;
    // One object serves all cases, so a rejected case must leave whatever value the accepted cases
    // before it set.
    TRegWinTavorix5 reg(StoreIn(dir));
    for (const auto& c : casos) {
        std::string error;
        // Taken before each attempt, to show that a rejected text changes nothing.
        const auto antes = reg.ValorTexto(c.nombre);
        bool aceptado = reg.AsignarTexto(c.nombre, c.valor, error);
        EXPECT_EQ(aceptado, c.error.empty()) << c.nombre << "=" << c.valor << ": " << error;
        if (aceptado) {
            EXPECT_EQ(reg.ValorTexto(c.nombre), c.valor) << c.nombre;
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.nombre << ": " << error;
            EXPECT_EQ(reg.ValorTexto(c.nombre), antes) << c.nombre;  // left as it was
        }
    }
    // The list from SettingNames also holds keys that no case above sets.
    EXPECT_NE(TRegWinTavorix5::SettingNames().find("PERMITIRTLSANTIGUO"), std::string::npos);
}

// A reader thread reads the pair while the main thread swaps it 20000 times; every pair read must
// be one that was written together.
TEST(RegWinTavorix5, CredentialsAreSwappedAsAPair) {
    TempDir dir;
    TRegWinTavorix5 reg(StoreIn(dir));
    reg.SetCredenciales("ana", "ana-pass");
    std::atomic<bool> fin{false};
    std::atomic<int> mezclas{0};
    std::thread lector([&] {
        while (!fin) {
            auto [u, p] = reg.Credenciales();
            // Each password is its user name plus "-pass", so any pair that fails this test mixes
            // two writes.
            if (p != u + "-pass") ++mezclas;
        }
    });
    // Odd i writes ana's pair and even i the supervisor's, so the pair changes on every call.
    for (int i = 0; i < 20000; ++i)
        reg.SetCredenciales(i % 2 ? "ana" : "supervisor", i % 2 ? "ana-pass" : "supervisor-pass");
    fin = true;
    lector.join();
    EXPECT_EQ(mezclas, 0);
}

// CheckWritableFolder sorts a path into no problem, missing, not a folder, or not writable, and it
// does so without leaving a file behind or creating the folder.
TEST(SettingValidation, AFolderTheLinkWritesIntoMustTakeANewFile) {
    testutil::TempDir dir;
    testutil::WriteFile(dir / "fichero", "x");
    std::filesystem::create_directories(dir / "peticiones");
    const std::vector<std::pair<std::filesystem::path, std::optional<FolderProblem>>> casos{
        {dir / "peticiones", std::nullopt},
        {dir / "no-existe", FolderProblem::Missing},
        {dir / "fichero", FolderProblem::NotAFolder},
        {"/sys/kernel", FolderProblem::NotWritable},  // a folder nobody may create files in
    };
    for (const auto& [carpeta, problema] : casos) {
        EXPECT_EQ(CheckWritableFolder(carpeta), problema) << carpeta;
    }
    // The probe leaves nothing behind, and creates nothing that is missing.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "peticiones"));
    EXPECT_FALSE(std::filesystem::exists(dir / "no-existe"));
}

// The configuration password is kept as a salted slow hash and only ever verified.
TEST(PasswordHash, StoredAsASaltedHashAndOnlyVerified) {
    // The hash text starts with "pbkdf2-sha256$", then the iteration count and a '$'; rfind at
    // position 0 tests for that prefix.
    const std::string h = HashPassword("clave 1");
    EXPECT_EQ(h.rfind("pbkdf2-sha256$" + std::to_string(kPasswordHashIterations) + "$", 0), 0u)
        << h;
    EXPECT_TRUE(IsPasswordHash(h));
    EXPECT_NE(HashPassword("clave 1"), h);  // a salt of its own each time
    // A count of 1000 still verifies, so the count is read from the stored text. The prefix
    // "pbkdf2-sha256$1000$" takes 19 characters, so find('$', 19) looks for the first '$' after
    // it.
    const std::string corto = HashPassword("x", 1000);
    struct Caso {
        std::string tecleada, guardada;
        bool vale;
    };
    // clang-format off
    const std::vector<Caso> casos{
        {"clave 1", h, true},
        {"Clave 1", h, false},
        {"", h, false},
        {"x", corto, true},
        {"y", corto, false},
        // Kept in the clear by an earlier version: compared as it is.
        {"1234", "1234", true},
        {"123", "1234", false},
        // Not a hash (a count out of bounds, a cut hash): only the text itself matches.
        {"x", "pbkdf2-sha256$999999999$" + corto.substr(corto.find('$', 19) + 1), false},
        {"x", corto.substr(0, corto.size() - 4), false},
        {corto.substr(0, corto.size() - 4), corto.substr(0, corto.size() - 4), true},
    };
    // clang-format on
    for (const auto& c : casos)
        EXPECT_EQ(VerifyPassword(c.tecleada, c.guardada), c.vale)
            << c.tecleada << " / " << c.guardada;
    // Clear text and a cut hash are not hashes, which is why VerifyPassword compares them as plain
    // text in the cases above.
    EXPECT_FALSE(IsPasswordHash("1234"));
    EXPECT_FALSE(IsPasswordHash(corto.substr(0, corto.size() - 4)));
}

// SetPasswordConfig takes clear text and Save stores its hash; a second object saving the loaded
// hash keeps it as it is, and an empty password is stored empty, not as a hash of nothing.
TEST(RegWinTavorix5, TheConfigurationPasswordIsSavedAsItsHashOnce) {
    TempDir dir;
    TRegWinTavorix5 reg(StoreIn(dir));
    reg.SetPasswordConfig("clave 1");
    ASSERT_TRUE(reg.Save());
    const std::string guardada = *StoreIn(dir).Read("PASSCONFIG");
    EXPECT_TRUE(IsPasswordHash(guardada)) << guardada;
    EXPECT_TRUE(VerifyPassword("clave 1", guardada));
    EXPECT_EQ(testutil::ReadFile(StoreIn(dir).File()).find("clave 1"), std::string::npos);
    // A hash is kept as it is, not hashed again.
    TRegWinTavorix5 otra(StoreIn(dir));
    // A new object holds the stored hash, and its Save must write the same text, with no new salt.
    ASSERT_TRUE(otra.Save());
    EXPECT_EQ(*StoreIn(dir).Read("PASSCONFIG"), guardada);
    // No password stays no password.
    otra.SetPasswordConfig("");
    ASSERT_TRUE(otra.Save());
    EXPECT_EQ(*StoreIn(dir).Read("PASSCONFIG"), "");
}
