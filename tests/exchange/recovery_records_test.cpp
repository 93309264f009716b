// Reading the in-progress record and the unfinished-operation files: the lines as written by
// this program or by others, and everything that makes them unusable.
#include <gtest/gtest.h>

#include "link/exchange/RecoveryRecords.h"

using T = TTipoOperacionTavorix;

// Read from the rows: the record needs at least three lines — a first line, the name and the
// extension — or it is unusable. The extension may be empty. A missing, non-numeric or
// out-of-range fourth line gives OperationId 0. Lines after the fourth are ignored, and the name
// is converted from the given code page to UTF-8.
TEST(RecoveryRecords, InProgressRecord) {
    struct Caso {
        std::string texto;
        bool usable;
        std::string nombre, extension;
        int32_t id;
    };
    const std::vector<Caso> casos{
        {"1\r\nV2\r\ntxt\r\n7\r\n20260101\r\n", true, "V2", "txt", 7},
        {"1\nV2\ntxt\n7\n", true, "V2", "txt", 7},
        {"1\r\nV2\r\ntxt\r\n", true, "V2", "txt", 0},   // not yet sent to the device
        {"1\r\nV2\r\n\r\n-1\r\n", true, "V2", "", -1},  // a request without extension
        {"1\r\nV2\r\ntxt\r\nsiete\r\n", true, "V2", "txt", 0},
        {"1\r\nV2\r\ntxt\r\n99999999999\r\n", true, "V2", "txt", 0},
        {"1\r\nCaf\xE9\r\ntxt\r\n3\r\n", true, "Caf\xC3\xA9", "txt", 3},  // in the code page
        {"1\r\nV2\r\n", false, "", "", 0},
        {"", false, "", "", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // The code page is passed by name and is applied to the name line.
        auto r = TRegistroEnCurso::Leer(c.texto, "CP1252");
        ASSERT_EQ(r.has_value(), c.usable);
        if (!r) continue;
        EXPECT_EQ(r->Nombre, c.nombre);
        EXPECT_EQ(r->Extension, c.extension);
        EXPECT_EQ(r->OperationId, c.id);
    }
}

// The file needs five lines: name, type ordinal, amount, amount in and amount out. Ordinal 1 gives
// toVenta and 2 gives toPago. An unknown ordinal or a word makes it unusable, as do a missing
// line, an empty amount, an amount over int32 range, or trailing space. A leading plus sign or
// leading space is accepted.
TEST(RecoveryRecords, UnfinishedOperation) {
    struct Caso {
        std::string texto;
        bool usable;
        T tipo;
        int32_t importe, in, out;
    };
    const std::vector<Caso> casos{
        {"V55\r\n1\r\n1000\r\n500\r\n0\r\n", true, T::toVenta, 1000, 500, 0},
        {"P9\n2\n-500\n0\n-500\n", true, T::toPago, -500, 0, -500},
        {"V55\r\n1\r\n+1000\r\n 500\r\n0\r\n", true, T::toVenta, 1000, 500, 0},
        {"V55\r\n1\r\n1000\r\n500\r\n", false, T::toNoDefinida, 0, 0, 0},
        {"V55\r\n999\r\n1000\r\n500\r\n0\r\n", false, T::toNoDefinida, 0, 0, 0},
        {"V55\r\nuno\r\n1000\r\n500\r\n0\r\n", false, T::toNoDefinida, 0, 0, 0},
        {"V55\r\n1\r\n2147483648\r\n500\r\n0\r\n", false, T::toNoDefinida, 0, 0, 0},
        {"V55\r\n1\r\n1000 \r\n500\r\n0\r\n", false, T::toNoDefinida, 0, 0, 0},
        {"V55\r\n1\r\n\r\n500\r\n0\r\n", false, T::toNoDefinida, 0, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // Any unusable file gives an empty optional, never a partial operation.
        auto r = LeerOperacionNoFinalizada(c.texto, "CP1252");
        ASSERT_EQ(r.has_value(), c.usable);
        if (!r) continue;
        EXPECT_EQ(r->Tipo, c.tipo);
        EXPECT_EQ(r->Importe, c.importe);
        EXPECT_EQ(r->ImporteIn, c.in);
        EXPECT_EQ(r->ImporteOut, c.out);
    }
}
