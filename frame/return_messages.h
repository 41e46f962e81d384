// The Portuguese message of each printer return code (four hexadecimal digits).
#pragma once

#include <cstddef>

namespace norvane {

struct stErrorMessage {
  const char* szCode;     // four characters, digits and A to F; "" ends the table
  const char* szMessage;  // single-byte, no accents
};

// Room a message needs: the longest has 60 characters.
inline constexpr size_t kErrorMessageSize = 61;

// The whole table in the printer's order, ended by the entry whose code is "".
const stErrorMessage* ErrorMessageTable();

// The message of a code (its first four characters, either case), or null when unknown.
const char* pszFindErrorMessage(const char* szCode);

// Writes the code's message into szOut (cut to nOutSize) and returns 0; for a code not in the
// table writes "Erro nao existente na tabela." and returns 1; with no output, 1.
int iGetErrorMessage(const char* szCode, char* szOut, size_t nOutSize);

}  // namespace norvane
