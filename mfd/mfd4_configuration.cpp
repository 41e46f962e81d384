// The generation 4 identification records (templates 12 and 13), the configuration block the
// printer writes into readings, reductions, interventions and cancellations, and its own record
// between documents (1923). Every text is translated from code page 850 where it is read. A
// record holding a value no printer writes is read whole and answers 1: the loop reads past it,
// but the data cannot end behind it.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "frame/library_log.h"
#include "frame/text_routines.h"
#include "mfd/mfd_field_domains.h"
#include "mfd/mfd4_parser.h"
#include "mfd/mfd_formats.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

// Both ends of this range count as end templates, and 1924 ends the block inside the record
// between documents. An end template closes a configuration block but belongs to the caller.
constexpr int kEndFirst = 1149;
constexpr int kEndLast = 1162;
constexpr int kEndConfigEvent = 1924;
constexpr int kAmountBytes = 6;
// 1861: the high 2-byte part counts in units of 10^14 cents.
constexpr __int128 kGtHighUnit = 100000000000000;
constexpr int kCooModulusLess = 1;
constexpr uint8_t kNearFullBit = 0x02;
constexpr int kDocOptionField = 4;
constexpr int kDocumentValueBytes = 32;
// The longest texts the identification records hold.
constexpr size_t kVersionTextMax = 30;
// Longer texts are still read and converted, but they make the whole record unsound.
constexpr size_t kIdentTextMax = 31;
constexpr size_t kUserShortTextMax = 2;
constexpr size_t kGtWordMax = 15;

// A time stored as seconds since midnight.
bool bTimeOfDay(uint32_t dwSeconds) { return bMfdFieldIn(eMfdField::kTimeOfDay, dwSeconds); }

bool bIsEndTemplate(int iTemplate) {
  return (iTemplate >= kEndFirst && iTemplate <= kEndLast) || iTemplate == kEndConfigEvent;
}

// Amounts are unsigned 6-byte fields, well inside 64 bits.
int64_t llReadAmount(CMfdCursor& cursor) { return static_cast<int64_t>(cursor.qwReadLe64(kAmountBytes)); }

}  // namespace

// Fields are read strictly in record order. Each read stands left of "&& bSound" or in its own
// statement, so a failed check never skips a later read and the cursor still ends behind the
// record. Turning those operands round would leave the rest misaligned.
int CMfdParser4::iParseEcfIdentification(CMfdCursor& cursor, int /*iTemplate*/) {
  // Read into a copy: the record's values are taken only when it is whole.
  stMfd4Ident ident = m_ident;
  cursor.Skip(2);  // the record's own day
  bool bSound = bMfdFieldIn(eMfdField::kTimeOfDay, cursor.dwReadLe(4));
  char szVersion[kVersionTextMax + 1];
  bSound = bMfdTextFits(cursor.nReadText(szVersion, sizeof szVersion), kVersionTextMax) && bSound;
  // The character after the version text is the byte after its terminator.
  const char cAfter = static_cast<char>(cursor.bReadByte());
  // Joins the text and the byte behind its terminator: "01.00" followed by 'A' gives "01.00A", and
  // a zero byte adds nothing. With 30 characters read, 32 bytes are written, so the slot needs
  // that room.
  const size_t nVersion = std::strlen(szVersion);
  std::memcpy(ident.szSoftwareVersion, szVersion, nVersion);
  ident.szSoftwareVersion[nVersion] = cAfter;
  ident.szSoftwareVersion[nVersion + 1] = '\0';
  // Converted only after the join, so that the added character is translated too.
  iConvert(ident.szSoftwareVersion);
  // Inside the loop a slot is a bare pointer, so the size comes from szEcfSerial; the other three
  // slots must be at least as large.
  for (char* szSlot : {ident.szEcfSerial, ident.szModel, ident.szBrand, ident.szEcfType}) {
    bSound = bMfdTextFits(cursor.nReadText(szSlot, sizeof ident.szEcfSerial), kIdentTextMax) && bSound;
    iConvert(szSlot);
  }
  for (uint8_t& bPart : ident.abVersion) bPart = cursor.bReadByte();
  ident.iSwInstallDay = static_cast<int32_t>(cursor.dwReadLe(2));
  const uint32_t dwInstall = cursor.dwReadLe(4);
  ident.iSwInstallSeconds = static_cast<int32_t>(dwInstall);
  bSound = bSound && bMfdFieldIn(eMfdField::kTimeOfDay, dwInstall);
  if (!bTakeRecord(bSound, m_bEcfIdentTaken, "identifica\xE7\xE3o do ECF")) return 1;
  m_ident = ident;
  return 0;
}

// Works like the ECF identification: a copy is filled, every field is read whatever failed before
// it, and m_user changes only when the record is sound. Answers 0 when taken and 1 when not.
int CMfdParser4::iParseUserIdentification(CMfdCursor& cursor, int /*iTemplate*/) {
  stMfd4User user = m_user;
  user.iUserRegDay = static_cast<int32_t>(cursor.dwReadLe(2));
  const uint32_t dwSeconds = cursor.dwReadLe(4);
  user.iUserRegSeconds = static_cast<int32_t>(dwSeconds);
  bool bSound = bMfdFieldIn(eMfdField::kTimeOfDay, dwSeconds);
  // Pointers to whole arrays keep the array type, so sizeof *pSlot is the slot's size. That also
  // requires the slots in one list to have the same size.
  for (auto* pSlot : {&user.szUserCnpj, &user.szUserIe, &user.szUserIm}) {
    bSound = bMfdTextFits(cursor.nReadText(*pSlot, sizeof *pSlot), kIdentTextMax) && bSound;
    iConvert(*pSlot);
  }
  for (auto* pSlot : {&user.szUserText4, &user.szUserText5}) {
    bSound = bMfdTextFits(cursor.nReadText(*pSlot, sizeof *pSlot), kUserShortTextMax) && bSound;
    iConvert(*pSlot);
  }
  bSound = bMfdTextFits(cursor.nReadText(user.szGtCodingWord, sizeof user.szGtCodingWord), kGtWordMax) && bSound;
  iConvert(user.szGtCodingWord);
  const uint8_t bPriceDecimals = cursor.bReadByte();
  const uint8_t bQuantityDecimals = cursor.bReadByte();
  bSound = bMfdFieldIn(eMfdField::kDecimals, bPriceDecimals) && bMfdFieldIn(eMfdField::kDecimals, bQuantityDecimals) &&
           bSound;
  user.iPriceDecimals = bPriceDecimals;
  user.iQtyDecimals = bQuantityDecimals;
  user.iUserNumber = static_cast<int32_t>(cursor.dwReadLe(2));
  if (!bTakeRecord(bSound, m_bUserIdentTaken, "identifica\xE7\xE3o do usu\xE1rio")) return 1;
  m_user = user;
  // Set only once the record is taken; a configuration block with template 1949 replaces it later.
  m_iMovementDate = m_user.iUserRegDay;
  return 0;
}

// bTaken is the caller's flag for its own kind of record and stays true after one sound record. A
// flawed record then leaves the earlier values in force; with none before it, m_bNoFallBack
// becomes true. A sound record does not touch m_bNoFallBack.
bool CMfdParser4::bTakeRecord(bool bSound, bool& bTaken, const char* szRecord) {
  if (bSound) {
    bTaken = true;
    return true;
  }
  // Its fields shifted or hold what no printer writes: nothing of it is taken.
  LibraryLogf("MFD: %s com campo fora do que a impressora grava; %s", szRecord,
              bTaken ? "valem os dados da anterior" : "sem uma anterior inteira");
  m_bNoFallBack = !bTaken;
  return false;
}

// Reads twelve counters, 30 bytes in fixed order, and answers whether all were in range. Reading
// goes on after a bad one, so the cursor ends behind the record. The values are stored even then;
// iParseConfiguration puts the old ones back.
bool CMfdParser4::bReadCounters(CMfdCursor& cursor) {
  int32_t* ai = m_counters.ai;
  // This record does not carry the first COO of the day, so it is saved across the reset. The
  // pointer ai stays valid because the assignment overwrites m_counters in place.
  const int32_t iFirstCooOfDay = ai[kTotalsNextCooBC];
  m_counters = stMfd4Counters{};
  ai[kTotalsNextCooBC] = iFirstCooOfDay;
  bool bSound = true;
  // Every counter has six digits.
  auto read = [&cursor, &bSound](int iBytes) {
    const uint32_t dwValue = cursor.dwReadLe(iBytes);
    bSound = bMfdFieldIn(eMfdField::kCounter, dwValue) && bSound;
    return static_cast<int32_t>(dwValue);
  };
  ai[kTotalsCooBC] = read(3);
  // Stored less one, so that the next document steps it to the printer's own value.
  if (!m_bCooCounted) ai[kTotalsCooBC] -= kCooModulusLess;
  ReduceCounter(ai[kTotalsCooBC]);
  // The range check sees the stored number, not the raised one: a stored 41 is checked as 41 and
  // kept as 42. SpedC400 later receives the 42.
  ai[kTotalsCrzBC] = read(3) + 1;  // the reduction the movement belongs to
  ai[kTotalsCroBC] = read(2);
  ai[kTotalsGnfBC] = read(3);
  ai[kTotalsCcfBC] = read(3);
  ai[kTotalsGrgBC] = read(3);
  ai[kTotalsCfcGeneralC] = read(2);
  ai[kTotalsCfdBC] = read(3);
  ai[kTotalsCdcBC] = read(2);
  ai[kTotalsNfcBC] = read(2);
  ai[kTotalsCfcBC] = read(2);
  ai[kTotalsSbAttemptsC] = read(2);
  return bSound;
}

// The options in m_owner are reset as well. Outside a configuration event template 1882 does not
// bring them back, so they stay reset until a 1964 follows; the copy in the accounts is not
// touched here.
void CMfdParser4::ClearOwnerBlock() {
  // The operator and the separated text outlive an owner record.
  stMfd4Owner kept{};
  std::memcpy(kept.szOperator, m_owner.szOperator, sizeof kept.szOperator);
  std::memcpy(kept.szSeparatedText, m_owner.szSeparatedText, sizeof kept.szSeparatedText);
  m_owner = kept;
}

// Saves the state, lets iReadConfigurationBlock write straight into the members, then keeps the
// result or restores it. A member newly written by one of the template cases must be added to
// stKept, to the saving and to the restoring, or a failed block would leave it changed. The cursor
// is not moved back.
int CMfdParser4::iParseConfiguration(CMfdCursor& cursor) {
  // What the block may change, kept to be put back: a block that fails gives nothing.
  struct stKept {
    stMfd4Accounts accounts;
    stMfd4Counters counters;
    stMfd4Ident ident;
    stMfd4Owner owner;
    stMfd4User user;
    int32_t iMovementDate, iHeaderOption;
    bool bDocFlag, bMfdNearFull;
    char szDocOption[sizeof m_szDocOption];
    char szValueHex[sizeof m_szValueHex];
  };
  auto pKept = std::make_unique<stKept>();
  pKept->accounts = m_accounts;
  pKept->counters = m_counters;
  pKept->ident = m_ident;
  pKept->owner = m_owner;
  pKept->user = m_user;
  pKept->iMovementDate = m_iMovementDate;
  pKept->iHeaderOption = m_iHeaderOption;
  pKept->bDocFlag = m_bDocFlag;
  pKept->bMfdNearFull = m_bMfdNearFull;
  std::memcpy(pKept->szDocOption, m_szDocOption, sizeof m_szDocOption);
  std::memcpy(pKept->szValueHex, m_szValueHex, sizeof m_szValueHex);
  m_bConfigFlawed = false;
  const int iAnswer = iReadConfigurationBlock(cursor);
  // Separates the two failures that both answer 1: true means the end template was reached and
  // only a value was bad, false means an unreadable template stopped the block.
  m_bConfigEndReached = iAnswer == 0;
  if (iAnswer == 0 && !m_bConfigFlawed) {
    // Called only for a block read to its end without a flaw, so the writers get nothing from
    // values that are about to be restored.
    m_pFanOut->SpedC400(m_iMovementDate, m_counters.ai[kTotalsCrzBC], m_ident.szModel, m_ident.szEcfSerial,
                        iLeadingNumber(m_owner.szStoreNumber));
    m_bConfigTaken = true;
    return 0;
  }
  if (m_bConfigFlawed) LibraryLogf("MFD: configura\xE7\xE3o com campo fora do que a impressora grava");
  m_accounts = pKept->accounts;
  m_counters = pKept->counters;
  m_ident = pKept->ident;
  m_owner = pKept->owner;
  m_user = pKept->user;
  m_iMovementDate = pKept->iMovementDate;
  m_iHeaderOption = pKept->iHeaderOption;
  m_bDocFlag = pKept->bDocFlag;
  m_bMfdNearFull = pKept->bMfdNearFull;
  std::memcpy(m_szDocOption, pKept->szDocOption, sizeof m_szDocOption);
  std::memcpy(m_szValueHex, pKept->szValueHex, sizeof m_szValueHex);
  // Once a block has been taken, a later failed one still has earlier data to fall back on.
  m_bNoFallBack = !m_bConfigTaken;
  return 1;
}

// Reads template numbers, each followed by its data, until an end template (0) or an unknown one
// (1). A bad value only sets m_bConfigFlawed and reading goes on, so that the cursor still reaches
// the end template. Members may be half changed on return; the caller restores them.
int CMfdParser4::iReadConfigurationBlock(CMfdCursor& cursor) {
  const bool bTotals = !m_bTextTables;  // dumps with text tables carry no accumulated totals
  stMfd4Accounts& acc = m_accounts;
  auto text = [this, &cursor](char* szSlot, size_t nSize) {
    cursor.nReadText(szSlot, nSize);
    iConvert(szSlot);
  };
  for (;;) {
    const int iTemplate = cursor.iNextTemplate();
    if (bIsEndTemplate(iTemplate)) {
      // Steps back over the two bytes of the template number just read.
      cursor.Skip(-2);  // the caller reads its end template
      return 0;
    }
    switch (iTemplate) {
      case 1722: {
        uint8_t abFlags[3];
        for (uint8_t& b : abFlags) b = cursor.bReadByte();
        // Entries 1 to 19 have a bit: a byte lost there took a name's first letter as flags.
        if (!bMfdFieldIn(eMfdField::kLinkedMeansLast, abFlags[2])) m_bConfigFlawed = true;
        // The reset clears the amounts too, so a 1920 standing before this template in the block
        // would lose what it read.
        for (stMfd4PaymentMeans& means : acc.aPayment) means = stMfd4PaymentMeans{};
        for (int i = 1; i < kMfd4PaymentMeans; ++i) {
          // Flags run from the highest bit down, and entry 0 has none: entry 1 is bit 7 of the
          // first byte, entry 9 bit 7 of the second, entry 19 bit 5 of the third.
          const int iBit = i - 1;
          acc.aPayment[i].bLinked = (abFlags[iBit / 8] >> (7 - iBit % 8)) & 1;
        }
        for (stMfd4PaymentMeans& means : acc.aPayment) text(means.szName, sizeof means.szName);
        break;
      }
      case 1725:
        m_bDocFlag = cursor.bReadByte() == 1;
        break;
      case 1726: {
        uint8_t abKinds[8];
        for (uint8_t& b : abKinds) b = cursor.bReadByte();
        for (stMfd4NonFiscalTotalizer& t : acc.aNonFiscal) t = stMfd4NonFiscalTotalizer{};
        for (int i = 0; i < kMfd4NonFiscalTotalizers; ++i) {
          // Two bits for each totalizer, four to a byte, highest first: totalizer 5 sits in byte
          // 1, shifted by 4. The eight bytes hold 32 kinds at most.
          acc.aNonFiscal[i].iKind = (abKinds[i / 4] >> (6 - 2 * (i % 4))) & 3;
        }
        for (stMfd4NonFiscalTotalizer& t : acc.aNonFiscal) text(t.szName, sizeof t.szName);
        break;
      }
      case 1728:
        for (stMfd4Report& report : acc.aReport) report = stMfd4Report{};
        for (stMfd4Report& report : acc.aReport) text(report.szName, sizeof report.szName);
        break;
      case 1861: {
        const uint32_t dwHigh = cursor.dwReadLe(2);
        const uint64_t qwLow = cursor.qwReadLe64(8);
        // A high part of 3 and a low part of 250 give 300000000000250 cents. The low part alone
        // can exceed a signed 64-bit value, so the sum is formed in 128 bits and saturated.
        acc.llGrandTotal = llSaturated(static_cast<__int128>(dwHigh) * kGtHighUnit + qwLow);
        break;
      }
      case 1862:
        if (!bReadCounters(cursor)) m_bConfigFlawed = true;
        break;
      case 1863: {
        uint8_t abSymbols[kMfd4ProgrammableRates];
        for (uint8_t& b : abSymbols) b = cursor.bReadByte();
        for (stMfd4TaxRate& rate : acc.aTax) rate = stMfd4TaxRate{};
        for (int i = 0; i < kMfd4ProgrammableRates; ++i) {
          // A zero symbol leaves the slot's name empty, but its rate still follows in the data and
          // is read by the loop below.
          if (abSymbols[i] == 0) continue;
          acc.aTax[i].szSymbol[0] = bIsLowerOrSymbol(abSymbols[i]) ? 'T' : 'S';
          acc.aTax[i].szSymbol[1] = static_cast<char>(abSymbols[i]);
        }
        for (int i = 0; i < kMfd4ProgrammableRates; ++i) acc.aTax[i].iRate = static_cast<int32_t>(cursor.dwReadLe(2));
        break;
      }
      case 1877: {
        for (uint8_t& bPart : m_ident.abVersion) bPart = cursor.bReadByte();
        m_ident.iSwInstallDay = static_cast<int32_t>(cursor.dwReadLe(2));
        const uint32_t dwSeconds = cursor.dwReadLe(4);
        m_ident.iSwInstallSeconds = static_cast<int32_t>(dwSeconds);
        if (!bTimeOfDay(dwSeconds)) m_bConfigFlawed = true;
        break;
      }
      case 1878: {
        char acField[kDocOptionField];
        cursor.CopyOut(cursor.Cursor(), acField, sizeof acField);
        // The cursor passes all four bytes however short the text in them is.
        cursor.Skip(kDocOptionField);
        SetSlot(m_szDocOption, std::string_view(acField, strnlen(acField, sizeof m_szDocOption - 1)));
        iConvert(m_szDocOption);
        break;
      }
      case 1880:
        text(m_ident.szSoftwareVersion, sizeof m_ident.szSoftwareVersion);
        break;
      case 1882: {
        ClearOwnerBlock();
        for (char* szLine : {m_owner.szOwnerName, m_owner.szTradeName, m_owner.szAddress1, m_owner.szAddress2,
                             m_owner.szOwnerLine5}) {
          text(szLine, stMfd4Owner::kLineSize);
        }
        m_owner.bIssDiscountAllowed = cursor.bReadByte() == 1;
        // Only inside a configuration event do one more byte and the option bytes stand here.
        // Reading them elsewhere would swallow the start of the ECF number.
        if (m_bInConfigEvent) {
          cursor.Skip(1);
          for (int i = 0; i < kMfd4Options; ++i) {
            const uint8_t bOption = cursor.bReadByte();
            // A flag: the same options travel as single bits elsewhere.
            if (!bMfdFieldIn(eMfdField::kOptionByte, bOption)) m_bConfigFlawed = true;
            m_owner.abOptions[i] = bOption == 1;
            acc.abDayOptions[i] = m_owner.abOptions[i];
          }
        }
        text(m_owner.szEcfNumber, sizeof m_owner.szEcfNumber);
        text(m_owner.szStoreNumber, sizeof m_owner.szStoreNumber);
        text(m_owner.szOwnerText3, sizeof m_owner.szOwnerText3);
        break;
      }
      case 1883:
        text(m_owner.szOperator, sizeof m_owner.szOperator);
        break;
      case 1894:
        m_ident.cMfAdditional = cursor.bReadByte();
        break;
      case 1897:
      case 2147:
        cursor.Skip(1);
        break;
      case 1900:
        // The bit only ever sets the flag; a clear bit leaves an earlier true standing.
        if (cursor.bReadByte() & kNearFullBit) m_bMfdNearFull = true;
        break;
      case 1901:
        m_iHeaderOption = cursor.bReadByte();
        break;
      case 1919:
        ClearDayAccumulators();
        for (int64_t& llAmount : acc.allDay) llAmount = llReadAmount(cursor);
        NameFixedRates(true);
        break;
      case 1920:
        // Without totals no amounts follow the template, and reading them would consume the next
        // templates. The same holds for 1921, 1922 and 1966.
        if (bTotals) {
          for (stMfd4PaymentMeans& means : acc.aPayment) means.llAmount = llReadAmount(cursor);
        }
        break;
      case 1921:
        if (bTotals) {
          // All the counts come first, then all the amounts, so the two loops cannot be merged.
          for (stMfd4NonFiscalTotalizer& t : acc.aNonFiscal) t.iCount = static_cast<int32_t>(cursor.dwReadLe(2));
          for (stMfd4NonFiscalTotalizer& t : acc.aNonFiscal) t.llAmount = llReadAmount(cursor);
        }
        break;
      case 1922:
        if (bTotals) {
          for (stMfd4Report& report : acc.aReport) report.iCount = static_cast<int32_t>(cursor.dwReadLe(2));
        }
        break;
      case 1947: {
        const uint8_t b = cursor.bReadByte();
        // A byte of 0x05 gives three quantity decimals, two price decimals and rounding on.
        m_user.iQtyDecimals = (b & 0x01) ? 3 : 2;
        m_user.iPriceDecimals = (b & 0x02) ? 3 : 2;
        m_user.bRounding = (b & 0x04) ? 1 : 0;
        break;
      }
      case 1948:
        text(m_user.szUserIm, sizeof m_user.szUserIm);
        // Overrides the byte an earlier 1882 gave; a 1882 that comes later sets its own value
        // again.
        m_owner.bIssDiscountAllowed = 1;
        break;
      case 1949:
        m_iMovementDate = static_cast<int32_t>(cursor.dwReadLe(2));
        if (!bTimeOfDay(cursor.dwReadLe(4))) m_bConfigFlawed = true;  // the seconds, not kept
        break;
      case 1951:
        text(m_owner.szSeparatedText, sizeof m_owner.szSeparatedText);
        break;
      case 1956:
        iStoreBase64Value(cursor);
        cursor.Skip(kDocumentValueBytes);
        break;
      case 1964: {
        const uint32_t dwBits = cursor.dwReadLe(2);
        for (int i = 0; i < kMfd4Options; ++i) {
          // Six options in the low bits of each byte, the first byte holding options 0 to 5:
          // option 7 is bit 1 of the second byte. Bits 6 and 7 are not used.
          const uint32_t dwByte = i < 6 ? dwBits & 0xFF : dwBits >> 8;
          m_owner.abOptions[i] = (dwByte >> (i % 6)) & 1;
          acc.abDayOptions[i] = m_owner.abOptions[i];
        }
        break;
      }
      case 1965:
        m_counters.ai[kTotalsSbAttemptsC] = static_cast<int32_t>(cursor.dwReadLe(2));
        break;
      case 1966:
        if (bTotals) {
          for (int i = 0; i < kMfd4ProgrammableRates; ++i) acc.aTax[i].llDayTotal = llReadAmount(cursor);
        }
        NameFixedRates(bTotals);
        break;
      case 1967:
        for (auto* pSlot : {&m_user.szUserCnpj, &m_user.szUserIe, &m_user.szUserIm}) text(*pSlot, sizeof *pSlot);
        text(m_user.szUserText4, sizeof m_user.szUserText4);
        text(m_user.szUserText5, sizeof m_user.szUserText5);
        break;
      default:
        // Nothing in the data tells an unknown template's length, so it cannot be skipped.
        return 1;  // also the 0 past the data
    }
  }
}

// iParseConfiguration leaves the cursor before the end template, so it is consumed here both after
// success and after a flawed block. After an unreadable template the cursor stays where reading
// stopped.
int CMfdParser4::ParseConfigurationEvent(CMfdCursor& cursor, int /*iTemplate*/) {
  if (iParseConfiguration(cursor) == 1) {
    // A block read to its end that held a value no printer writes: the loop reads on behind it.
    if (m_bConfigEndReached) cursor.iNextTemplate();
    return 1;
  }
  // No wrap here: the next document's step wraps it.
  int32_t& iCoo = m_counters.ai[kTotalsCooBC];
  // If the block's counters held COO 123 and it was stored as 122, this step brings it to 123. The
  // limit keeps the signed increment from overflowing.
  if (iCoo < INT32_MAX) ++iCoo;
  cursor.iNextTemplate();         // the end template
  return 0;
}

}  // namespace norvane
