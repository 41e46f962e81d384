// A cheque printed with the layout of its bank: the layout file "poscheque.dat" is read into
// the layout table, adjusted to the length of the city, loaded into the printer's bank slot
// "01" and the cheque printed from it.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "frame/library_log.h"
#include "operations/slip_support.h"
#include "operations/ticket_support.h"
#include "platform/file_stream.h"

namespace norvane {

namespace {

constexpr char kLayoutFileName[] = "poscheque.dat";
constexpr char kLayoutMissing[] = "ERRO: O arquivo poscheque.dat n\xE3o foi encontrado.";
constexpr int32_t kNoLayout = 0x3002;
constexpr int kLayoutFields = 15;
constexpr int kLineChars = 999;
constexpr int kCityColumns = 30;
constexpr int kDefaultBank = 1;
constexpr char kLayoutSlot[] = "01";

// One bank's layout: fifteen fields of at most three characters.
struct stChequeLayout {
  char aszField[kLayoutFields][4] = {};
};

// f4, f5 and f6 take two characters, the others three.
int iFieldWidth(int iField) { return iField >= 4 && iField <= 6 ? 2 : 3; }

int32_t iFieldValue(const stChequeLayout& layout, int iField) {
  return iSlotNumber(layout.aszField[iField]);
}

std::string WithoutBlanks(std::string_view item) {
  std::string sOut;
  for (char c : item) {
    if (c != ' ' && c != '\t') sOut.push_back(c);
  }
  return sOut;
}

// Splits a line at its commas (an empty item between two commas stays an item).
std::vector<std::string> Items(std::string_view line) {
  std::vector<std::string> items;
  size_t nFrom = 0;
  while (true) {
    size_t nComma = line.find(',', nFrom);
    items.push_back(WithoutBlanks(line.substr(nFrom, nComma - nFrom)));
    if (nComma == std::string_view::npos) break;
    nFrom = nComma + 1;
  }
  return items;
}

// The fifteen fields of a line after its bank, each cut to its width or zero-filled in front;
// false when one is missing or below 1.
bool bReadLayout(const std::vector<std::string>& items, stChequeLayout& layout) {
  for (int i = 0; i < kLayoutFields; ++i) {
    const size_t nItem = static_cast<size_t>(i) + 1;
    if (nItem >= items.size() || iNumberOf(items[nItem]) < 1) return false;
    const std::string& sItem = items[nItem];
    const size_t nWidth = static_cast<size_t>(iFieldWidth(i));
    std::string sSlot = sItem.substr(0, nWidth);
    sSlot.insert(0, nWidth - sSlot.size(), '0');
    std::memcpy(layout.aszField[i], sSlot.c_str(), sSlot.size() + 1);
  }
  return true;
}

// Reads one line of at most kLineChars characters into sLine; a longer line is skipped whole.
// False at the end of the file.
bool bNextLine(CFileStream& file, std::string& sLine) {
  char szBuffer[kLineChars + 2];
  while (file.Gets(szBuffer, sizeof szBuffer) != nullptr) {
    size_t n = std::strlen(szBuffer);
    bool bWhole = n > 0 && szBuffer[n - 1] == '\n';
    if (!bWhole && n == sizeof szBuffer - 1) {
      // Too long: its remainder is not a line of its own.
      while (file.Gets(szBuffer, sizeof szBuffer) != nullptr) {
        n = std::strlen(szBuffer);
        if (n > 0 && szBuffer[n - 1] == '\n') break;
      }
      continue;
    }
    while (n > 0 && (szBuffer[n - 1] == '\n' || szBuffer[n - 1] == '\r')) --n;
    sLine.assign(szBuffer, n);
    return true;
  }
  return false;
}

// Opens the layout file: in the cheque folder when one is set, else in the root folder and
// then in the data folder.
bool bOpenLayoutFile(CNorvaneApp& app, CFileStream& file) {
  if (app.szChequeFolder[0] != '\0') {
    return file.Open(std::string(app.szChequeFolder) + kLayoutFileName, "rt");
  }
  if (file.Open(kLayoutFileName, "rt")) return true;
  char szDataFolder[1025] = "";
  app.iGetDataPath(szDataFolder, sizeof szDataFolder);
  return file.Open(std::string(szDataFolder) + kLayoutFileName, "rt");
}

// The layout of the bank, or of bank 1 when the bank has no valid line; false when neither.
bool bFindLayout(CFileStream& file, int32_t iBank, stChequeLayout& layout) {
  stChequeLayout defaultLayout;
  bool bDefaultFound = false;
  std::string sLine;
  while (bNextLine(file, sLine)) {
    std::vector<std::string> items = Items(sLine);
    const int32_t iLineBank = iNumberOf(items[0]);
    if (iLineBank < 1) continue;
    const bool bDefault = iLineBank == kDefaultBank && iBank != kDefaultBank;
    if (!bDefault && iLineBank != iBank) continue;
    // Read into a row of its own: a void line leaves no fields behind in a row found before.
    stChequeLayout row;
    if (!bReadLayout(items, row)) continue;
    if (!bDefault) {
      layout = row;
      return true;
    }
    defaultLayout = row;
    bDefaultFound = true;
  }
  if (bDefaultFound) layout = defaultLayout;
  return bDefaultFound;
}

// Narrows the layout to a city shorter than its 30 columns. A value may fall below 0 and is
// then sent with its sign, as the printer takes it; false when one needs more than the three
// characters of its slot (below -99), which is logged.
bool bAdjustToCity(stChequeLayout& layout, size_t nCityLength) {
  if (nCityLength >= static_cast<size_t>(kCityColumns)) return true;
  const int32_t iShort = kCityColumns - static_cast<int32_t>(nCityLength);
  struct stAdjustment {
    int iField;
    int32_t iLess;
  };
  const stAdjustment adjustments[] = {{2, 12 * iShort}, {4, iShort}, {5, iShort}, {6, iShort}};
  int32_t aiValue[4];
  for (int i = 0; i < 4; ++i) {
    aiValue[i] = iFieldValue(layout, adjustments[i].iField) - adjustments[i].iLess;
    if (aiValue[i] < -99 || aiValue[i] > 999) {
      LibraryLogf("Campo f%d do leiaute do cheque fica %d para uma cidade de %zu caracteres: mais "
                  "de tr\xEAs caracteres, cheque n\xE3o impresso",
                  adjustments[i].iField, aiValue[i], nCityLength);
      return false;
    }
  }
  for (int i = 0; i < 4; ++i) {
    std::snprintf(layout.aszField[adjustments[i].iField], sizeof layout.aszField[0], "%d",
                  aiValue[i]);
  }
  return true;
}

int iNoLayout(CNorvaneApp& app) {
  app.SetStatusAll({.iReturnCode = kNoLayout});
  return 1;
}

}  // namespace

int CNorvaneApp::iChequeImprimirEX(const char* szBank, const char* szValue, int iDecimals,
                                   const char* szPayee, const char* szCity, const char* szDate,
                                   const char* szMessage) {
  // The value is refused before the layout is loaded, as the print itself would refuse it.
  if (iCheckChequeArguments(*this, szBank, szValue, szPayee, szCity, szDate, szMessage) != 0) return 1;
  int32_t iPrinterStatus = 0;
  int32_t iFiscalStatus = 0;
  if (int iResult = iClearPendingSlip(*this, iPrinterStatus, iFiscalStatus)) return iResult;

  stChequeLayout layout;
  {
    CFileStream file;
    if (!bOpenLayoutFile(*this, file)) {
      LogText(kLayoutMissing);
      SetCommandStatus(0, stReply{.wReturnCode = static_cast<uint16_t>(kNoLayout)});
      return 1;
    }
    if (!bFindLayout(file, iNumberOf(szBank), layout)) return iNoLayout(*this);
  }
  if (!bAdjustToCity(layout, std::strlen(szCity))) return iNoLayout(*this);

  const auto& f = layout.aszField;
  const char* const aszFirstTable[6] = {f[9], f[10], f[11], f[12], f[13], f[14]};
  const char* const aszSecondTable[9] = {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]};
  if (iChequeConfigurarParametros1(kLayoutSlot, aszFirstTable) != 0 ||
      iChequeConfigurarParametros2(kLayoutSlot, aszSecondTable) != 0) {
    return iNoLayout(*this);
  }
  return iChequeImprimir(kLayoutSlot, szValue, iDecimals, szPayee, szCity, szDate, szMessage) == 0
             ? 0
             : 1;
}

}  // namespace norvane
