// The configuration block that follows the start stamp of the day opening, the interventions,
// the readings and the generation 3 configuration event: a run of sub-templates, each read by
// its row of the table below in the parser's generation, up to the template that ends the block.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "frame/library_log.h"
#include "mfd/mfd_field_domains.h"
#include "mfd/mfd_formats.h"
#include "mfd/mfd_parser.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

constexpr int kTableEntries = 20;          // payment means, totalisers and reports
constexpr int kGen3Rates = 18;
constexpr int kGen3DayTotals = 18;
constexpr int kFirstConfiguredTotal = 11;  // F1 .. NS1 are the 12th to 17th day totals
constexpr int kUntaxedEntries = kMfdTaxRates - kMfdProgrammedRates;
constexpr int64_t kGtHighUnit = 100000000000000LL;  // 10^14
constexpr int32_t kCooModulus = 1000000;
constexpr int kLayoutDigitFromVersion = 2;
constexpr int kReportCountFollows = 1994;
constexpr int kReportCountDigits = 4;
constexpr int kEndFirst = 1149;
constexpr int kEndLastDefault = 1181;
constexpr int kEndLastGen3 = 1162;
constexpr int kEndGen3Event = 1924;
constexpr int kNameRead = kMfdNameSlot;    // names keep 31 characters

// A default-generation counter: the two highest bits of its first byte give its whole length
// in bytes, that byte included (00 is read as 1); the rest is a big-endian number.
int32_t iWidthCounter(CMfdCursor& cursor) {
  const uint8_t bFirst = cursor.bReadByte();
  int iWidth = bFirst >> 6;
  if (iWidth == 0) iWidth = 1;
  uint32_t dwValue = bFirst & 0x3F;
  for (int i = 1; i < iWidth; ++i) dwValue = (dwValue << 8) | cursor.bReadByte();
  return static_cast<int32_t>(dwValue);
}

// "T" and a lower-case letter for an ICMS rate, "S" and the letter in lower case for the others.
void RateSymbol(uint8_t bLetter, char (&szCode)[kMfdTaxCodeSlot]) {
  if (bLetter >= 'a' && bLetter <= 'z') {
    szCode[0] = 'T';
    szCode[1] = static_cast<char>(bLetter);
  } else {
    szCode[0] = 'S';
    szCode[1] = static_cast<char>(bLetter >= 'A' && bLetter <= 'Z' ? bLetter - 'A' + 'a' : bLetter);
  }
  szCode[2] = 0;
  szCode[3] = 0;
}

// Skips a text the tables have no room for.
void SkipText(CMfdCursor& cursor) {
  char c;
  cursor.nReadText(&c, 1);
}

}  // namespace

// What a configuration block may change.
struct stMfdSnapshot {
  int32_t iMovementDate;
  stMfdCounters counters;
  stMfdCompanyTexts company;
  stMfdNameTables names;
  stMfdIdentification ident;
  stMfdDocumentState document;
  stMfdAccounts accounts;
  stMfdSetup setup;
};

// The sub-template readers, with the parser's own access.
class CMfdConfigurationReader {
 public:
  using Reader = void (*)(CMfdParserCore& p, CMfdCursor& c);
  enum : uint8_t { kDefault = 1, kGen3 = 2, kBoth = 3 };
  struct stRow {
    int iTemplate;
    uint8_t fGenerations;  // the generations that know the sub-template
    Reader pRead;
    Reader pGen3;          // generation 3's own reader; null: the same as the default one
  };

  static int iRead(CMfdParserCore& p, CMfdCursor& c);
  // The sub-templates up to the end template: 0, or 1 at one it does not know or whose field lies
  // outside its domain.
  static int iReadBlock(CMfdParserCore& p, CMfdCursor& c);

 private:
  static bool bGen3(const CMfdParserCore& p) { return p.m_generation.data.bGeneration3; }
  static void ReadName(CMfdParserCore& p, CMfdCursor& c, char (&szName)[kMfdNameSlot]) {
    c.nReadText(szName, kNameRead);
    p.iConvert(szName);
  }
  // count names of the default generation's lists: the first 20 kept, the rest read and dropped.
  template <typename tEntry>
  static void ReadCountedNames(CMfdParserCore& p, CMfdCursor& c, tEntry (&aEntries)[kTableEntries], int iCount) {
    for (int i = 0; i < iCount; ++i) {
      if (i < kTableEntries) {
        ReadName(p, c, aEntries[i].szName);
      } else {
        SkipText(c);
      }
    }
  }

  static void PaymentMeans(CMfdParserCore& p, CMfdCursor& c);
  static void NonFiscalTotalisers(CMfdParserCore& p, CMfdCursor& c);
  static void Reports(CMfdParserCore& p, CMfdCursor& c);
  static void Counters(CMfdParserCore& p, CMfdCursor& c);
  static void Counters3(CMfdParserCore& p, CMfdCursor& c);
  static void Rates(CMfdParserCore& p, CMfdCursor& c);
  static void Rates3(CMfdParserCore& p, CMfdCursor& c);
  static void Company(CMfdParserCore& p, CMfdCursor& c);
  static void Finish(CMfdParserCore& p);
  static const stRow* FindRow(int iTemplate);
};

void CMfdConfigurationReader::PaymentMeans(CMfdParserCore& p, CMfdCursor& c) {
  stMfdPaymentMeans(&aMeans)[kTableEntries] = p.m_names.aPayment;
  // Names and marks start afresh; the day's amounts are the accounts' (1920 sets them).
  for (stMfdPaymentMeans& means : aMeans) {
    std::memset(means.szName, 0, sizeof means.szName);
    means.bLinked = 0;
  }
  if (!bGen3(p)) {
    const int iCount = c.bReadByte();
    for (stMfdPaymentMeans& means : aMeans) means.bLinked = c.bReadByte() != '0' ? 1 : 0;
    ReadCountedNames(p, c, aMeans, iCount);
    return;
  }
  uint8_t abFlags[3];
  for (uint8_t& b : abFlags) b = c.bReadByte();
  if (!bMfdFieldIn(eMfdField::kLinkedMeansLast, abFlags[2])) p.m_bOutOfDomain = true;
  // Entry 1 is never linked; entries 2 on take the bits from bit 7 of the first byte.
  for (int i = 1; i < kTableEntries; ++i) {
    const int iBit = i - 1;
    aMeans[i].bLinked = (abFlags[iBit / 8] >> (7 - iBit % 8)) & 1;
  }
  for (stMfdPaymentMeans& means : aMeans) ReadName(p, c, means.szName);
}

void CMfdConfigurationReader::NonFiscalTotalisers(CMfdParserCore& p, CMfdCursor& c) {
  stMfdNonFiscalTotaliser(&aTotalisers)[kTableEntries] = p.m_names.aNonFiscal;
  const int iCount = bGen3(p) ? kTableEntries : c.bReadByte();
  // Four kinds of two bits a byte, the first in the highest bits.
  for (int iByte = 0; iByte < kTableEntries / 4; ++iByte) {
    const uint8_t bKinds = c.bReadByte();
    for (int i = 0; i < 4; ++i) aTotalisers[iByte * 4 + i].iKind = (bKinds >> (6 - 2 * i)) & 3;
  }
  ReadCountedNames(p, c, aTotalisers, iCount);
}

void CMfdConfigurationReader::Reports(CMfdParserCore& p, CMfdCursor& c) {
  stMfdReportName(&aReports)[kTableEntries] = p.m_names.aReport;
  if (bGen3(p)) {
    for (stMfdReportName& report : aReports) {
      ReadName(p, c, report.szName);
      report.iCount = 0;  // 1922 gives them
    }
    return;
  }
  ReadCountedNames(p, c, aReports, c.bReadByte());
  uint32_t dwNext = 0;
  c.iGetLeInt(c.Cursor(), 2, dwNext);
  if (dwNext != kReportCountFollows) return;  // the next sub-template is read as itself
  c.Skip(2);
  const int iFirstCer = p.m_generation.data.counters.aiPosition[static_cast<int>(eMfdCounter::kReportCer)];
  for (int i = 0; i < kTableEntries; ++i) {
    int32_t iCount = 0;
    bool bDigits = true;
    for (int k = 0; k < kReportCountDigits; ++k) {
      const uint8_t b = c.bReadByte();
      if (b < '0' || b > '9') bDigits = false;  // the number ends at a byte that is no digit
      if (bDigits) iCount = iCount * 10 + (b - '0');
    }
    aReports[i].iCount = iCount;
    if (iFirstCer >= 0) p.m_counters.ai[iFirstCer + i] = iCount;
  }
}

void CMfdConfigurationReader::Counters(CMfdParserCore& p, CMfdCursor& c) {
  int32_t iLayout = 1;
  if (p.m_iHeaderVersion >= kLayoutDigitFromVersion) iLayout = static_cast<int32_t>(c.bReadByte()) - '0';
  if (p.m_iHeaderVersion >= kLayoutDigitFromVersion &&
      !bMfdFieldIn(eMfdField::kLayoutDigit, static_cast<uint32_t>(iLayout + '0'))) {
    p.m_bOutOfDomain = true;
  }
  p.SetCounter(eMfdCounter::kLayoutDigit, iLayout);
  int32_t iCoo;
  if (iLayout == 0) {
    // A fixed three-byte COO without width bits.
    iCoo = static_cast<int32_t>(c.bReadByte()) << 16;
    iCoo |= static_cast<int32_t>(c.bReadByte()) << 8;
    iCoo |= c.bReadByte();
  } else {
    iCoo = iWidthCounter(c);
  }
  // Every counter has six digits.
  auto counter = [&p](int32_t iValue) {
    if (!bMfdFieldIn(eMfdField::kCounter, static_cast<uint32_t>(iValue))) p.m_bOutOfDomain = true;
    return iValue;
  };
  // The block carries the COO of the document that holds it, and the reductions made so far.
  p.SetCounter(eMfdCounter::kCoo, counter(iCoo) % kCooModulus - 1);
  p.SetCounter(eMfdCounter::kCrz, counter(iWidthCounter(c)) + 1);
  for (eMfdCounter e : {eMfdCounter::kCro, eMfdCounter::kGnf, eMfdCounter::kCcf, eMfdCounter::kGrg,
                        eMfdCounter::kCfd}) {
    p.SetCounter(e, counter(iWidthCounter(c)));
  }
}

void CMfdConfigurationReader::Counters3(CMfdParserCore& p, CMfdCursor& c) {
  static constexpr int kWidths[] = {3, 3, 2, 3, 3, 3, 3, 2, 2, 2};
  const stMfdCounterLayout& layout = p.m_generation.data.counters;
  const int32_t iFirstCoo = p.iCounter(eMfdCounter::kFirstCoo);
  std::fill_n(p.m_counters.ai, layout.iSlots, 0);
  p.SetCounter(eMfdCounter::kFirstCoo, iFirstCoo);
  for (size_t i = 0; i < std::size(kWidths); ++i) {
    const uint32_t dwValue = c.dwReadLe(kWidths[i]);
    if (!bMfdFieldIn(eMfdField::kCounter, dwValue)) p.m_bOutOfDomain = true;  // six digits
    p.m_counters.ai[i] = static_cast<int32_t>(dwValue);
  }
  int32_t iCoo = p.iCounter(eMfdCounter::kCoo);
  CMfdParserCore::ReduceCounter(iCoo);
  p.SetCounter(eMfdCounter::kCoo, iCoo);
  p.SetCounter(eMfdCounter::kCrz, p.iCounter(eMfdCounter::kCrz) + 1);
}

void CMfdConfigurationReader::Rates(CMfdParserCore& p, CMfdCursor& c) {
  // Letter and rate up to a zero letter; the table keeps 20, the others are read and dropped.
  // Past the data the bytes read as zeros, so the list always ends.
  int n = 0;
  for (;;) {
    const uint8_t bLetter = c.bReadByte();
    if (bLetter == 0) break;
    const int32_t iRate = static_cast<int32_t>(c.dwReadLe(2));
    if (n >= kMfdProgrammedRates) continue;
    RateSymbol(bLetter, p.m_accounts.aTax[n].szCode);
    p.m_accounts.aTax[n].iRate = iRate;
    ++n;
  }
}

void CMfdConfigurationReader::Rates3(CMfdParserCore& p, CMfdCursor& c) {
  stTaxRateEntry(&aTax)[kMfdTaxRates] = p.m_accounts.aTax;
  for (int i = 0; i < kGen3Rates; ++i) {
    const uint8_t bLetter = c.bReadByte();
    if (bLetter == 0) {
      std::memset(aTax[i].szCode, 0, sizeof aTax[i].szCode);
    } else {
      RateSymbol(bLetter, aTax[i].szCode);
    }
  }
  c.Skip(2);
  for (int i = 0; i < kGen3Rates; ++i) aTax[i].iRate = static_cast<int32_t>(c.dwReadLe(2));
  c.Skip(4);
  for (int i = 0; i < kGen3Rates; ++i) {
    const int64_t llAmount = static_cast<int64_t>(c.qwReadLe64(6));
    if (!p.m_bTableLayout) aTax[i].llTotal = llAmount;
  }
  c.Skip(12);
}

void CMfdConfigurationReader::Company(CMfdParserCore& p, CMfdCursor& c) {
  stMfdCompanyTexts& company = p.m_company;
  const stMfdGenerationData& data = p.m_generation.data;
  for (char(&szLine)[kMfdCompanyLineSlot] : company.aszLine) {
    c.nReadText(szLine, static_cast<size_t>(data.iCompanyLineSize));
    if (data.bGeneration3) p.iConvert(szLine);
  }
  const uint8_t bFlag = c.bReadByte();
  p.m_accounts.bIssqnDiscountAllowed = data.bGeneration3 ? (bFlag == 1) : (bFlag != 0);
  c.nReadText(company.szEcfNumber, sizeof company.szEcfNumber);
  for (int i = 0; i < data.iFurtherTexts; ++i) c.nReadText(company.aszFurther[i], sizeof company.aszFurther[i]);
}

const CMfdConfigurationReader::stRow* CMfdConfigurationReader::FindRow(int iTemplate) {
  using P = CMfdParserCore;
  using C = CMfdCursor;
  // Sub-template, the generations that know it, its reader and generation 3's own reader.
  static const stRow kRows[] = {
      {1722, kBoth, PaymentMeans, nullptr},
      {1725, kBoth, [](P& p, C& c) { p.m_document.bDaylight = c.bReadByte() != 0 ? 1 : 0; },
       [](P& p, C& c) { p.m_document.bDaylight = c.bReadByte() == 1 ? 1 : 0; }},
      {1726, kBoth, NonFiscalTotalisers, nullptr},
      {1728, kBoth, Reports, nullptr},
      {1861, kBoth,
       [](P& p, C& c) {
         const uint32_t dwHigh = c.dwReadLe(2);
         const uint64_t qwLow = c.qwReadLe64(8);
         p.m_ident.llGrandTotal = p.llSaturated(static_cast<__int128>(dwHigh) * kGtHighUnit + qwLow);
       },
       nullptr},
      {1862, kBoth, Counters, Counters3},
      {1863, kBoth, Rates, Rates3},
      {1877, kBoth,
       [](P& p, C& c) {
         uint8_t abVersion[3];
         for (uint8_t& b : abVersion) b = c.bReadByte();
         if (std::memcmp(abVersion, p.m_ident.abVersion, sizeof abVersion) == 0) {
           c.Skip(6);
           return;
         }
         std::memcpy(p.m_ident.abVersion, abVersion, sizeof abVersion);
         p.m_ident.iInstallDay = static_cast<int32_t>(c.dwReadLe(2));
         p.m_ident.iInstallSeconds = static_cast<int32_t>(c.dwReadLe(4));
       },
       [](P& p, C& c) {
         for (uint8_t& b : p.m_ident.abVersion) b = c.bReadByte();
         p.m_ident.iInstallDay = static_cast<int32_t>(c.dwReadLe(2));
         p.m_ident.iInstallSeconds = static_cast<int32_t>(c.dwReadLe(4));
       }},
      {1878, kBoth, [](P&, C& c) { c.Skip(4); }, nullptr},
      {1880, kBoth, [](P& p, C& c) { c.nReadText(p.m_ident.szMfdSerial, sizeof p.m_ident.szMfdSerial); }, nullptr},
      {1882, kBoth, Company, nullptr},
      {1883, kBoth,
       [](P& p, C& c) {
         char szOperator[kMfdOperatorMax + 1];
         c.nReadText(szOperator, sizeof szOperator);
         if (bGen3(p)) p.iConvert(szOperator);
         SetSlot(p.m_company.szOperator, szOperator);
       },
       nullptr},
      {1894, kBoth, [](P& p, C& c) { p.m_ident.bAdditionalMf = c.bReadByte(); }, nullptr},
      {1897, kBoth, [](P&, C& c) { c.Skip(1); }, nullptr},
      {1900, kBoth,
       [](P& p, C& c) {
         if (c.bReadByte() & 0x02) p.m_document.bMemoryNotice = 1;
       },
       nullptr},
      {1901, kGen3, [](P& p, C& c) { p.m_setup.iConfigured = c.bReadByte(); }, nullptr},
      {1919, kGen3,
       [](P& p, C& c) {
         std::fill(std::begin(p.m_accounts.allDay), std::end(p.m_accounts.allDay), 0);
         for (int i = 0; i < kGen3DayTotals; ++i) p.m_accounts.allDay[i] = static_cast<int64_t>(c.qwReadLe64(6));
         if (p.m_bTableLayout) return;
         for (int i = 0; i < kUntaxedEntries; ++i) {
           p.m_accounts.aTax[kMfdProgrammedRates + i].llTotal = p.m_accounts.allDay[kFirstConfiguredTotal + i];
         }
       }, nullptr},
      {1920, kGen3,
       [](P& p, C& c) {
         for (stMfdPaymentMeans& means : p.m_names.aPayment) means.llAmount = static_cast<int64_t>(c.qwReadLe64(6));
       }, nullptr},
      {1921, kGen3,
       [](P& p, C& c) {
         for (stMfdNonFiscalTotaliser& t : p.m_names.aNonFiscal) t.iCount = static_cast<int32_t>(c.dwReadLe(2));
         for (stMfdNonFiscalTotaliser& t : p.m_names.aNonFiscal) t.llAmount = static_cast<int64_t>(c.qwReadLe64(6));
       }, nullptr},
      {1922, kGen3,
       [](P& p, C& c) {
         for (stMfdReportName& report : p.m_names.aReport) report.iCount = static_cast<int32_t>(c.dwReadLe(2));
       }, nullptr},
      {1947, kGen3,
       [](P& p, C& c) {
         const uint8_t b = c.bReadByte();
         p.m_ident.iPriceDecimals = (b & 0x01) ? 3 : 2;
         p.m_ident.iQuantityDecimals = (b & 0x02) ? 3 : 2;
         p.m_setup.iItemCalculation = (b & 0x04) ? 1 : 0;
         p.m_accounts.llPriceScale = llPowerOfTen(p.m_ident.iPriceDecimals);
       }, nullptr},
      {1948, kGen3,
       [](P& p, C& c) {
         c.nReadText(p.m_ident.szIm, sizeof p.m_ident.szIm);
         p.iConvert(p.m_ident.szIm);
         p.m_accounts.bIssqnDiscountAllowed = 1;
       }, nullptr},
      {1949, kGen3,
       [](P& p, C& c) {
         p.m_iMovementDate = static_cast<int32_t>(c.dwReadLe(2));
         c.Skip(4);
       }, nullptr},
      {2147, kGen3, [](P& p, C& c) { p.m_setup.iTrailerByte = static_cast<int8_t>(c.bReadByte()); }, nullptr},
  };
  for (const stRow& row : kRows) {
    if (row.iTemplate == iTemplate) return &row;
  }
  return nullptr;
}

int CMfdConfigurationReader::iRead(CMfdParserCore& p, CMfdCursor& c) {
  // What the block may change, kept to be put back: a block that fails gives nothing.
  const stMfdSnapshot kept{p.m_iMovementDate, p.m_counters, p.m_company, p.m_names,
                           p.m_ident,         p.m_document, p.m_accounts, p.m_setup};
  const int iAnswer = iReadBlock(p, c);
  if (iAnswer == 0) {
    Finish(p);
    p.m_bConfigTaken = true;
    return 0;
  }
  p.m_iMovementDate = kept.iMovementDate;
  p.m_counters = kept.counters;
  p.m_company = kept.company;
  p.m_names = kept.names;
  p.m_ident = kept.ident;
  p.m_document = kept.document;
  p.m_accounts = kept.accounts;
  p.m_setup = kept.setup;
  return iAnswer;
}

int CMfdConfigurationReader::iReadBlock(CMfdParserCore& p, CMfdCursor& c) {
  const bool bGeneration3 = bGen3(p);
  p.m_bOutOfDomain = false;
  for (;;) {
    const int iTemplate = c.iNextTemplate();
    const bool bEnd = iTemplate >= kEndFirst && (bGeneration3 ? iTemplate <= kEndLastGen3 : iTemplate <= kEndLastDefault);
    if (bEnd || (bGeneration3 && iTemplate == kEndGen3Event)) {
      c.Skip(-2);  // the document reads its own end
      return 0;
    }
    const stRow* pRow = FindRow(iTemplate);
    if (pRow == nullptr || (pRow->fGenerations & (bGeneration3 ? kGen3 : kDefault)) == 0) return 1;
    const Reader pRead = bGeneration3 && pRow->pGen3 != nullptr ? pRow->pGen3 : pRow->pRead;
    pRead(p, c);
    if (p.m_bOutOfDomain) {
      LibraryLogf("MFD: configura\xE7\xE3o com campo fora do que a impressora grava (modelo %d)", iTemplate);
      p.m_bOutOfDomain = false;
      return 1;
    }
  }
}

void CMfdConfigurationReader::Finish(CMfdParserCore& p) {
  const stMfdCompanyTexts& company = p.m_company;
  const stMfdIdentification& ident = p.m_ident;
  const char* szNumber = company.szEcfNumber;
  if (bGen3(p)) {
    p.m_pFanOut->SinSetCompany(ident.szSerial, company.szEcfNumber, ident.szCnpj, ident.szIe);
    szNumber = company.aszFurther[0];
  }
  p.m_pFanOut->SpedC400(p.m_iMovementDate, p.iCounter(eMfdCounter::kCrz), ident.szModel, ident.szSerial,
                        iLeadingNumber(szNumber));
}

int CMfdParserCore::iParseConfiguration(CMfdCursor& cursor) { return CMfdConfigurationReader::iRead(*this, cursor); }

}  // namespace norvane
