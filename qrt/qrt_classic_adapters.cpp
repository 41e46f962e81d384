// The classic tables, tax and payment codes and closing-message lines, rebuilt field by field
// from the bar-separated answers of the QRT/ECF information query. Every answer is asked with a
// bounded room; a row cut by it is dropped whole, and every output keeps to the size the classic
// query documents.
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "operations/operation_support.h"
#include "operations/ticket_sizes.h"

namespace norvane {

namespace {

constexpr size_t kRateAnswerRoom = 1024;  // the rebuilt rate table's limit
constexpr size_t kTableAnswerRoom = 4096;
constexpr size_t kExportedNonFiscalRoom = 1230;
// Limits on the rows taken from an answer. kMaxTableRows also sizes the row vectors that two
// answers are joined in, so rows cut to it always have a place there. The smaller limits below
// apply to the rows written out.
constexpr size_t kMaxRateRows = 60;
constexpr size_t kMaxTableRows = 30;
constexpr int32_t kIssIndexOffset = 30;
constexpr size_t kNameWidth = 15;

constexpr size_t kRateRows = 18;
constexpr size_t kTotaliserRows = 6;
constexpr size_t kTicketTableRows = 18;
constexpr size_t kTableRows = 20;
constexpr size_t kExportedRows = 30;
// 36 is the width of an exported row: 2 + 4 + 14 + 15 + 1 characters, with one byte more for the
// terminator of the whole table.
constexpr size_t kExportedNonFiscalSize = 30 * 36 + 1;
// Both code sizes count the terminator, so a tax code keeps at most three characters and a payment
// code two.
constexpr size_t kTaxCodeSize = 4;
constexpr size_t kPaymentCodeSize = 3;

// The answer of one item as its pieces, runs of bars counting as one. An answer longer than
// nRoom characters is cut there and loses the piece the cut went through (logged), so that the
// row it belongs to is incomplete and dropped by the caller's grouping.
int iAskPieces(CNorvaneApp& app, int32_t iType, const char* szIndex, size_t nRoom,
               std::vector<std::string>& pieces) {
  // One byte beyond nRoom shows that the answer was longer than allowed, and the other leaves a
  // place for the terminator. With nRoom + 1 a cut answer would look like one that fits exactly.
  std::vector<char> buffer(nRoom + 2, '\0');
  if (int iResult = app.iQrtObterDados(iType, szIndex, buffer.data(), buffer.size())) {
    return iResult;
  }
  std::string_view text(buffer.data(), strnlen(buffer.data(), buffer.size()));
  bool bCutPiece = false;
  if (text.size() > nRoom) {
    LibraryLogf("Resposta do tipo %d indice %s acima de %zu caracteres: ultima linha descartada",
                iType, szIndex, nRoom);
    // A bar just past the limit means the cut fell between two pieces and the last one is whole.
    // This must be read before text is shortened, while that character is still in view.
    bCutPiece = text[nRoom] != '|';
    text = text.substr(0, nRoom);
  }
  pieces.clear();
  size_t nPos = 0;
  while (nPos <= text.size()) {
    size_t nEnd = text.find('|', nPos);
    if (nEnd == std::string_view::npos) nEnd = text.size();
    // Empty pieces are skipped, so "a||b" gives "a" and "b". Callers rely on this when they read
    // the first character of a piece without testing its length.
    if (nEnd > nPos) pieces.emplace_back(text.substr(nPos, nEnd - nPos));
    nPos = nEnd + 1;
  }
  // A shortened text that itself ends in a bar has lost the start of the next piece but holds none
  // of it, so nothing is removed in that case.
  if (bCutPiece && !text.empty() && text.back() != '|' && !pieces.empty()) pieces.pop_back();
  return 0;
}

// One text answer of at most nRoom characters (a longer one is cut, logged).
int iAskText(CNorvaneApp& app, int32_t iType, const char* szIndex, size_t nRoom,
             std::string& sAnswer) {
  std::vector<char> buffer(nRoom + 2, '\0');
  if (int iResult = app.iQrtObterDados(iType, szIndex, buffer.data(), buffer.size())) {
    return iResult;
  }
  sAnswer.assign(buffer.data(), strnlen(buffer.data(), buffer.size()));
  if (sAnswer.size() > nRoom) {
    LibraryLogf("Resposta do tipo %d indice %s cortada em %zu caracteres", iType, szIndex, nRoom);
    sAnswer.resize(nRoom);
  }
  return 0;
}

// The number of whole rows of nPerRow pieces, at most nMax (more are logged and ignored).
size_t RowsOf(const std::vector<std::string>& pieces, size_t nPerRow, size_t nMax,
              const char* szWhat) {
  // The division drops an unfinished last row: 11 pieces at 4 per row give 2 rows, and the 3
  // pieces left over are never read.
  size_t nRows = pieces.size() / nPerRow;
  if (nRows > nMax) {
    LibraryLogf("%s com %zu linhas: usadas %zu", szWhat, nRows, nMax);
    nRows = nMax;
  }
  return nRows;
}

// A text cut to nWidth characters (logged when longer).
std::string_view Within(std::string_view text, size_t nWidth, const char* szWhat) {
  // The result is a view into the caller's text, not a copy, so that text has to outlive it.
  if (text.size() <= nWidth) return text;
  LibraryLogf("%s de %zu caracteres cortado em %zu", szWhat, text.size(), nWidth);
  return text.substr(0, nWidth);
}

// The rate without its decimal points, as a number.
int64_t RateNumber(std::string_view rate) {
  // Removing the points puts both spellings on one scale: "18.00" becomes the digits 1800 and
  // compares equal to a rate given as "1800".
  std::string sDigits;
  for (char c : rate) {
    if (c != '.') sDigits.push_back(c);
  }
  return llNumberOf(sDigits);
}

// The printer's own index of a rate row (ISS rows arrive moved by 30).
int32_t PrinterIndex(std::string_view index) {
  int32_t iIndex = iNumberOf(index);
  // Strictly above 30: index 31 becomes 1, while 30 and below come back as they are.
  return iIndex > kIssIndexOffset ? iIndex - kIssIndexOffset : iIndex;
}

// The rate letter of a printer index: "a" for 1, "b" for 2.
char RateLetter(int32_t iIndex) { return static_cast<char>(96 + iIndex); }

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// accented letters have where char is signed.
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// Adds without passing the 64-bit range.
void AddSaturating(int64_t& llSum, int64_t llValue) {
  if (__builtin_add_overflow(llSum, llValue, &llSum)) {
    // Overflow needs two operands of the same sign, so the sign of llValue alone tells which end
    // of the range was passed. The wrapped sum the builtin left in llSum is overwritten.
    llSum = llValue > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
}

// Rows of a fixed length written whole into the caller's buffer; a row that no longer fits is
// dropped (logged) so that the output keeps to its documented size.
class CRowWriter {
 public:
  // A null buffer is given size 0, so Row refuses each row without logging and callers need no
  // null test of their own. Otherwise the buffer starts as an empty text, which is what remains if
  // no row is written.
  CRowWriter(char* szOut, size_t nSize) : m_szOut(szOut), m_nSize(szOut != nullptr ? nSize : 0) {
    if (m_nSize > 0) m_szOut[0] = '\0';
  }
  void Row(const std::string& sRow) {
    // The extra 1 keeps room for the terminator, which is rewritten after each row so the buffer
    // is a complete text at every step.
    if (m_nLength + sRow.size() + 1 > m_nSize) {
      if (m_nSize > 0) LibraryLogf("Linha da tabela descartada: saida limitada a %zu", m_nSize - 1);
      return;
    }
    std::memcpy(m_szOut + m_nLength, sRow.data(), sRow.size());
    m_nLength += sRow.size();
    m_szOut[m_nLength] = '\0';
  }

 private:
  char* m_szOut;
  size_t m_nSize;
  size_t m_nLength = 0;
};

// One row built as the fixed-width formats say.
class CRow {
 public:
  CRow& Text(std::string_view text) {
    m_s.append(text);
    return *this;
  }
  // Left-aligned, blank-filled and cut to nWidth.
  CRow& Name(std::string_view name, size_t nWidth = kNameWidth) {
    name = Within(name, nWidth, "Nome");
    m_s.append(name);
    // Within has already limited the name to nWidth, so this unsigned subtraction cannot wrap
    // round.
    m_s.append(nWidth - name.size(), ' ');
    return *this;
  }
  CRow& Number(int64_t llValue, int iWidth) {
    char sz[32];
    COutputText(sz, sizeof sz).Number(llValue, iWidth);
    m_s.append(sz);
    return *this;
  }
  // The reference points into the row object. For a temporary CRow it is valid until the end of
  // the full expression, long enough for out.Row, but a longer use needs a copy.
  const std::string& str() const { return m_s; }

 private:
  std::string m_s;
};

std::string Zeros(size_t n) { return std::string(n, '0'); }

// The classic number of a totaliser code: its number, two digits.
std::string TwoDigits(std::string_view code) {
  return CRow().Number(iNumberOf(code), 2).str();
}

// Appends sLine to the text when it fits in nCapacity bytes; its length, else 0 (logged).
int iAppendLine(char* szText, size_t nCapacity, const std::string& sLine) {
  // The search for the terminator stops at nCapacity. If none is found, nLength equals nCapacity
  // and the test below refuses the line instead of writing past the end.
  const size_t nLength = strnlen(szText, nCapacity);
  if (nLength + sLine.size() + 1 > nCapacity) {
    LibraryLogf("Linha de %zu caracteres nao cabe na mensagem", sLine.size());
    return 0;
  }
  std::memcpy(szText + nLength, sLine.data(), sLine.size());
  szText[nLength + sLine.size()] = '\0';
  return static_cast<int>(sLine.size());
}

}  // namespace

// Looks a rate up in the printer's table and writes its code, kind plus index, to szCode; the
// first matching row wins. Without a match the result is still 0 and szCode is left untouched, so
// a caller must preset it to tell the cases apart. szRate must not be null.
int CNorvaneApp::iQrtFindAliquota(const char* szRate, char* szCode) {
  std::vector<std::string> pieces;
  if (int iResult = iAskPieces(*this, 5, "0", kRateAnswerRoom, pieces)) return iResult;
  const std::string_view rate(szRate);
  // A leading T or S restricts the search to rows of that kind and is taken off before the number
  // is read. A plain number matches a row of any kind.
  const bool bKind = !rate.empty() && (Upper(rate[0]) == 'T' || Upper(rate[0]) == 'S');
  const int64_t llWanted = llNumberOf(bKind ? rate.substr(1) : rate);
  const size_t nRows = RowsOf(pieces, 4, kMaxRateRows, "Tabela de aliquotas");
  for (size_t r = 0; r < nRows; ++r) {
    const std::string* pRow = &pieces[r * 4];
    const std::string& sKind = pRow[1];
    if (bKind && (sKind.empty() || Upper(sKind[0]) != Upper(rate[0]))) continue;
    if (RateNumber(pRow[2]) != llWanted) continue;
    // ICMS rows keep the index as sent; ISS rows give back the printer's number.
    std::string sIndex = pRow[0];
    // Row "31", "S", "05.00" gives the code "S1", whereas row "01", "T", "18.00" keeps its zero
    // and gives "T01".
    if (iNumberOf(sIndex) > kIssIndexOffset) sIndex = std::to_string(PrinterIndex(sIndex));
    // The joined text is a temporary that Within only views, so it is copied into sCode in this
    // same statement.
    const std::string sCode(Within(sKind + sIndex, kTaxCodeSize - 1, "Codigo de aliquota"));
    std::memcpy(szCode, sCode.c_str(), sCode.size() + 1);
    return 0;
  }
  return 0;
}

int CNorvaneApp::iQrtTabelaAliquotas(char* szTable) {
  CRowWriter out(szTable, kTaxRateTableSize);
  std::vector<std::string> pieces;
  size_t nWritten = 0;
  // A failure here is not returned: the loop below then fills all 18 rate rows with blanks and
  // zeros. Only the totaliser query decides the method's result, and if it fails, the rate rows
  // are already in szTable.
  if (iAskPieces(*this, 5, "0", kRateAnswerRoom, pieces) == 0) {
    const size_t nRows = RowsOf(pieces, 4, kMaxRateRows, "Tabela de aliquotas");
    for (size_t r = 0; r < nRows && nWritten < kRateRows; ++r, ++nWritten) {
      const std::string* pRow = &pieces[r * 4];
      std::string sLetter(1, RateLetter(PrinterIndex(pRow[0])));
      out.Row(CRow()
                  .Text(Within(pRow[1], 1, "Tipo de aliquota"))
                  .Text(sLetter)
                  .Number(RateNumber(pRow[2]), 4)
                  .Number(llNumberOf(pRow[3]), 17)
                  .str());
    }
  }
  // Six blanks stand for kind, letter and four-digit rate, and 17 zeros for the value, so a filler
  // row is as wide as a real one.
  for (; nWritten < kRateRows; ++nWritten) out.Row(std::string(6, ' ') + Zeros(17));
  if (int iResult = iAskPieces(*this, 6, "01", kTableAnswerRoom, pieces)) return iResult;
  const size_t nPairs = std::min(RowsOf(pieces, 2, kMaxTableRows, "Totalizadores"), kTotaliserRows);
  for (size_t r = 0; r < nPairs; ++r) {
    const std::string& sCode = pieces[r * 2];
    // Brings the code to two characters by dropping its number: "F1" is shown as "F " and "FS1" as
    // "FS". Four blanks then take the place of the rate. Missing totalisers get no filler rows.
    std::string sShown = sCode.size() == 2 ? sCode.substr(0, 1) + " " : sCode.substr(0, 2);
    out.Row(CRow().Text(sShown).Text("    ").Number(llNumberOf(pieces[r * 2 + 1]), 17).str());
  }
  return 0;
}

// Puts a value on the first entry with the same key, replacing what was there, not adding to it. A
// key that is not in the table is ignored, so the rates have to be loaded beforehand.
void CNorvaneApp::vQrtStoreTaxValue(stQrtTicketTaxTable& table, const char* szKey,
                                    const char* szValue) {
  const int32_t iCount = std::min<int32_t>(table.iCount, stQrtTicketTaxTable::kMaxEntries);
  for (int32_t i = 0; i < iCount; ++i) {
    stQrtTaxEntry& entry = table.aEntries[i];
    if (std::strcmp(entry.szKey, szKey) != 0) continue;
    std::snprintf(entry.szValue, sizeof entry.szValue, "%s", szValue);
    return;
  }
}

// Builds the rates first with zero values, then fills in the values from a second answer and adds
// up its totals. szIcms and szIss are optional, and stay unwritten if either query fails.
int CNorvaneApp::iQrtTabelaAliquotasCupom(char* szTable, char* szIcms, char* szIss) {
  // Clears the start of the table before the first query, so that a failed query leaves an empty
  // text rather than an old table.
  if (szTable != nullptr) std::memset(szTable, 0, 4);
  stQrtTicketTaxTable table;
  std::vector<std::string> pieces;
  if (int iResult = iAskPieces(*this, 11, "0", kRateAnswerRoom, pieces)) return iResult;
  const size_t nRows = RowsOf(pieces, 3, kMaxRateRows, "Tabela de aliquotas");
  for (size_t r = 0; r < nRows; ++r) {
    const std::string* pRow = &pieces[r * 3];
    stQrtTaxEntry& entry = table.aEntries[table.iCount++];
    entry.szKey[0] = pRow[1].empty() ? ' ' : pRow[1][0];
    // Key of kind and letter, the same form the second answer's codes are turned into: index 31 of
    // kind S gives "Sa".
    entry.szKey[1] = RateLetter(PrinterIndex(pRow[0]));
    COutputText(entry.szRate, sizeof entry.szRate).Number(RateNumber(pRow[2]), 4);
    COutputText(entry.szValue, sizeof entry.szValue).Number(0, 17);
  }
  if (int iResult = iAskPieces(*this, 99, "31", kTableAnswerRoom, pieces)) return iResult;
  // Sums of F, I, N, FS, IS and NS.
  int64_t allSums[6] = {};
  int64_t llIcms = 0, llIss = 0;
  size_t nTaxRows = 0;
  for (size_t i = 0; i < pieces.size() && nTaxRows < kTicketTableRows;) {
    const std::string& sCode = pieces[i];
    const char cKind = sCode[0];
    if (cKind == 'F' || cKind == 'I' || cKind == 'N') {
      if (i + 2 > pieces.size()) break;
      // The letter picks 0, 1 or 2, and a following S moves it by 3: "IS1" gives 1 + 3 = 4, the
      // "IS" sum. kSumCodes below must keep this order.
      const int iSum = (cKind == 'F' ? 0 : cKind == 'I' ? 1 : 2) +
                       (sCode.size() > 1 && sCode[1] == 'S' ? 3 : 0);
      AddSaturating(allSums[iSum], llNumberOf(pieces[i + 1]));
      i += 2;
      continue;
    }
    if (i + 3 > pieces.size()) break;
    const int64_t llValue = llNumberOf(pieces[i + 2]);
    // "T01" becomes the key "Ta". The number is used directly here, without the step back by 30
    // that the rate rows go through.
    const char szKey[3] = {cKind, RateLetter(iNumberOf(std::string_view(sCode).substr(1))), '\0'};
    if (cKind == 'T') AddSaturating(llIcms, llValue);
    if (cKind == 'S') AddSaturating(llIss, llValue);
    char szValue[18];
    COutputText(szValue, sizeof szValue).Number(llValue, 17);
    vQrtStoreTaxValue(table, szKey, szValue);
    ++nTaxRows;
    i += 3;
  }
  CRowWriter out(szTable, kTicketTaxTableSize);
  const int32_t iShown = std::min<int32_t>(table.iCount, kTicketTableRows);
  for (int32_t i = 0; i < iShown; ++i) {
    const stQrtTaxEntry& entry = table.aEntries[i];
    out.Row(CRow().Text(entry.szKey).Text(entry.szRate).Text(entry.szValue).str());
  }
  static const char* const kSumCodes[6] = {"F     ", "I     ", "N     ",
                                           "FS    ", "IS    ", "NS    "};
  // Six characters of code and 17 digits match the width of the rate rows: 2 of key, 4 of rate and
  // 17 of value.
  for (int i = 0; i < 6; ++i) out.Row(CRow().Text(kSumCodes[i]).Number(allSums[i], 17).str());
  if (szIcms != nullptr) COutputText(szIcms, kTotal17Size).Number(llIcms, 17);
  if (szIss != nullptr) COutputText(szIss, kTotal17Size).Number(llIss, 17);
  return 0;
}

// Writes 20 rows of 44 characters, real ones first and then numbered fillers. When the query
// fails, szTable is not touched, because the writer is created after it.
int CNorvaneApp::iQrtTabelaPagamentos(char* szTable) {
  std::vector<std::string> pieces;
  if (int iResult = iAskPieces(*this, 99, "36", kTableAnswerRoom, pieces)) return iResult;
  CRowWriter out(szTable, kPaymentTableSize);
  const size_t nRows =
      std::min(RowsOf(pieces, 5, kMaxTableRows, "Tabela de pagamentos"), kTableRows);
  for (size_t r = 0; r < nRows; ++r) {
    const std::string* pRow = &pieces[r * 5];
    out.Row(CRow()
                .Number(iNumberOf(pRow[0]), 2)
                .Name(pRow[1])
                .Number(llNumberOf(pRow[2]), 13)
                .Number(llNumberOf(pRow[3]), 13)
                .Text(llNumberOf(pRow[4]) != 0 ? "S" : "N")
                .str());
  }
  for (size_t r = nRows; r < kTableRows; ++r) {
    out.Row(CRow()
                .Number(static_cast<int64_t>(r + 1), 2)
                .Text(std::string(15, ' '))
                .Text(Zeros(26))
                .Text("N")
                .str());
  }
  return 0;
}

int CNorvaneApp::iQrtTabelaNaoFiscais(char* szTable) {
  struct stRow {
    std::string sCode, sName, sCount, sValue;
  };
  // Created at full size with empty texts, so rows[0] and rows[1] can be read below even if the
  // printer sent fewer than two rows.
  std::vector<stRow> rows(kMaxTableRows);
  std::vector<std::string> pieces;
  if (int iResult = iAskPieces(*this, 12, "0", kTableAnswerRoom, pieces)) return iResult;
  const size_t nNamed = RowsOf(pieces, 2, kMaxTableRows, "Tabela de totalizadores");
  for (size_t r = 0; r < nNamed; ++r) {
    rows[r].sCode = pieces[r * 2];
    rows[r].sName = pieces[r * 2 + 1];
  }
  if (int iResult = iAskPieces(*this, 3, "0", kTableAnswerRoom, pieces)) return iResult;
  // Joined by position: the n-th row of the counts fills the n-th row of the names.
  const size_t nCounted = RowsOf(pieces, 3, kMaxTableRows, "Tabela de totalizadores");
  for (size_t r = 0; r < nCounted; ++r) {
    // The code of the second answer replaces that of the first. A row found in just one answer
    // keeps its other texts empty.
    rows[r].sCode = pieces[r * 3];
    rows[r].sCount = pieces[r * 3 + 1];
    rows[r].sValue = pieces[r * 3 + 2];
  }
  const size_t nRead = std::max(nNamed, nCounted);
  // The return type deduced by auto is a std::string by value, so the line is copied out before
  // the temporary CRow is gone.
  auto Line = [](std::string_view number, const stRow& row) {
    return CRow()
        .Text(number)
        .Name(row.sName)
        .Number(llNumberOf(row.sValue), 13)
        .Number(iNumberOf(row.sCount), 4)
        .str();
  };
  CRowWriter out(szTable, kNonFiscalTableSize);
  size_t nWritten = 0;
  if (stSettings_.bTabelaNaoFiscal == 0) {
    // The printer's second row first, as "01", then its first as "02"; with fewer than two
    // rows read the missing ones go out cleared, and the fill goes on from row 3.
    out.Row(Line("01", rows[1]));
    out.Row(Line("02", rows[0]));
    nWritten = 2;
  }
  for (; nWritten < std::min(nRead, kTableRows); ++nWritten) {
    // Rows read from the printer show its own code, while the fillers after them show their
    // position in the table.
    out.Row(Line(TwoDigits(rows[nWritten].sCode), rows[nWritten]));
  }
  for (; nWritten < kTableRows; ++nWritten) {
    out.Row(CRow()
                .Number(static_cast<int64_t>(nWritten + 1), 2)
                .Text(std::string(15, ' '))
                .Text(Zeros(17))
                .str());
  }
  return 0;
}

// Joins report names and counters by position, like the non-fiscal table but without any change of
// order, into 20 rows of 2 + 15 + 4 characters.
int CNorvaneApp::iQrtTabelaRelatorios(char* szTable) {
  struct stRow {
    std::string sCode, sName, sCount;
  };
  std::vector<stRow> rows(kMaxTableRows);
  std::vector<std::string> pieces;
  if (int iResult = iAskPieces(*this, 13, "0", kTableAnswerRoom, pieces)) return iResult;
  const size_t nNamed = RowsOf(pieces, 2, kMaxTableRows, "Tabela de relatorios");
  for (size_t r = 0; r < nNamed; ++r) {
    rows[r].sCode = pieces[r * 2];
    rows[r].sName = pieces[r * 2 + 1];
  }
  if (int iResult = iAskPieces(*this, 2, "0", kTableAnswerRoom, pieces)) return iResult;
  const size_t nCounted = RowsOf(pieces, 2, kMaxTableRows, "Tabela de relatorios");
  for (size_t r = 0; r < nCounted; ++r) {
    rows[r].sCode = pieces[r * 2];
    rows[r].sCount = pieces[r * 2 + 1];
  }
  const size_t nRows = std::min(std::max(nNamed, nCounted), kTableRows);
  CRowWriter out(szTable, kReportTableSize);
  for (size_t r = 0; r < nRows; ++r) {
    out.Row(CRow()
                .Text(TwoDigits(rows[r].sCode))
                .Name(rows[r].sName)
                .Number(iNumberOf(rows[r].sCount), 4)
                .str());
  }
  for (size_t r = nRows; r < kTableRows; ++r) {
    out.Row(CRow()
                .Number(static_cast<int64_t>(r + 1), 2)
                .Text(std::string(15, ' '))
                .Text("0000")
                .str());
  }
  return 0;
}

// Finds a payment code by name, ignoring the case of plain letters. An unknown name also gives 0
// and leaves szCode as it was; szName must not be null.
int CNorvaneApp::iQrtFindPagamento(const char* szName, char* szCode) {
  std::vector<std::string> pieces;
  if (int iResult = iAskPieces(*this, 14, "0", kTableAnswerRoom, pieces)) return iResult;
  // Lower-cased A to Z only, as the printer's names are compared.
  auto Lower = [](std::string_view text) {
    std::string s(text);
    for (char& c : s) {
      // Accented letters are outside A to Z and stay as they are, so they must agree exactly,
      // whatever the locale.
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
  };
  const std::string sWanted = Lower(Within(szName, kNameWidth, "Forma de pagamento"));
  const size_t nRows = RowsOf(pieces, 3, kMaxTableRows, "Formas de pagamento");
  for (size_t r = 0; r < nRows; ++r) {
    if (Lower(pieces[r * 3 + 1]) != sWanted) continue;
    const std::string sCode(Within(pieces[r * 3], kPaymentCodeSize - 1, "Codigo de pagamento"));
    std::memcpy(szCode, sCode.c_str(), sCode.size() + 1);
    return 0;
  }
  return 0;
}

// Appends one line and returns the characters added. Here 0 means nothing was appended, through a
// failed query or lack of room, unlike the table methods, where 0 is success.
int CNorvaneApp::iQrtMensagemMinasLegal(char* szText, size_t nCapacity) {
  std::string sDate, sTaxpayer, sAmount;
  if (iAskText(*this, 9, "0", 16, sDate) != 0 || iAskText(*this, 15, "08", 18, sTaxpayer) != 0 ||
      iAskText(*this, 99, "22", 13, sAmount) != 0) {
    return 0;
  }
  std::string sDigits;
  for (char c : sTaxpayer) {
    if (c != '.' && c != '/' && c != '-') sDigits.push_back(c);
  }
  char szLine[96];
  // The precisions keep the first eight characters of the digits and of the date, so
  // "12.345.678/0001-95" contributes "12345678". The division drops the last two digits of the
  // amount: 1999 is printed as 19.
  std::snprintf(szLine, sizeof szLine, "MINAS LEGAL: %.8s%.8s%" PRId64, sDigits.c_str(),
                sDate.c_str(), llNumberOf(sAmount) / 100);
  return iAppendLine(szText, nCapacity, szLine);
}

// Same result convention as iQrtMensagemMinasLegal. The queries run in order and the first failure
// skips the rest, leaving szText unchanged.
int CNorvaneApp::iQrtMensagemCupomMania(char* szText, size_t nCapacity) {
  std::string sUserData, sDate, sCounters, sNumber;
  if (iAskText(*this, 15, "09", 15, sUserData) != 0 || iAskText(*this, 9, "0", 16, sDate) != 0 ||
      iAskText(*this, 1, "01", 128, sCounters) != 0 || iAskText(*this, 15, "05", 3, sNumber) != 0) {
    return 0;
  }
  const std::string sDay = std::string(Piece(sDate, 0, 2)) + std::string(Piece(sDate, 2, 2)) +
                           std::string(Piece(sDate, 6, 2));
  char szLine[160];
  // The escape \xCA ends at the M because M is no hexadecimal digit; a letter from A to F there
  // would be taken into it. The std::string around Piece gives %s a terminated text that lives
  // until the call ends.
  std::snprintf(szLine, sizeof szLine,
                "CUPOM MANIA, CONCORRA A PR\xCAMIOS\nENVIE SMS P/ 6789: %.8s%.6s%.6s%.03s",
                sUserData.c_str(), sDay.c_str(), std::string(Piece(sCounters, 5, 6)).c_str(),
                sNumber.c_str());
  return iAppendLine(szText, nCapacity, szLine);
}

int CNorvaneApp::iQrtObterTabelaNaoFiscais(char* szTable) {
  std::vector<std::string> pieces;
  if (int iResult = iAskPieces(*this, 99, "27", kExportedNonFiscalRoom, pieces)) return iResult;
  // Tested after the query on purpose of order: with a null table the printer is still asked, and
  // its failure is still returned.
  if (szTable == nullptr) return 0;
  CRowWriter out(szTable, kExportedNonFiscalSize);
  const size_t nRows = RowsOf(pieces, 5, kExportedRows, "Tabela nao fiscal");
  for (size_t r = 0; r < nRows; ++r) {
    const std::string* pRow = &pieces[r * 5];
    out.Row(CRow()
                .Number(iNumberOf(pRow[0]), 2)
                .Name(pRow[1], 4)
                .Number(llNumberOf(pRow[2]), 14)
                .Name(pRow[3])
                .Text(pRow[4].substr(0, 1))
                .str());
  }
  for (size_t r = nRows; r < kExportedRows; ++r) {
    // Matches the 36 characters of a real row: blanks for the number, zeros for the 4-character
    // name and the 14-digit value, blanks for the 15-character name and the last letter.
    out.Row("  " + Zeros(18) + std::string(16, ' '));
  }
  return 0;
}

}  // namespace norvane
