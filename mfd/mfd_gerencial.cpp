// The Relatório Gerencial of both generations (template 7, and 27 with its explicit date in the
// default generation): free text under a report's name, and the printed programming reports that
// add payment means, tax rates, non-fiscal totalizers and reports, switch summer time and the
// user's logo and name the operator, changing those tables for the rest of the run.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "mfd/mfd_document_reader.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

constexpr int kReportKind = 3;
constexpr int kEnd = 1155;
constexpr int kEndWithDate = 1175;
constexpr int kResyncAttempts = 14;
constexpr int32_t kReportCounterLimit = 9999;
constexpr int kNoticeEvery = 10;
constexpr int kFirstLineCount = 2;  // the report's head takes two lines before the first text
constexpr uint8_t kBlockCharacter = 0xDB;
constexpr uint8_t kPrintOperatorBit = 0x01;  // generation 3: the operator's line is printed
constexpr size_t kPrintedLine = 64;

constexpr int kMeansTemplate = 1723;
constexpr int kRateTemplate = 1724;
constexpr int kSummerTimeTemplate = 1725;
constexpr int kTotaliserTemplate = 1727;
constexpr int kReportTemplate = 1729;
constexpr int kLogoTemplate = 1901;

constexpr const char* kNotice = "N\xC3O \xC9 DOCUMENTO FISCAL";
constexpr const char* kBlank = " ";
constexpr const char* kNumberLabel = "Nro.:";

bool bProgramming(int iTemplate) {
  switch (iTemplate) {
    case kMeansTemplate:
    case kRateTemplate:
    case kSummerTimeTemplate:
    case kTotaliserTemplate:
    case kReportTemplate:
    case 1883:
    case kLogoTemplate:
      return true;
    default:
      return false;
  }
}

// A 1-based table number from the stream, as a 0-based index, or -1 when it names no entry.
int iTableIndex(int iNumber, int iEntries) { return iNumber >= 1 && iNumber <= iEntries ? iNumber - 1 : -1; }

}  // namespace

// Reads one document from its head to its end template: iRead steps the counters, sends the
// header, takes the programming records that lead the body, then loops over events and text lines
// until an end template, and only then sends the trailer. The programming records write straight
// into the tables and state held by the parser, while the line count and head flags belong to this
// one document.
class CMfdGerencialReader : public CMfdDocumentReader {
 public:
  using CMfdDocumentReader::CMfdDocumentReader;
  int iRead();

 private:
  void StepReportCounters(int iReport);
  // One programming report: its printed lines and its effect.
  void Programming(int iTemplate);
  void Print(const char* szFormat, const char* szLabel, const char* szValue);
  void PrintNumber(int iNumber);
  void ReadName(char (&szName)[kMfdNameSlot]);
  void Logo(bool bPrint);
  void TextLine();
  void CountLine();
  // After a template the body does not know at iAt: 0 when an end template follows within the
  // next 14 bytes (the cursor then stands on it), else 1.
  int iResynchronise(int64_t llAt, int iTemplate);
  bool bEnd(int iTemplate) const { return iTemplate == kEnd || (!m_bGen3 && iTemplate == kEndWithDate); }

  uint8_t m_bHeadFlags = 0;
  // Lines counted towards the next notice, 0 to kNoticeEvery; at kNoticeEvery a notice is due
  // before the next text.
  int m_iLineCount = kFirstLineCount;
};

// Steps the report's own count, which goes from 9999 back to 1, and in generation 3 makes it the
// current CER. The default generation also steps a slot of the counter block and takes the CER
// from there. A number outside the table leaves generation 3's CER as it was.
void CMfdGerencialReader::StepReportCounters(int iReport) {
  const int iEntry = iTableIndex(iReport, kMfdReports);
  int32_t iTableCount = 0;
  if (iEntry >= 0) {
    int32_t& iCount = m_p.NameTables().aReport[iEntry].iCount;
    iCount = iCount >= kReportCounterLimit ? 1 : iCount + 1;
    iTableCount = iCount;
  }
  if (m_bGen3) {
    if (iEntry >= 0) m_p.SetCounter(eMfdCounter::kCurrentCer, iTableCount);
    return;
  }
  // The printer's own slot formula, which stays within the 20 CERs whatever the number.
  const int iDistance = iReport - 1 < 0 ? 1 - iReport : iReport - 1;
  // Report 1 has distance 0 and report 2 distance 1; report 0 also has distance 1, so it shares
  // report 2's slot.
  const int iSlot = m_p.Generation().data.counters.aiPosition[static_cast<int>(eMfdCounter::kReportCer)] +
                    iDistance % kMfdReportCers;
  int32_t& iCer = m_p.CounterBlock().ai[iSlot];
  // Added as unsigned, so that a counter at the 32-bit limit wraps instead of overflowing a signed
  // value.
  iCer = static_cast<int32_t>(static_cast<uint32_t>(iCer) + 1u);
  m_p.SetCounter(eMfdCounter::kCurrentCer, iCer);
}

void CMfdGerencialReader::Print(const char* szFormat, const char* szLabel, const char* szValue) {
  char szLine[kPrintedLine];
  std::snprintf(szLine, sizeof szLine, szFormat, szLabel, szValue);
  SendText(kReportKind, szLine);
}

void CMfdGerencialReader::PrintNumber(int iNumber) {
  char szLine[kPrintedLine];
  std::snprintf(szLine, sizeof szLine, "%-36.36s%20d", kNumberLabel, iNumber);
  SendText(kReportKind, szLine);
}

void CMfdGerencialReader::ReadName(char (&szName)[kMfdNameSlot]) {
  m_c.nReadText(szName, sizeof szName);
  m_p.iConvert(szName);
}

void CMfdGerencialReader::Logo(bool bPrint) {
  SendText(kReportKind, bPrint ? "Logotipo do Usu\xE1rio - Imprimir" : "Logotipo do Usu\xE1rio - N\xE3o Imprimir");
  m_p.DocumentState().bLogo = bPrint ? 1 : 0;
}

// A case that carries a table number reads all of its record's fields before it tests that number,
// so the cursor has passed the whole record even when the number names no entry; the lines are
// still printed then, and just the table stays unchanged.
void CMfdGerencialReader::Programming(int iTemplate) {
  stMfdNameTables& names = m_p.NameTables();
  switch (iTemplate) {
    case kMeansTemplate: {
      const uint8_t bLinked = m_c.bReadByte();
      const int iNumber = m_c.bReadByte();
      char szName[kMfdNameSlot];
      ReadName(szName);
      SendText(kReportKind, "MEIOS DE PAGAMENTO - INCLUS\xC3O");
      SendText(kReportKind, kBlank);
      PrintNumber(iNumber);
      Print("%-36.36s%20.20s", "Meio de Pagamento:", szName);
      Print("%-36.36s%20.20s", "Vinculado a CCD:", bLinked == 1 ? "SIM" : "N\xC3O");
      const int iEntry = iTableIndex(iNumber, kMfdPaymentMeans);
      if (iEntry < 0) break;
      stMfdPaymentMeans& means = names.aPayment[iEntry];
      // The number may already be in use: the entry starts over with a zero amount under the new
      // name.
      means.llAmount = 0;
      SetSlot(means.szName, std::string_view(szName));
      means.bLinked = bLinked != 0 ? 1 : 0;
      break;
    }
    case kRateTemplate: {
      const bool bIcms = m_c.bReadByte() == 1;
      const int iRate = static_cast<int>(m_c.dwReadLe(2));
      const char cKind = bIcms ? 'T' : 'S';
      stTaxRateEntry* aTax = m_p.Accounts().aTax;
      // The next letter follows from how many codes of this kind the table holds: with two T codes
      // present, k is 2 and the new code is Tc.
      int k = 0;
      for (int i = 0; i < kMfdProgrammedRates; ++i) {
        if (aTax[i].szCode[0] == cKind) ++k;
      }
      const char cLetter = static_cast<char>('a' + k);
      char szLine[kPrintedLine];
      SendText(kReportKind, bIcms ? "ICMS - INCLUS\xC3O" : "ISSQN - INCLUS\xC3O");
      SendText(kReportKind, kBlank);
      std::snprintf(szLine, sizeof szLine, "%-54.54s%c%c", "S\xEDmbolo da Al\xEDquota:", cKind, cLetter);
      SendText(kReportKind, szLine);
      std::snprintf(szLine, sizeof szLine, "%-36.36s%17d,%02d", "Valor da Al\xEDquota (%):", iRate / 100, iRate % 100);
      SendText(kReportKind, szLine);
      Print("%-36.36s%20.20s", "Situa\xE7\xE3o Tribut\xE1ria:", bIcms ? "ICMS" : "ISSQN");
      for (int i = 0; i < kMfdProgrammedRates; ++i) {
        // The first empty entry takes the code; when none is free, the lines are printed and the
        // rate is not kept.
        if (aTax[i].szCode[0] != 0) continue;
        aTax[i].szCode[0] = cKind;
        aTax[i].szCode[1] = cLetter;
        aTax[i].szCode[2] = 0;
        aTax[i].iRate = iRate;
        break;
      }
      break;
    }
    case kSummerTimeTemplate: {
      const uint8_t bValue = m_c.bReadByte();
      SendText(kReportKind, bValue == 1 ? "Hor\xE1rio de Ver\xE3o - Entrada" : "Hor\xE1rio de Ver\xE3o - Sa\xED" "da");
      m_p.DocumentState().bDaylight = bValue != 0 ? 1 : 0;
      break;
    }
    case kTotaliserTemplate: {
      const int iKind = m_c.bReadByte();
      const int iNumber = m_c.bReadByte();
      char szName[kMfdNameSlot];
      ReadName(szName);
      SendText(kReportKind, "TOTALIZADORES N\xC3O FISCAIS - INCLUS\xC3O");
      SendText(kReportKind, kBlank);
      PrintNumber(iNumber);
      Print("%-36.36s%20.20s", "Opera\xE7\xE3o:", szName);
      const int iEntry = iTableIndex(iNumber, kMfdNonFiscalTotalisers);
      if (iEntry < 0) break;
      stMfdNonFiscalTotaliser& totaliser = names.aNonFiscal[iEntry];
      totaliser.iCount = 0;
      totaliser.iKind = iKind;
      totaliser.llAmount = 0;
      SetSlot(totaliser.szName, std::string_view(szName));
      break;
    }
    case kReportTemplate: {
      const int iNumber = m_c.bReadByte();
      char szName[kMfdNameSlot];
      ReadName(szName);
      SendText(kReportKind, "RELAT\xD3RIO GERENCIAL - INCLUS\xC3O");
      SendText(kReportKind, kBlank);
      PrintNumber(iNumber);
      Print("%-36.36s%20.20s", "Relat\xF3rio:", szName);
      const int iEntry = iTableIndex(iNumber, kMfdReports);
      if (iEntry < 0) break;
      // From 0, so that the first use of the report brings its count to 1.
      names.aReport[iEntry].iCount = 0;
      SetSlot(names.aReport[iEntry].szName, std::string_view(szName));
      break;
    }
    case kOperatorTemplate:
      // The operator is read in either case; the head's flag decides just whether the line is
      // printed.
      ReadOperator();
      if (!m_bGen3 || (m_bHeadFlags & kPrintOperatorBit)) {
        Print("%-36.36s%20.20s", "Operador:", m_p.CompanyTexts().szOperator);
      }
      break;
    case kLogoTemplate:
      if (m_bGen3) {
        Logo(m_c.bReadByte() != 0);
      } else {
        // The default generation reads no state byte here, so the record switches the logo to the
        // opposite of the state held.
        Logo(m_p.DocumentState().bLogo != 1);
      }
      break;
    default:
      break;
  }
}

// Counts a blank line and sends the notice at once when it is the tenth. The test is for equality,
// so the count must be below ten on entry, which TextLine sees to.
void CMfdGerencialReader::CountLine() {
  if (++m_iLineCount == kNoticeEvery) {
    SendText(kReportKind, kNotice, 1);
    m_iLineCount = 0;
  }
}

// Prints one text after iCount - 1 blank lines. The text itself only raises the count, so a notice
// that falls due with it waits for the next text, and none follows the last one. From the starting
// 2, eight single lines reach 10 and the ninth is preceded by the notice.
void CMfdGerencialReader::TextLine() {
  const int iCount = m_c.bReadByte();
  char szLine[CMfdParserCore::kMfdTextLineSize] = {};
  m_c.nReadText(szLine, sizeof szLine);
  size_t n = strnlen(szLine, sizeof szLine);
  if (m_bGen3 && n > 0 && szLine[n - 1] == '\r') szLine[--n] = 0;
  for (size_t i = 0; i < n; ++i) {
    // The cast matters where char is signed: 0xDB would otherwise be negative and never match. The
    // swap comes before the text is converted or expanded, while n still measures it.
    if (static_cast<uint8_t>(szLine[i]) == kBlockCharacter) szLine[i] = '*';
  }
  if (m_bGen3) {
    m_p.ExpandTextReferences(szLine, sizeof szLine);
  } else {
    m_p.iConvert(szLine);
  }
  if (m_iLineCount == kNoticeEvery) {
    SendText(kReportKind, kNotice, 1);
    m_iLineCount = 0;
  }
  for (int i = 1; i < iCount; ++i) {
    SendText(kReportKind, kBlank);
    CountLine();
  }
  SendText(kReportKind, szLine);
  ++m_iLineCount;
}

int CMfdGerencialReader::iResynchronise(int64_t llAt, int iTemplate) {
  for (int i = 1; i <= kResyncAttempts; ++i) {
    // Set to 0 each round, which is no end template, so a read that stores nothing cannot match on
    // an older value.
    uint32_t dwFound = 0;
    m_c.iGetLeInt(llAt + i, 2, dwFound);
    if (!bEnd(static_cast<int>(dwFound))) continue;
    m_c.SetCursor(llAt + i);
    WriteDumpReport(llAt + i, iTemplate);
    return 0;
  }
  // The reading goes back 15 bytes from where the search stopped, which is the unknown
  // template itself; the loop reports it there.
  m_c.SetCursor(llAt + 2);
  return 1;
}

int CMfdGerencialReader::iRead() {
  ClearConsumer();
  stMfdStamp head;
  m_bHeadFlags = ReadHead(head);
  const int iReport = m_c.bReadByte();
  StepReportCounters(iReport);
  const int iEntry = iTableIndex(iReport, kMfdReports);
  // The name is the one held before this document's own programming records, which are read
  // further down.
  m_p.EmitDocumentHeader(kReportKind, head.iDay, head.iSeconds, iEntry >= 0 ? m_p.Names().aReport[iEntry].szName : "",
                         m_bGen3 ? m_p.Setup().iConfigured : 0);

  // Generation 3 prints any number of programming reports in a row, the default one at most one.
  do {
    const int iTemplate = m_c.iNextTemplate();
    if (!bProgramming(iTemplate)) {
      // The template just read is not a programming one; going back two bytes leaves it for the
      // body loop to read again.
      m_c.Skip(-2);
      break;
    }
    Programming(iTemplate);
  } while (m_bGen3);

  int iTemplate;
  for (;;) {
    iTemplate = m_c.iNextTemplate();
    const int64_t llAt = m_c.Cursor() - 2;  // after the read: it may have moved the window
    if (bEnd(iTemplate)) break;
    if (bEvent(iTemplate)) {
      m_p.ParseEvent(iTemplate, m_c, CMfdParserCore::iDocumentBit(kReportKind));
    } else if (bTextLine(iTemplate)) {
      TextLine();
    } else if (m_bGen3 && iTemplate == kLogoTemplate) {
      // Generation 3 may switch the logo between texts too, not just ahead of them.
      Programming(iTemplate);
    } else if (iResynchronise(llAt, iTemplate) != 0) {
      // Giving up here skips the trailer and the closing record, so those go out only for a
      // document whose end was found.
      return 1;
    }
  }
  stMfdStamp end;
  ReadEnd(iTemplate, kEndWithDate, end);
  m_p.EmitDocumentTrailer(kReportKind, head.iDay, head.iSeconds, end.iDay, end.iSeconds, 0);
  SendOtherDocument("RG", end, iCounter(eMfdCounter::kGnf), iCounter(eMfdCounter::kGrg), 0);
  return 0;
}

int CMfdParserCore::iParseRelatorioGerencial(CMfdCursor& cursor, int iTemplate) {
  // A new reader for each document, so its line count starts at kFirstLineCount again.
  return CMfdGerencialReader(*this, cursor, iTemplate).iRead();
}

}  // namespace norvane
