// Reading a Z reduction's mirror back into its data record. Labels are matched by pieces that
// avoid the accented letters; values are taken where the layouts print them: left-anchored texts
// by column, right-aligned counters and amounts back from the line's last printed character
// (layouts A and B end their lines at column 55, layout C at 56, and layout A's counters one
// column short of the line).
#include "downloads/reduction_mirror_reader.h"

#include <cstdio>
#include <cstring>

#include "platform/file_stream.h"

namespace norvane {

namespace {

constexpr std::string_view kZeros17 = "00000000000000000";

bool Has(std::string_view sLine, std::string_view sPiece) {
  return sLine.find(sPiece) != std::string_view::npos;
}

bool Has(std::string_view sLine, std::string_view sA, std::string_view sB) {
  return Has(sLine, sA) && Has(sLine, sB);
}

char At(std::string_view sLine, int iColumn) {
  if (iColumn < 0 || static_cast<size_t>(iColumn) >= sLine.size()) return ' ';
  return sLine[static_cast<size_t>(iColumn)];
}

// Columns [iFrom, iFrom + iCount); blanks where the line does not reach.
std::string Columns(std::string_view sLine, int iFrom, int iCount) {
  std::string sText;
  for (int i = 0; i < iCount; ++i) sText += At(sLine, iFrom + i);
  return sText;
}

// One past the last printed character.
int RightEdge(std::string_view sLine) {
  int iEnd = static_cast<int>(sLine.size());
  while (iEnd > 0 && (sLine[static_cast<size_t>(iEnd - 1)] == ' ')) --iEnd;
  return iEnd;
}

// The last iCount printed characters: a right-aligned counter. What is not a digit there (the
// label of a line without its value) reads as a blank.
std::string RightColumns(std::string_view sLine, int iCount) {
  std::string sText = Columns(sLine, RightEdge(sLine) - iCount, iCount);
  for (char& c : sText) {
    if (c < '0' || c > '9') c = ' ';
  }
  return sText;
}

// The whole part of an amount: blanks, an optional sign, digits; a mask or junk reads as 0.
int64_t WholePart(std::string_view sText, bool& bNegative) {
  size_t i = 0;
  while (i < sText.size() && sText[i] == ' ') ++i;
  bNegative = i < sText.size() && sText[i] == '-';
  if (bNegative) ++i;
  int64_t llValue = 0;
  for (; i < sText.size() && sText[i] >= '0' && sText[i] <= '9'; ++i) {
    llValue = llValue * 10 + (sText[i] - '0');
  }
  return llValue;
}

int64_t Cents(std::string_view sText) {
  int64_t llValue = 0;
  for (char c : sText) {
    if (c < '0' || c > '9') return llValue;
    llValue = llValue * 10 + (c - '0');
  }
  return llValue;
}

// An amount whose whole part stands in [iFrom, iFrom + iWidth) and its cents two columns later
// (after the comma); the whole part's width keeps it inside 64 bits.
int64_t AmountAt(std::string_view sLine, int iFrom, int iWidth) {
  bool bNegative = false;
  const int64_t llWhole = WholePart(Columns(sLine, iFrom, iWidth), bNegative);
  const int64_t llCents = Cents(Columns(sLine, iFrom + iWidth + 1, 2));
  const int64_t llValue = llWhole * 100 + llCents;
  return bNegative ? -llValue : llValue;
}

// A right-aligned amount "whole,cc" ending at the last printed character, its whole part at
// most iWidth columns.
int64_t RightAmount(std::string_view sLine, int iWidth) {
  return AmountAt(sLine, RightEdge(sLine) - 3 - iWidth, iWidth);
}

// The widths of the whole parts: amount A (totals), amount C (non-taxed lines), amount D
// (non-fiscal lines), and amount B (a rate's base, by column).
constexpr int kWidthA = 16;
constexpr int kWidthC = 15;
constexpr int kWidthD = 11;
constexpr int kBaseFrom = 17;
constexpr int kBaseWidth = 15;

template <size_t N>
void PutText(char (&szField)[N], std::string_view sText) {
  const size_t nCount = sText.size() < N - 1 ? sText.size() : N - 1;
  std::memcpy(szField, sText.data(), nCount);
  szField[nCount] = '\0';
}

template <size_t N>
void PutAmount(char (&szField)[N], int64_t llValue) {
  std::snprintf(szField, N, "%0*lld", static_cast<int>(N - 1), static_cast<long long>(llValue));
}

// Which counter of the record a labelled line sets, and how: iDigits taken from the right,
// behind zeros up to six.
struct stCounterLabel {
  const char* szA;
  const char* szB;
  int iCounter;  // index in the record's counters
  int iDigits;
};

constexpr int kGnf = 3, kCdc = 4, kNfc = 5, kGrg = 6, kCcf = 7, kCfc = 8, kCfd = 9, kCro = 2,
              kCrz = 1, kCoo = 0, kNotIssued = 10;

constexpr stCounterLabel kCounterLabels[] = {
    {"Geral de Opera", "o-Fiscal:", kGnf, 6},
    {"Contador de Rein", "cio de Opera", kCro, 3},
    {"Contador de Redu", "es Z:", kCrz, 4},
    // Layout A prints "Redução Z:".
    {"Contador de Redu", "o Z:", kCrz, 4},
    {"Contador de Cupom Fiscal:", "", kCcf, 6},
    {"Contador de Fita-Detalhe:", "", kCfd, 6},
    {"Comprovante de Cr", "bito:", kCdc, 4},
    {"Geral de Relat", "rio Gerencial:", kGrg, 6},
    {"Geral Oper. N", "o-Fiscal Canc.:", kNfc, 4},
    {"Cupom Fiscal Cancelado:", "", kCfc, 4},
};

// Which total a labelled line sets (amount A).
enum class eTotal { kGrand, kCancel, kDiscount, kSurcharge };
struct stTotalLabel {
  const char* szA;
  const char* szB;
  eTotal total;
  int iGroup;  // 0 ICMS, 1 ISSQN, 2 non-fiscal
};

constexpr stTotalLabel kDayTotalLabels[] = {
    {"TOTALIZADOR GERAL:", "", eTotal::kGrand, 0},
    {"CANCELAMENTO ICMS:", "", eTotal::kCancel, 0},
    {"DESCONTO ICMS:", "", eTotal::kDiscount, 0},
    {"CANCELAMENTO ISSQN:", "", eTotal::kCancel, 1},
    {"DESCONTO ISSQN:", "", eTotal::kDiscount, 1},
    {"SCIMO ICMS:", "", eTotal::kSurcharge, 0},
    {"SCIMO ISSQN:", "", eTotal::kSurcharge, 1},
};

constexpr stTotalLabel kNonFiscalTotalLabels[] = {
    {"CANC N", "O-FISC", eTotal::kCancel, 2},
    {"DESC N", "O-FISC", eTotal::kDiscount, 2},
    {"ACRE N", "O-FISC", eTotal::kSurcharge, 2},
};

// The not-issued vouchers; layout C prints "Qtde de CCD Não Emitido:".
constexpr std::string_view kNotIssuedLabels[][2] = {
    {"Comprovante N", "o Emitido:"},
    {"CCD N", "o Emitido:"},
};

constexpr std::string_view kReductionTitle[2] = {"REDU", "O Z"};
constexpr std::string_view kCooLabel = " COO:";
constexpr std::string_view kMovementLabel = "MOVIMENTO DO DIA:";
// Layout C fills its section titles with dashes, and ends its non-fiscal tables (entries, then
// exits) with "Total OPNF de Saída".
constexpr std::string_view kIcmsTitle[] = {"                          ICMS",
                                           "--------------------------ICMS"};
constexpr std::string_view kIssqnTitle[] = {"                         ISSQN",
                                            "-------------------------ISSQN"};
constexpr std::string_view kNonFiscalTitle[] = {"               TOTALIZADORES N",
                                                "---------------TOTALIZADORES N"};
constexpr std::string_view kNonFiscalEnd[] = {"Total Oper N", "Total OPNF de Sa"};
// The body's last line: the tape's serial number in layouts A and B, the remaining tape in
// layout C; the footer's rule stands for it when the body printed neither.
constexpr std::string_view kBodyEnd[] = {"rie MFD:", "ria de Fita Detalhe Remanescente:"};
constexpr size_t kFooterRuleMin = 40;

bool IsRule(std::string_view sLine) {
  return sLine.size() >= kFooterRuleMin && sLine.find_first_not_of('-') == std::string_view::npos;
}
constexpr std::string_view kMakerLine[2] = {"FAB:KO", " BR"};

template <size_t N>
bool HasAny(std::string_view sLine, const std::string_view (&asPieces)[N]) {
  for (std::string_view sPiece : asPieces) {
    if (Has(sLine, sPiece)) return true;
  }
  return false;
}

template <typename tLabel>
bool Matches(std::string_view sLine, const tLabel& label) {
  return Has(sLine, label.szA) && Has(sLine, label.szB);
}

}  // namespace

CReductionMirrorReader::CReductionMirrorReader() = default;

void CReductionMirrorReader::ReadLine(std::string_view sLine) {
  if (sLine.size() > static_cast<size_t>(kMirrorReadChars)) sLine = sLine.substr(0, kMirrorReadChars);
  switch (m_iState) {
    case 0:
      DocumentLine(sLine);
      break;
    case 1:
      CountersLine(sLine);
      break;
    case 2:
      IcmsLine(sLine);
      break;
    case 3:
      IssqnLine(sLine);
      break;
    case 4:
      NonFiscalLine(sLine);
      break;
    case 5:
      ClosingLine(sLine);
      break;
    default:
      FooterLine(sLine);
      break;
  }
}

void CReductionMirrorReader::DocumentLine(std::string_view sLine) {
  if (Has(sLine, kReductionTitle[0], kReductionTitle[1])) {
    m_iState = 1;
  } else if (Has(sLine, kCooLabel)) {
    PutText(m_record.aszCounters[kCoo], RightColumns(sLine, 6));
    PutText(m_record.szDayNumber, "000000");
  }
}

void CReductionMirrorReader::CountersLine(std::string_view sLine) {
  if (HasAny(sLine, kIcmsTitle)) {
    m_iState = 2;
    m_iTaxEntries = 0;
    return;
  }
  if (Has(sLine, kMovementLabel)) {
    PutText(m_record.szDayDate,
            Columns(sLine, 18, 2) + Columns(sLine, 21, 2) + Columns(sLine, 24, 4));
    return;
  }
  for (const stCounterLabel& label : kCounterLabels) {
    if (!Matches(sLine, label)) continue;
    PutText(m_record.aszCounters[label.iCounter],
            std::string(static_cast<size_t>(6 - label.iDigits), '0') +
                RightColumns(sLine, label.iDigits));
    return;
  }
  for (const stTotalLabel& label : kDayTotalLabels) {
    if (!Matches(sLine, label)) continue;
    const int64_t llAmount = RightAmount(sLine, kWidthA);
    switch (label.total) {
      case eTotal::kGrand:
        PutAmount(m_record.szGrandTotal, llAmount);
        break;
      case eTotal::kCancel:
        PutAmount(m_record.aszCancellations[label.iGroup], llAmount);
        break;
      case eTotal::kDiscount:
        PutAmount(m_record.aszDiscounts[label.iGroup], llAmount);
        break;
      case eTotal::kSurcharge:
        PutAmount(m_record.aszSurcharges[label.iGroup], llAmount);
        break;
    }
    return;
  }
}

void CReductionMirrorReader::EndTaxTable(int iFixedEntries) {
  const int iCount = m_iTaxEntries - iFixedEntries;
  m_record.iTaxCount = iCount > 0 ? iCount : 0;
  for (int i = m_iTaxEntries; i < kReductionTaxEntries; ++i) {
    PutText(m_record.aTaxes[i].szCode, "     ");
    PutText(m_record.aTaxes[i].szValue, kZeros17);
  }
  m_iState = 4;
  m_iNonFiscalEntries = 0;
}

void CReductionMirrorReader::IcmsLine(std::string_view sLine) {
  if (HasAny(sLine, kIssqnTitle)) {
    m_iState = 3;
  } else if (HasAny(sLine, kNonFiscalTitle)) {
    EndTaxTable(3);
  } else if (At(sLine, 0) == 'T' && At(sLine, 3) == ',') {
    if (m_iTaxEntries >= kReductionTaxEntries) return;
    stReductionTaxEntry& entry = m_record.aTaxes[m_iTaxEntries++];
    PutText(entry.szCode, Columns(sLine, 0, 3) + Columns(sLine, 4, 2));
    PutAmount(entry.szValue, AmountAt(sLine, kBaseFrom, kBaseWidth));
  } else if (At(sLine, 0) != 'T' && At(sLine, 1) == '1') {
    if (m_iTaxEntries >= kReductionTaxEntries) return;
    stReductionTaxEntry& entry = m_record.aTaxes[m_iTaxEntries++];
    PutText(entry.szCode, Columns(sLine, 0, 1) + "    ");
    PutAmount(entry.szValue, RightAmount(sLine, kWidthC));
  }
}

void CReductionMirrorReader::IssqnLine(std::string_view sLine) {
  if (HasAny(sLine, kNonFiscalTitle)) {
    EndTaxTable(6);
  } else if (At(sLine, 0) == 'S' && At(sLine, 3) == ',') {
    // A rate goes before the three non-taxed entries already read.
    if (m_iTaxEntries < 3 || m_iTaxEntries >= kReductionTaxEntries) return;
    for (int i = m_iTaxEntries; i > m_iTaxEntries - 3; --i) {
      m_record.aTaxes[i] = m_record.aTaxes[i - 1];
    }
    stReductionTaxEntry& entry = m_record.aTaxes[m_iTaxEntries - 3];
    ++m_iTaxEntries;
    PutText(entry.szCode, Columns(sLine, 0, 3) + Columns(sLine, 4, 2));
    PutAmount(entry.szValue, AmountAt(sLine, kBaseFrom, kBaseWidth));
  } else if (At(sLine, 1) == 'S' && At(sLine, 2) == '1') {
    m_bIssqnSeen = true;
    if (m_iTaxEntries >= kReductionTaxEntries) return;
    stReductionTaxEntry& entry = m_record.aTaxes[m_iTaxEntries++];
    PutText(entry.szCode, Columns(sLine, 0, 2) + "   ");
    PutAmount(entry.szValue, RightAmount(sLine, kWidthC));
  }
}

// The totaliser's number printed in the line's first columns; 0 when there is none.
int PrintedNumber(std::string_view sLine) {
  int iNumber = 0;
  for (int i = 0; i < 3; ++i) {
    const char c = At(sLine, i);
    if (c == ' ' && iNumber == 0) continue;
    if (c < '0' || c > '9') return c == ' ' ? iNumber : 0;
    iNumber = iNumber * 10 + (c - '0');
  }
  return iNumber;
}

void CReductionMirrorReader::NonFiscalLine(std::string_view sLine) {
  if (HasAny(sLine, kNonFiscalEnd)) {
    for (stReductionNonFiscalEntry& entry : m_record.aNonFiscal) {
      if (entry.iUsed == 1) continue;
      PutText(entry.szName, "               ");
      PutText(entry.szCount, "0000");
      PutText(entry.szValue, "0000000000000");
    }
    m_iState = 5;
  } else if (At(sLine, 1) >= '0' && At(sLine, 1) <= '9') {
    if (m_iNonFiscalEntries >= kReductionNonFiscalEntries) return;
    // Each totaliser in its own place, as the printer's table holds it: layout C prints the
    // entry totalisers before the exit ones. A number outside the table, or one already seen,
    // takes the first free place.
    int iSlot = PrintedNumber(sLine) - 1;
    if (iSlot < 0 || iSlot >= kReductionNonFiscalEntries || m_record.aNonFiscal[iSlot].iUsed == 1) {
      iSlot = 0;
      while (iSlot < kReductionNonFiscalEntries && m_record.aNonFiscal[iSlot].iUsed == 1) ++iSlot;
      if (iSlot == kReductionNonFiscalEntries) return;
    }
    ++m_iNonFiscalEntries;
    stReductionNonFiscalEntry& entry = m_record.aNonFiscal[iSlot];
    entry.iUsed = 1;
    PutText(entry.szName, Columns(sLine, 5, 15));
    PutText(entry.szCount, Columns(sLine, 31, 4));
    PutAmount(entry.szValue, RightAmount(sLine, kWidthD));
  }
}

void CReductionMirrorReader::ClosingLine(std::string_view sLine) {
  if (HasAny(sLine, kBodyEnd) || IsRule(sLine)) {
    m_iState = 6;
    return;
  }
  for (const stTotalLabel& label : kNonFiscalTotalLabels) {
    if (!Matches(sLine, label)) continue;
    const int64_t llAmount = RightAmount(sLine, kWidthA);
    if (label.total == eTotal::kCancel) PutAmount(m_record.aszCancellations[2], llAmount);
    if (label.total == eTotal::kDiscount) PutAmount(m_record.aszDiscounts[2], llAmount);
    if (label.total == eTotal::kSurcharge) PutAmount(m_record.aszSurcharges[2], llAmount);
    return;
  }
  for (const auto& label : kNotIssuedLabels) {
    if (Has(sLine, label[0], label[1])) {
      PutText(m_record.aszCounters[kNotIssued], "00" + RightColumns(sLine, 4));
      return;
    }
  }
}

void CReductionMirrorReader::FooterLine(std::string_view sLine) {
  // "DD/MM/YYYY hh:mm:ss" at the end of the line.
  const int iStart = RightEdge(sLine) - 19;
  if (iStart >= 0 && At(sLine, iStart + 13) == ':' && At(sLine, iStart + 16) == ':') {
    PutText(m_record.szReductionDate, Columns(sLine, iStart, 2) + Columns(sLine, iStart + 3, 2) +
                                          Columns(sLine, iStart + 6, 4));
    PutText(m_record.szReductionTime, Columns(sLine, iStart + 11, 2) +
                                          Columns(sLine, iStart + 14, 2) +
                                          Columns(sLine, iStart + 17, 2));
  } else if (Has(sLine, kMakerLine[0], kMakerLine[1])) {
    m_sSerial = Columns(sLine, 4, 20);
  }
}

void CReductionMirrorReader::Finish() {
  // The ISSQN totals a mirror without them leaves empty.
  if (m_record.aszCancellations[1][0] == '\0') PutText(m_record.aszCancellations[1], kZeros17);
  if (m_record.aszDiscounts[1][0] == '\0') PutText(m_record.aszDiscounts[1], kZeros17);
  if (m_record.aszSurcharges[1][0] == '\0') PutText(m_record.aszSurcharges[1], kZeros17);
  if (!m_bIssqnSeen) {
    // The ISSQN non-taxed codes, after the ICMS rates and F, I and N.
    static constexpr const char* kCodes[3] = {"FS   ", "IS   ", "NS   "};
    for (int i = 0; i < 3; ++i) {
      const int iAt = m_record.iTaxCount + 3 + i;
      if (iAt < kReductionTaxEntries) PutText(m_record.aTaxes[iAt].szCode, kCodes[i]);
    }
  }
}

bool ReadReductionMirror(const std::string& sPath, CReductionMirrorReader& reader) {
  CFileStream file;
  if (!file.Open(sPath, "rt")) return false;
  char szLine[kMirrorReadChars + 1];
  while (file.Gets(szLine, sizeof szLine) != nullptr) {
    std::string_view sLine(szLine);
    const size_t nEnd = sLine.find_first_of("\r\n");
    if (nEnd != std::string_view::npos) sLine = sLine.substr(0, nEnd);
    reader.ReadLine(sLine);
  }
  file.Close();
  reader.Finish();
  return true;
}

}  // namespace norvane
