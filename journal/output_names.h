// The regulatory names of a journal day's files in the output folder. Every part of a name comes
// from the journal header, which a caller's saved journal supplies, so a name is made of letters
// and digits only: a part holding anything else (a path separator, "..", a byte outside ASCII)
// is refused with the reason, and nothing is named.
#pragma once

#include <string>

namespace norvane {

// The character of a two-digit value of the day's date: the digit up to 9, then "A" for 10 up
// to "Z" for 35; a value outside 0 to 35 has none (0).
char cDayCodeChar(int iValue);

// "KO0" + serial characters 16 to 20 + "." + the day's, month's and year's code characters,
// + ".TXT" when bDetailTape. szSerial must hold 20 letters and digits, szYYYYMMDD a day.
bool bCotepeOutputName(const char* szSerial, const char* szYYYYMMDD, bool bDetailTape,
                       std::string& sName, std::string& sWhy);
// PAF code (6) + serial characters 7 to 20, or the 20-character serial without a PAF code,
// then DDMMYYYY and ".txt".
bool bPafOutputName(const char* szSerial, const char* szPafCode, const char* szYYYYMMDD,
                    std::string& sName, std::string& sWhy);
// "Sintegra_" + DDMMYYYY + ".txt".
bool bSintegraOutputName(const char* szYYYYMMDD, std::string& sName, std::string& sWhy);

}  // namespace norvane
