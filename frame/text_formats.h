// Texts the operations build for the printer and the caller: the tax-rate table, tax
// indexes, the state-programme message lines, and the break of a long line after a number.
#pragma once

#include <cstddef>

namespace norvane {

// One tax-rate row of the printer's tax-rate table reply, slots as the reply record holds
// them; the rows end at the first empty code.
struct stTaxRateRow {
  char szCode[32];
  char szRate[32];   // hundredths of a percent
  char szTotal[38];  // cents
};

inline constexpr size_t kVatRowLength = 23;  // code 2, rate 4, total 17

// Layout 0: for each row up to the first empty code, "%2.2s" of the code, the rate as "%04d"
// and the total left-padded with "0" to 17 characters. A rate or total too wide for its field
// keeps its low-order digits and a negative rate is written as zeros, each logged. Writes
// whole rows only; returns 0, or 1 when a row did not fit szOut or the layout is not 0.
int iFormatVatTable(const stTaxRateRow* pRows, int iRowCount, char* szOut, size_t nOutSize,
                    int iLayout, int iUnused);

// F, I and N (either case) give the code and "1" ("F1", "FS1"); any other code of two or
// more characters gives its first letter in upper case and the alphabet position of its
// second ("TB" gives "T2"); a second character that is not a letter leaves szOut as it was.
void vFormatTaxIndex(const char* szCode, char* szOut, size_t nOutSize);

// "ENVIE SMS P/ 6789: " followed by 8 characters of szUserData from its 26th on, the YYYYMMDD
// date as DDMMYY, 6 characters of szCoo and 3 of szEcfNumber.
void vFormatSmsLine(char* szOut, size_t nOutSize, const char* szUserData, const char* szDate,
                    const char* szCoo, const char* szEcfNumber);

// "MINAS LEGAL: " followed by the 14 digits of a CNPJ given as XX.XXX.XXX/XXXX-XX, the
// YYYYMMDD date as DDMMYYYY and the value, separated by blanks. The CNPJ text is not changed.
void vFormatMinasLegalLine(char* szOut, size_t nOutSize, const char* szValue,
                           const char* szDate, const char* szCnpj);

// Breaks a long line after a number for printers that do not wrap it. Looking at the first
// 60 characters of a text of 32 or more: the last number directly followed by a non-blank and
// then by more than 30 characters without a digit (trailing blanks not counted) gets a blank
// after it, provided a character other than a digit or blank stands before that number.
// Returns 1 when the blank was inserted (the rest of the text moves right, none of it is
// lost), else 0 with the text unchanged, also when the buffer of nSize bytes has no room.
int iSplitLongText(char* szText, size_t nSize);

}  // namespace norvane
