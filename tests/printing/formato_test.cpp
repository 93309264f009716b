// Report text formatting: the bytes a receipt printer receives, and the picture path's marks.
#include <gtest/gtest.h>

#include "link/printing/Class_UtilsImpresion.h"
#include "link/printing/TThreadImpresion.h"
#include "link/printing/VXRImpresora.h"

namespace {

std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s += static_cast<char>(c);
    return s;
}

}  // namespace

TEST(Formato, RawBytesOfAReportLine) {
    struct Caso {
        std::string idioma, inicio, texto, bytes;
    };
    const std::string euro = Bytes({0x1B, 0x74, 0x13, 0xD5});
    const std::vector<Caso> casos{
        {"", "", "##" + Bytes({0x1B, 0x21, 0x08}) + "##", Bytes({0x1B, 0x21, 0x08})},
        {"", "", "Precio 3\x80", "Precio 3" + euro},
        {"", "", "\xC1NGEL", "ANGEL"},
        {"RU", "", "\xC1NGEL", "\xC1NGEL"},
        {"", "##27#116#19###", "\xC1NGEL", "\xB5NGEL"},  // the OEM code of the capital A acute
        {"", "", "a\xF1o", "a\xA4o"},                    // n tilde: 164 in code page 850
        {"JA", "", "a\xF1o", "a\xF1o"},
        {"", "", "#1 & #2", "#1 & #2"},
        {"", "", "##NUM_PAG5D##", "    0"},
        {"", "", "##NUM_PAG3C##|", " 0 |"},
        {"", "", "##NUM_PAG2I##", "0 "},
        {"", "", "[##NUM_PAG0C##]", "[]"},
        {"", "", "##NUM_PAG3X##", "NUM_PAG3X"},
        {"", "", "##NUM_PAG5", "NUM_PAG5"},
        {"", "",
         "a\x81"
         "b",
         "a\x81"
         "b"},  // undefined in code page 1252: passes as it is
        {"", "", "", ""},
    };
    for (const auto& c : casos) {
        TImpresora impresora(c.idioma, "CP1252");
        TSecsFormato formato;
        formato.sSecEuro = "##27#116#19#213###";
        formato.sInicio = c.inicio;
        impresora.ActualizarFormatosImpresora(formato);
        auto [bytes, n] = impresora.PrepararLinea(c.texto);
        EXPECT_EQ(bytes, c.bytes) << c.texto << " [" << c.idioma << "]";
        EXPECT_EQ(n, bytes.size()) << c.texto;
    }
    TImpresora sinEuro("", "CP1252");
    EXPECT_EQ(sinEuro.PrepararLinea("3\x80").first,
              "3?");  // no euro sequence: code page 850 has no euro
}

TEST(Formato, SequenceNotation) {
    EXPECT_EQ(SecuenciaABytes("##27#116#19#213###", "CP1252"), Bytes({0x1B, 0x74, 0x13, 0xD5}));
    EXPECT_EQ(SecuenciaABytes("x65#x#66", "CP1252"), Bytes({65, 0, 66}));
    EXPECT_EQ(SecuenciaABytes("", "CP1252"), "");
    EXPECT_EQ(SecuenciaABytes("#", "CP1252"), "");
}

TEST(Formato, ColumnCompensation) {
    TUtilsImpresion utils;
    struct Caso {
        std::string entrada, salida;
    };
    for (const auto& c : std::vector<Caso>{
             {"Total:  12,00", "Total:  12,00"},
             {"\xE6\xBC\xA2 a  b", "\xE6\xBC\xA2 a b"},  // a wide character eats a space
             {"\xE6\xBC\xA2\xE6\xBC\xA2 ab", "\xE6\xBC\xA2\xE6\xBC\xA2 ab"},
             {"\xE6\xBC\xA2x  y  ", "\xE6\xBC\xA2x y  "},
             {"\xE2\x82\xAC  1", "\xE2\x82\xAC  1"}}) {  // the euro sign is narrow
        EXPECT_EQ(utils.TratarLinea(c.entrada), c.salida) << c.entrada;
    }
    TUtilsImpresion thai("TH");
    EXPECT_EQ(thai.TratarLinea("\xE0\xB8\x81\xE0\xB8\xB1 x"),
              "\xE0\xB8\x81\xE0\xB8\xB1  x");  // a zero-width mark adds a space
    // Wide characters with no run of spaces after them are balanced from the end.
    EXPECT_EQ(utils.TratarLinea("\xE6\xBC\xA2 a b  "), "\xE6\xBC\xA2 a b ");
}

TEST(Formato, PicturePathMarks) {
    TUtilsImpresion utils;
    std::vector<std::string> lineas{"uno##" + Bytes({0x1B, 0x21}) + "##dos", "tres\r\n", "##solo",
                                    "a##b##c##d"};
    utils.QuitarFormato(lineas);
    EXPECT_EQ(lineas, (std::vector<std::string>{"unodos", "tres", "##solo", "ac##d"}));

    struct Caso {
        std::vector<std::string> lineas;
        TTipoCodigoBarras tipo;
        std::string datos;
        size_t quedan;
    };
    for (const auto& c : std::vector<Caso>{
             {{"a", "#INIBC#590123412345#FINBC#", "#INIBC39#X#FINBC39#"},
              TTipoCodigoBarras::EAN13,
              "590123412345",
              2},
             {{"x #INIBC39#ABC-1#FINBC39# y"}, TTipoCodigoBarras::Code39, "ABC-1", 0},
             {{"#INIBC128#Tavorix 42#FINBC128#", "b"}, TTipoCodigoBarras::Code128, "Tavorix 42", 1},
             {{"#INIBC#123"}, TTipoCodigoBarras::EAN13, "", 0},
             {{"nada"}, TTipoCodigoBarras::Ninguno, "", 1}}) {
        auto lineas2 = c.lineas;
        std::string datos;
        EXPECT_EQ(TImpresora::ExtraerCodigoBarras(lineas2, datos), c.tipo) << c.lineas[0];
        EXPECT_EQ(datos, c.datos);
        EXPECT_EQ(lineas2.size(), c.quedan);
    }
}

TEST(Formato, PrinterNameResolution) {
    struct Caso {
        std::vector<std::string> nombres;
        std::string buscado;
        int indice;
    };
    for (const auto& c :
         std::vector<Caso>{{{"Receipt Printer", "Recibo"}, "Receipt", 0},
                           {{"Recibo", "Receipt Printer"}, "Receipt", 1},
                           {{"Office", "Laser"}, "Zebra", -1},
                           {{}, "Receipt", -1},
                           {{"Epson TM-T20 long name", "Epson TM-T20"}, "Epson TM-T20", 1},
                           {{"AB", "AC"}, "AX", 0},
                           {{"Receipt", "Receipt"}, "Receipt", 0}}) {
        EXPECT_EQ(BuscarImpresora(c.nombres, c.buscado), c.indice) << c.buscado;
    }
}

TEST(Formato, QrBlockLengthBytes) {
    auto cabecera = Bytes({0x0A, 0x0A, 0x1B, 0x61, 0x31, 0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x43,
                           0x05, 0x1D, 0x28, 0x6B});
    auto cola = Bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x51, 0x30, 0x0A, 0x0A});
    for (auto [k, pL, pH] :
         std::vector<std::tuple<size_t, int, int>>{{97, 100, 0}, {300, 47, 1}, {253, 0, 1}}) {
        std::string json(k, 'x');
        EXPECT_EQ(TThreadImpresion::BloqueQR(json),
                  cabecera + Bytes({pL, pH, 0x31, 0x50, 0x30}) + json + cola)
            << k;
    }
    EXPECT_EQ(TThreadImpresion::BloqueQR(""), "");
}
