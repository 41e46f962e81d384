// The document codes of the footers. The alphabet, the position offsets and the key table are
// this library's own constants: the codes are stable from run to run but are not the ones a
// printer prints.
#pragma once

#include <cstddef>
#include <cstdint>

namespace norvane {

// The 20-character alphabet of the default generation's code.
extern const char kMfdCodeAlphabet[21];

constexpr int kMfdDefaultCodeLength = 36;
constexpr int kMfdGen3CodeMax = 68;

// Default generation: szText holds the base text (CNPJ, "%06d" COO, date, time and "V" in
// summer time); of its first 48 characters the digits and the letters v/V are kept, each
// substituted by its position's offset, position 34 marks summer time ("6") or not ("2") and
// position 35 is the check character. The code replaces the text, cut to nTextSize.
void BuildDocumentCode(char* szText, size_t nTextSize, const char* szAlphabet);

// Generation 3: szText holds "%20.20s%06d%s" of the CNPJ, the COO and the date "dd/mm/yyyy";
// the code (at most kMfdGen3CodeMax characters) replaces it, cut to nTextSize. bNoAmount 1
// leaves the amount out (Redução Z). Every value is taken modulo 36 into the base-36 alphabet,
// so a minus sign, a lower-case letter or a year from 2036 on still gives a code character.
void BuildDocumentCode3(char* szText, size_t nTextSize, int64_t llAmount, const char* szSerial, int bNoAmount);

}  // namespace norvane
