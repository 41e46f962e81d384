// The generation 4 Relatório Gerencial (template 7): free text under a report's name, preceded
// by the printed programming reports that add payment means, tax rates, non-fiscal totalizers
// and reports, switch summer time and the user's logo, name the operator and show the
// totalizers switched on. What a programming report adds changes the tables at once, for the
// rest of the run.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "mfd/mfd4_parser.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

constexpr int kReportKind = 3;
constexpr int32_t kReportBit = 16;
constexpr int kEnd = 1155;
constexpr int kResyncBytes = 14;
constexpr int32_t kReportCountLimit = 9999;
constexpr int kNoticeEvery = 10;
// With this start the first notice comes ahead of the ninth line of text. Later ones follow ten
// lines apart, because the count then restarts at 0.
constexpr int kFirstLineCount = 2;  // the report's head counts as two lines
constexpr uint8_t kBlockCharacter = 219;
constexpr uint8_t kPrintOperatorBit = 0x01;
constexpr size_t kPrintedLine = 96;  // 56 columns, and room for any number the format may get
constexpr size_t kTextLine = 257;  // a printed line of at most 256 characters
constexpr int kDocumentValueBytes = 32;
constexpr int kSkippedBytes7 = 8;

constexpr int kMeansTemplate = 1723;
constexpr int kRateTemplate = 1724;
constexpr int kSummerTimeTemplate = 1725;
constexpr int kTotalizerTemplate = 1727;
constexpr int kReportTemplate = 1729;
constexpr int kOperatorTemplate = 1883;
constexpr int kLogoTemplate = 1901;
constexpr int kTotalizersOnTemplate = 1964;
constexpr int kSeparatedTextTemplate = 1951;
constexpr int kDocumentValueTemplate = 1956;
constexpr int kSkipTemplate = 7;
constexpr int kFirstEvent = 1902, kLastEvent = 1904;
constexpr int kFirstTextLine = 1993, kLastTextLine = 2145;

constexpr const char* kNotice = "N\xC3O \xC9 DOCUMENTO FISCAL";
constexpr const char* kBlank = " ";
constexpr const char* kNumberLabel = "Nro.:";

// 1964: the bit of each totalizer in its group's byte, in the order they are printed.
struct stTotalizerBit {
  const char* szName;
  int iGroup;  // 0: the first byte, 1: the second
  int iBit;
};
constexpr stTotalizerBit kTotalizersOn[] = {{"F2", 0, 1},  {"I2", 0, 0},  {"N2", 0, 2},  {"FS2", 0, 4},
                                            {"IS2", 0, 3}, {"NS2", 0, 5}, {"F3", 1, 1},  {"I3", 1, 0},
                                            {"N3", 1, 2},  {"FS3", 1, 4}, {"IS3", 1, 3}, {"NS3", 1, 5}};

// Must agree with the switch in ProgramFromReport: a template accepted here without a case there
// would be taken while its fields stay unread, and the next template would be read from the middle
// of them.
bool bProgramming(int iTemplate) {
  switch (iTemplate) {
    case kMeansTemplate:
    case kRateTemplate:
    case kSummerTimeTemplate:
    case kTotalizerTemplate:
    case kReportTemplate:
    case kOperatorTemplate:
    case kLogoTemplate:
    case kTotalizersOnTemplate:
      return true;
    default:
      return false;
  }
}

// A 1-based table number from the stream as a 0-based index, or -1 when it names no entry.
int iTableIndex(int iNumber, int iEntries) { return iNumber >= 1 && iNumber <= iEntries ? iNumber - 1 : -1; }

// Label and value fill 56 columns, 36 to the left and 20 to the right. The precisions cut a longer
// text, so the value column stays in place.
void FormatLine(char (&szLine)[kPrintedLine], const char* szLabel, const char* szValue) {
  std::snprintf(szLine, sizeof szLine, "%-36.36s%20.20s", szLabel, szValue);
}

}  // namespace

// Reads one programming record, prints its lines in the report and then changes the tables. The
// fields are read in the order they are stored, and completely, before a table number is judged: a
// record with a bad number still has to be passed for the next template to be found.
void CMfdParser4::ProgramFromReport(CMfdCursor& cursor, int iTemplate, uint8_t bFlags) {
  stMfd4Accounts& acc = m_accounts;
  char szLine[kPrintedLine];
  auto name = [this, &cursor](char (&szName)[32]) {
    cursor.nReadText(szName, sizeof szName);
    iConvert(szName);
  };
  // This helper and the next one share szLine, so a line must be sent before another is formatted.
  auto number = [&](int iNumber) {
    std::snprintf(szLine, sizeof szLine, "%-36.36s%20d", kNumberLabel, iNumber);
    SendText(kReportBit, szLine);
  };
  auto labelled = [&](const char* szLabel, const char* szValue) {
    FormatLine(szLine, szLabel, szValue);
    SendText(kReportBit, szLine);
  };
  switch (iTemplate) {
    case kMeansTemplate: {
      const uint8_t bLinked = cursor.bReadByte();
      const int iNumber = cursor.bReadByte();
      char szName[32];
      name(szName);
      SendText(kReportBit, kBlank);
      SendText(kReportBit, "MEIOS DE PAGAMENTO - INCLUS\xC3O");
      SendText(kReportBit, kBlank);
      number(iNumber);
      labelled("Meio de Pagamento:", szName);
      labelled("Vinculado a CCD:", bLinked == 1 ? "SIM" : "N\xC3O");
      SendText(kReportBit, kBlank);
      const int iEntry = iTableIndex(iNumber, kMfd4PaymentMeans);
      // The lines are printed already. A number outside the table changes nothing in the accounts.
      if (iEntry < 0) break;
      stMfd4PaymentMeans& means = acc.aPayment[iEntry];
      SetSlot(means.szName, std::string_view(szName));
      means.bLinked = bLinked;
      // The slot now stands for a newly programmed means, so an amount gathered under its former
      // name must not carry over. The totalizers and reports below restart for the same reason.
      means.llAmount = 0;
      break;
    }
    case kRateTemplate: {
      const bool bIcms = cursor.bReadByte() == 1;
      const int32_t iRate = static_cast<int32_t>(cursor.dwReadLe(2));
      const char cKind = bIcms ? 'T' : 'S';
      // Counts the entries of this kind, which gives the new rate its number and its letter. With
      // three T entries in the table the line shows "T4" and the stored symbol is "Td".
      int j = 0;
      for (int i = 0; i < kMfd4ProgrammableRates; ++i) {
        if (acc.aTax[i].szSymbol[0] == cKind) ++j;
      }
      SendText(kReportBit, bIcms ? "ICMS - INCLUS\xC3O" : "ISSQN - INCLUS\xC3O");
      SendText(kReportBit, kBlank);
      // The label gives up a column to a two-digit number.
      std::snprintf(szLine, sizeof szLine, j > 8 ? "%-53.53s%c%d" : "%-54.54s%c%d", "S\xEDmbolo da Al\xEDquota:", cKind,
                    j + 1);
      SendText(kReportBit, szLine);
      std::snprintf(szLine, sizeof szLine, "%-36.36s%17d,%02d", "Valor da Al\xEDquota (%):", iRate / 100, iRate % 100);
      SendText(kReportBit, szLine);
      labelled("Situa\xE7\xE3o Tribut\xE1ria:", bIcms ? "ICMS" : "ISSQN");
      // ICMS and ISSQN rates share one table, so the slot is the first free one of either kind and
      // may differ from j. When no slot is free the rate is printed but not stored.
      for (int i = 0; i < kMfd4ProgrammableRates; ++i) {
        stMfd4TaxRate& rate = acc.aTax[i];
        if (rate.szSymbol[0] != '\0') continue;
        rate.szSymbol[0] = cKind;
        rate.szSymbol[1] = static_cast<char>('a' + j);
        rate.szSymbol[2] = '\0';
        rate.iRate = iRate;
        break;
      }
      break;
    }
    case kSummerTimeTemplate: {
      const uint8_t bValue = cursor.bReadByte();
      SendText(kReportBit, bValue == 1 ? "Hor\xE1rio de Ver\xE3o - Entrada" : "Hor\xE1rio de Ver\xE3o - Sa\xED" "da");
      m_bDocFlag = bValue != 0;
      break;
    }
    case kTotalizerTemplate: {
      const int iKind = cursor.bReadByte();
      const int iNumber = cursor.bReadByte();
      char szName[32];
      name(szName);
      SendText(kReportBit, "TOTALIZADORES N\xC3O FISCAIS - INCLUS\xC3O");
      SendText(kReportBit, kBlank);
      number(iNumber);
      labelled("Opera\xE7\xE3o:", szName);
      const int iEntry = iTableIndex(iNumber, kMfd4NonFiscalTotalizers);
      if (iEntry < 0) break;
      stMfd4NonFiscalTotalizer& totalizer = acc.aNonFiscal[iEntry];
      SetSlot(totalizer.szName, std::string_view(szName));
      totalizer.iKind = iKind;
      totalizer.iCount = 0;
      totalizer.llAmount = 0;
      break;
    }
    case kReportTemplate: {
      const int iNumber = cursor.bReadByte();
      char szName[32];
      name(szName);
      SendText(kReportBit, "RELAT\xD3RIO GERENCIAL - INCLUS\xC3O");
      SendText(kReportBit, kBlank);
      number(iNumber);
      labelled("Relat\xF3rio:", szName);
      const int iEntry = iTableIndex(iNumber, kMfd4Reports);
      if (iEntry < 0) break;
      SetSlot(acc.aReport[iEntry].szName, std::string_view(szName));
      acc.aReport[iEntry].iCount = 0;
      break;
    }
    case kOperatorTemplate:
      // The operator's slot holds 20 characters; a longer text is cut there.
      cursor.nReadText(m_owner.szOperator, sizeof m_owner.szOperator);
      iConvert(m_owner.szOperator);
      // The operator is kept even when this bit is clear: the trailer passes the name on whether
      // or not a line was printed here.
      if (bFlags & kPrintOperatorBit) labelled("Operador:", m_owner.szOperator);
      break;
    case kLogoTemplate:
      SendText(kReportBit, cursor.bReadByte() != 0 ? "Logotipo do Usu\xE1rio - Imprimir"
                                                   : "Logotipo do Usu\xE1rio - N\xE3o Imprimir");
      break;
    case kTotalizersOnTemplate: {
      // The elements of a braced list are evaluated from left to right, so the first byte read is
      // group 0.
      const uint8_t abBits[2] = {cursor.bReadByte(), cursor.bReadByte()};
      SendText(kReportBit, "TOTALIZADOR - INCLUS\xC3O", 0, false);
      for (const stTotalizerBit& t : kTotalizersOn) {
        // With the bytes 0x05 and 0x02 the lines are I2, N2 and F3: bits 0 and 2 of the first byte
        // and bit 1 of the second, in the order of the table.
        if ((abBits[t.iGroup] >> t.iBit) & 1) {
          FormatLine(szLine, "Simbolo do totalizador:", t.szName);
          SendText(kReportBit, szLine, 0, false);
        }
      }
      break;
    }
    default:
      break;
  }
}

// Reads the opening fields, then the programming records, then the text lines up to the end
// template, and last the closing fields. It returns 1 when the body cannot be read. The header has
// gone out by then, but no trailer follows.
int CMfdParser4::iParseRelatorioGerencial(CMfdCursor& cursor, int /*iTemplate*/) {
  FlushStagedVoucher();
  ClearCustomer();
  const uint8_t bFlags = cursor.bReadByte();
  const int32_t iStartDay = static_cast<int32_t>(cursor.dwReadLe(2));
  const uint32_t dwStart = cursor.dwReadLe(4);
  const int32_t iStartSeconds = dwStart > INT32_MAX ? INT32_MAX : static_cast<int32_t>(dwStart);
  // A number that names no report gives an empty title and counts nowhere.
  const int iEntry = iTableIndex(cursor.bReadByte(), kMfd4Reports);
  const char* szTitle = "";
  if (iEntry >= 0) {
    stMfd4Report& report = m_accounts.aReport[iEntry];
    // The count goes into the counter block before the header, which copies that block. Stepped
    // later, the header would show the count of the report's previous issue.
    StepCounter(report.iCount, kReportCountLimit);
    m_counters.ai[kTotalsCerBC] = report.iCount;
    // Points into the table itself. The header below uses it before a programming record can
    // rename the report, so the title is the name in force when the document began.
    szTitle = report.szName;
  }
  EmitDocumentHeader(kReportKind, iStartDay, iStartSeconds, szTitle, m_iHeaderOption, bFlags);

  // The text is held in the parser and sent once, after the end template. A later record replaces
  // an earlier one.
  auto separatedText = [this, &cursor]() {
    cursor.nReadText(m_owner.szSeparatedText, sizeof m_owner.szSeparatedText);
    iConvert(m_owner.szSeparatedText);
  };
  auto documentValue = [this, &cursor]() {
    iStoreBase64Value(cursor);
    // Storing the value does not move the cursor.
    cursor.Skip(kDocumentValueBytes);
  };
  for (;;) {
    const int iTemplate = cursor.iNextTemplate();
    if (iTemplate == kSeparatedTextTemplate) {
      separatedText();
    } else if (iTemplate == kDocumentValueTemplate) {
      documentValue();
    } else if (bProgramming(iTemplate)) {
      ProgramFromReport(cursor, iTemplate, bFlags);
    } else {
      // The first template of another kind belongs to the body, so its two bytes are given back
      // and the loop below reads it again.
      cursor.Skip(-2);
      break;
    }
  }

  int iLines = kFirstLineCount;
  // Restarts the count too, so the notice itself is not counted as a line.
  auto notice = [&]() {
    SendText(kReportBit, kNotice, 1);
    iLines = 0;
  };
  for (;;) {
    const int iTemplate = cursor.iNextTemplate();
    const int64_t llAt = cursor.Cursor() - 2;  // after the read: it may have moved the window
    if (iTemplate == kEnd) break;
    if (iTemplate >= kFirstTextLine && iTemplate <= kLastTextLine) {
      const int iCount = cursor.bReadByte();
      char szText[kTextLine] = {};
      cursor.nReadText(szText, sizeof szText);
      size_t n = strnlen(szText, sizeof szText);
      for (size_t i = 0; i < n; ++i) {
        if (static_cast<uint8_t>(szText[i]) == kBlockCharacter) szText[i] = '*';
      }
      // Shortens n along with the text. This is done before the references are expanded, while n
      // still describes the text.
      if (n > 0 && szText[n - 1] == '\r') szText[--n] = '\0';
      ExpandTextReferences(szText, sizeof szText);
      // Tested ahead of the line, not behind it, so a report that ends on its tenth line gets no
      // notice after its last text.
      if (iLines == kNoticeEvery) notice();
      // The count is the number of line advances, and the text takes the last of them. A count of
      // 3 sends two blank lines and then the text, while 0 and 1 send no blank. A text is sure to
      // follow these blanks, so the notice can go out at once here.
      for (int i = 1; i < iCount; ++i) {
        SendText(kReportBit, kBlank);
        if (++iLines == kNoticeEvery) notice();
      }
      SendText(kReportBit, szText);
      ++iLines;
    } else if (iTemplate >= kFirstEvent && iTemplate <= kLastEvent) {
      // The report's bit files the event under this document.
      ParseEvent(iTemplate, cursor, kReportBit);
    } else if (iTemplate == kSkipTemplate) {
      cursor.Skip(kSkippedBytes7);
    } else if (iTemplate == kSeparatedTextTemplate) {
      separatedText();
    } else if (iTemplate == kDocumentValueTemplate) {
      documentValue();
    } else if (iTemplate == kLogoTemplate) {
      // The logo record is the one programming record accepted among the text lines. The others
      // are taken only ahead of the first line.
      ProgramFromReport(cursor, iTemplate, bFlags);
    } else {
      // Re-synchronise on an end template within the next 14 bytes; the report shows the
      // template that could not be read.
      int i = 1;
      // Starts one byte behind the unread template and tries each offset up to 14, since lost
      // bytes can leave the end template at an odd distance. The word is put together low byte
      // first, as the stream stores it.
      for (; i <= kResyncBytes; ++i) {
        uint8_t abWord[2];
        cursor.CopyAhead(llAt + i, abWord, sizeof abWord);  // a look ahead, not a field
        if ((abWord[0] | abWord[1] << 8) == kEnd) break;
      }
      if (i > kResyncBytes) {
        cursor.SetCursor(llAt + 2);  // the loop reports the template and ends
        return 1;
      }
      m_pReport->WriteDumpReportWhole(cursor, llAt, static_cast<uint16_t>(iTemplate));
      // Stands on the end template, which the next turn of the loop reads and leaves by.
      cursor.SetCursor(llAt + i);
    }
  }

  const uint8_t bEndFlags = cursor.bReadByte();
  const int32_t iEndDay = static_cast<int32_t>(cursor.dwReadLe(2));
  const uint32_t dwEnd = cursor.dwReadLe(4);
  const int32_t iEndSeconds = dwEnd > INT32_MAX ? INT32_MAX : static_cast<int32_t>(dwEnd);
  if (!m_bAfterIntervention) {
    EmitSeparatedText(m_iMovementDate, iRangeNumber(), kReportBit, m_owner.szSeparatedText);
  }
  EmitDocumentTrailer(kReportKind, iStartDay, iStartSeconds, iEndDay, iEndSeconds, false, bEndFlags, false);
  // Sent behind the trailer, from counters that were settled before the header.
  EmitOtherDocument(m_counters.ai[kTotalsCrzBC], "RG", m_counters.ai[kTotalsGnfBC], m_counters.ai[kTotalsGrgBC], 0, 0,
                    iEndDay, iEndSeconds);
  return 0;
}

}  // namespace norvane
