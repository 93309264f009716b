#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "link/exchange/DiagnosticLog.h"
#include "platform/Diagnostics.h"
#include "tests/TestUtil.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

mode_t Mode(const std::filesystem::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// The file the program writes, through the sink it installs.
class LogDiagnostico : public ::testing::Test {
  protected:
    ~LogDiagnostico() override { platform::SetDiagnosticSink({}); }
    std::filesystem::path Carpeta() const { return dir / "Documents/TavorixLink/Diagnostico"; }
    std::string Texto() const { return testutil::ReadFile(Carpeta() / "tavorix.log"); }
    testutil::TempDir dir;
};

}  // namespace

// Whatever a device or a folder sends, each diagnostic is one bounded line with no secret,
// and the file stays within its bound.
TEST_F(LogDiagnostico, EachMessageIsOneShortLineWithoutSecrets) {
    InstalarLogDiagnostico(Carpeta(), false);
    const std::string enorme = "Respuesta: " + std::string(20 << 20, 'x');
    const std::string falsa = "V1\n[2026-01-01 00:00:00.000] [tavorix] [warning] forged\r\nend";
    const std::string secreto =
        "Sin respuesta de https://admin:hunter2@10.0.0.9/api?user=a&password=hunter2 "
        "{\"password\":\"hunter2\"}";
    for (const auto& m : {enorme, falsa, secreto}) platform::Diagnostic(m);
    platform::SetDiagnosticSink({});

    const std::string texto = Texto();
    EXPECT_LT(texto.size(), kBytesPorFichero);
    EXPECT_EQ(texto.find("hunter2"), std::string::npos);
    auto lineas = Lines(texto);
    ASSERT_EQ(lineas.size(), 3u) << texto.substr(0, 2000);
    for (const auto& l : lineas) {
        EXPECT_LE(l.size(), platform::kDiagnosticLineBytes + 64);
        EXPECT_EQ(l.rfind("[", 0), 0u) << l.substr(0, 80);
    }
    EXPECT_NE(lineas[0].find("Respuesta: xxx"), std::string::npos);
    EXPECT_NE(lineas[1].find("V1?[2026-01-01"), std::string::npos);
    EXPECT_NE(lineas[2].find("https://10.0.0.9/api {\"password\":\"***\"}"), std::string::npos);
}

TEST_F(LogDiagnostico, TheFolderAndTheFilesAreTheUsersAlone) {
    std::filesystem::create_directories(Carpeta());
    std::filesystem::permissions(Carpeta(), std::filesystem::perms(0755));
    testutil::WriteFile(Carpeta() / "tavorix.log", "earlier\n");
    std::filesystem::permissions(Carpeta() / "tavorix.log", std::filesystem::perms(0644));

    InstalarLogDiagnostico(Carpeta(), false);
    platform::Diagnostic("a line");
    EXPECT_EQ(Mode(Carpeta()), 0700u);
    EXPECT_EQ(Mode(Carpeta() / "tavorix.log"), 0600u);
    EXPECT_EQ(Lines(Texto()).size(), 2u);

    // A new installation creates them so.
    platform::SetDiagnosticSink({});
    std::filesystem::remove_all(Carpeta());
    InstalarLogDiagnostico(Carpeta(), false);
    platform::Diagnostic("a line");
    EXPECT_EQ(Mode(Carpeta()), 0700u);
    EXPECT_EQ(Mode(Carpeta() / "tavorix.log"), 0600u);
}
