// The mirror of a whole builder day of each generation, document by document: each document of
// the ledger is there under its own COO line, with the title lines of its kind (pinned as the
// bytes the layout prints), and each coupon holds the lines the item renderer of the run's
// layout writes for the ledger's items.
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "mfd/mfd_files_fixture.h"
#include "mirror/mirror_items.h"
#include "mirror/mirror_writer.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using Lines = std::vector<std::string>;

Lines SplitLines(const std::string& sText) {
  Lines lines;
  std::string sLine;
  std::istringstream in(sText);
  while (std::getline(in, sLine)) {
    if (!sLine.empty() && sLine.back() == '\r') sLine.pop_back();
    lines.push_back(sLine);
  }
  return lines;
}

// A title centred in the 56 columns of layouts A and B, the odd blank on the right.
std::string Centred(const std::string& s) {
  const size_t nLeft = (56 - s.size()) / 2;
  return std::string(nLeft, ' ') + s + std::string(56 - nLeft - s.size(), ' ');
}

// The first line of a document: date and time, the second counter, the COO at column 56.
std::string CooLine(const stLedgerDocument& d, const char* szSecond, int iSecond) {
  int y, m, dd;
  MfdCivilDate(d.iStartDay, y, m, dd);
  char sz[80];
  int n = std::snprintf(sz, sizeof sz, "%02d/%02d/%04d %02d:%02d:%02d", dd, m, y, d.iStartSeconds / 3600,
                        d.iStartSeconds / 60 % 60, d.iStartSeconds % 60);
  if (szSecond != nullptr) n += std::snprintf(sz + n, sizeof sz - n, "  %s:%06d", szSecond, iSecond);
  std::snprintf(sz + n, sizeof sz - n, "%*sCOO:%06d", 46 - n, "", d.counters.iCoo);
  return sz;
}

// The COO line and the title lines that follow the consumer lines, by document kind.
struct stHead {
  std::string sCooLine;
  Lines titles;
};
stHead HeadOf(const stLedgerDocument& d) {
  const std::string kNotFiscal = "N\xC3O \xC9 DOCUMENTO FISCAL";
  const std::string kVoucher = "COMPROVANTE N\xC3O-FISCAL";
  switch (d.iKind) {
    case kDocAbertura:
    case kDocLeituraX: return {CooLine(d, nullptr, 0), {Centred("LEITURA X")}};
    case kDocReducaoZ: return {CooLine(d, nullptr, 0), {Centred("REDU\xC7\xC3O Z")}};
    case kDocCupom:
      return {CooLine(d, "CCF", d.counters.iCcf),
              {Centred("CUPOM FISCAL"), "ITEM C\xD3" "DIGO          DESCRI\xC7\xC3O                          "}};
    case kDocNaoFiscal: return {CooLine(d, "GNF", d.counters.iGnf), {Centred(kNotFiscal), Centred(kVoucher)}};
    case kDocGerencial:
      return {CooLine(d, "GNF", d.counters.iGnf), {Centred(kNotFiscal), Centred("RELAT\xD3RIO GERENCIAL")}};
    case kDocCredito:
      return {CooLine(d, "GNF", d.counters.iGnf),
              {Centred(kNotFiscal), Centred("COMPROVANTE CR\xC9" "DITO OU"), Centred("D\xC9" "BITO")}};
    case kDocCancelamento:
      if (d.iCancelOperation == 0) {
        return {CooLine(d, "CCF", d.counters.iCcf), {Centred("CUPOM FISCAL"), Centred("CANCELAMENTO")}};
      }
      if (d.iCancelOperation == 8) {
        return {CooLine(d, "GNF", d.counters.iGnf), {Centred(kVoucher), Centred("CANCELAMENTO")}};
      }
      return {CooLine(d, "GNF", d.counters.iGnf),
              {Centred(kNotFiscal), Centred(kVoucher), Centred("ESTORNO MEIO DE PAGAMENTO")}};
    default: return {};
  }
}

// The index of the first line of `want` found as a run in `lines` from nFrom, or npos.
size_t FindRun(const Lines& lines, const Lines& want, size_t nFrom = 0) {
  for (size_t i = nFrom; i + want.size() <= lines.size(); ++i) {
    size_t n = 0;
    while (n < want.size() && lines[i + n] == want[n]) ++n;
    if (n == want.size()) return i;
  }
  return std::string::npos;
}

// The lines the item renderer of the layout writes for a ledger item as it was sold.
Lines RenderedItem(eMfdGeneration eGen, const stLedgerItem& it) {
  CMirrorWriter w;
  w.AllocMirrorBuffer();
  stMirrorItem item{};
  item.iLineForm = kMirrorMultiLineForm;  // the day's descriptions carry no one-line mark
  item.iItem = it.iNumber;
  item.szCode = it.sCode.c_str();
  item.szDescription = it.sDescription.c_str();
  item.llQuantity = it.llQuantity;
  item.iQuantityDecimals = it.iQuantityDecimals;
  item.szUnit = it.sUnit.c_str();
  item.llPrice = it.llUnitPrice;
  item.iPriceDecimals = it.iPriceDecimals;
  item.szTaxCode = it.sTax.c_str();
  // Sold before its adjustments.
  item.llTotal = it.llNet + it.llDiscount - it.llSurcharge;
  if (eGen == eMfdGeneration::Gen3) {
    RenderItemB(w, item);
  } else {
    RenderItem(w, item);
  }
  Lines lines = SplitLines(std::string(w.MirrorText(), w.MirrorLength()));
  w.FreeMirrorBuffer();
  return lines;
}

TEST_F(MfdFilesTest, MirrorHoldsEveryDocumentOfTheLedger) {
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    SCOPED_TRACE(eGen == eMfdGeneration::Gen3 ? "generation 3" : "default");
    CMfdDumpBuilder b(eGen);
    stFilesSelection s;
    s.iCotepeType = 0;
    s.bPaf = 0;
    s.iXmlMask = 0xFFFF;
    s.iSintegraSped = 0;
    ASSERT_EQ(Run(eGen, FilesDayDump(b), s), 0);
    const Lines lines = SplitLines(Read(Out::kOutMirror));
    for (const std::string& sLine : lines) ASSERT_LE(sLine.size(), 56u) << sLine;

    // Each document from its COO line to the next document's.
    std::map<int, std::vector<size_t>> starts;  // COO -> first lines (a copy repeats its voucher's)
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& l = lines[i];
      if (l.size() == 56 && l.compare(46, 4, "COO:") == 0) starts[std::stoi(l.substr(50))].push_back(i);
    }
    for (const stLedgerDocument& d : b.Ledger().documents) {
      const stHead head = HeadOf(d);
      if (head.sCooLine.empty() || d.bSkipped) continue;
      SCOPED_TRACE("COO " + std::to_string(d.counters.iCoo) + ", kind " + std::to_string(d.iKind));
      ASSERT_EQ(starts.count(d.counters.iCoo), 1u);
      const size_t nStart = starts[d.counters.iCoo].front();
      EXPECT_EQ(lines[nStart], head.sCooLine);
      // The titles come after the consumer lines, within the document's head.
      const size_t nTitles = FindRun(lines, head.titles, nStart + 1);
      ASSERT_NE(nTitles, std::string::npos) << head.titles.front();
      EXPECT_LE(nTitles, nStart + 6);
      if (d.iKind != kDocCupom) continue;
      size_t nAt = nTitles;
      for (const stLedgerItem& it : d.items) {
        if (it.llCancelledAmount != 0) continue;  // the ledger keeps the quantity left
        SCOPED_TRACE("item " + std::to_string(it.iNumber));
        const Lines want = RenderedItem(eGen, it);
        ASSERT_FALSE(want.empty());
        const size_t nFound = FindRun(lines, want, nAt);
        ASSERT_NE(nFound, std::string::npos) << want.front();
        nAt = nFound + want.size();
      }
    }
  }
}

}  // namespace
}  // namespace norvane::test
