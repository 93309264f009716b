#pragma once
// The agent's identifier: part of every request's file name and the third line of a sale.
#include <QString>
#include <string>

// The till's 8-bit code page, in which requests are written: the link program's CODEPAGE
// (read from its settings, beside the agent's), or the link's default when it names none it
// could use.
std::string PaginaCodigosTill();

// Why `identificador` cannot name this till's requests, for the operator; empty when it can.
// Taken: every character of `paginaCodigos` that may be part of a file name on the till's
// folders and shares. Refused: path separators, control characters, a dot (the link reads a
// name only up to its first dot), the characters a Windows share refuses (< > : " | ? *) and
// characters the code page cannot hold.
QString ProblemaIdentificador(const QString& identificador, const std::string& paginaCodigos);
