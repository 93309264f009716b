/*
 * Parses an unfinished-operation record: a name in the given code page, then four whole numbers,
 * which are the kind's ordinal and three amounts.
 */
#include "link/exchange/RecoveryRecords.h"

#include "common/RecordText.h"
#include "platform/CodePage.h"

std::optional<TOperacionNoFinalizada> LeerOperacionNoFinalizada(std::string_view texto,
                                                                const std::string& codePage) {
    auto lineas = RecordLines(texto);
    // Fewer than five lines, a value that is not a number or an unknown ordinal gives nullopt;
    // lines past the fifth are not read.
    if (lineas.size() < 5) return std::nullopt;
    auto ordinal = WholeInt32(lineas[1]), importe = WholeInt32(lineas[2]),
         in = WholeInt32(lineas[3]), out = WholeInt32(lineas[4]);
    if (!ordinal || !importe || !in || !out) return std::nullopt;
    auto tipo = TipoPorOrdinal(*ordinal);
    if (!tipo) return std::nullopt;
    return TOperacionNoFinalizada{platform::FromCodePage(lineas[0], codePage), *tipo, *importe, *in,
                                  *out};
}
