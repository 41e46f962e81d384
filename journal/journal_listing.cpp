/*
 * Turns a journal's decoded records into lines of text and joins them into the listing of a whole
 * journal file. CLine builds a line out of name=value pairs, the Describe functions pick the
 * fields, and WalkLines and KeyedTotalLines step a CFiscalJournal through its records and tables.
 * A step returns a tag and leaves the decoded record in the journal's own members, which later
 * steps reuse, so a line has to be made before moving on. JournalListing puts the parts in order
 * and ends with TagVerdict, which opens the journal file again by itself to digest it.
 */
#include "journal/journal_listing.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "journal/fiscal_journal.h"
#include "platform/env.h"
#include "platform/file_stream.h"

namespace norvane {

namespace {

constexpr size_t kMaskSize = kSha1Size;

// Keeps a value on one line and readable back without doubt: the closing quote and the backslash
// are escaped like unprintable bytes, so a quote or a "\x" in the output is never plain data.
// Inside double quotes the byte 0x22 becomes \x22 while an apostrophe stays as it is; 0xE1 becomes
// \xE1.
void AppendByte(std::string& s, uint8_t b, char cQuote) {
  if (b < 0x20 || b >= 0x7F || b == static_cast<uint8_t>(cQuote) || b == '\\') {
    // An escape takes four characters and the terminator, so eight bytes are enough for any value
    // of b.
    char sz[8];
    std::snprintf(sz, sizeof sz, "\\x%02X", b);
    s += sz;
  } else {
    s += static_cast<char>(b);
  }
}

// Builds one line by chained calls, fields standing in the order of the calls. The start text is
// the record's tag, or nothing for a header field.
class CLine {
 public:
  explicit CLine(std::string sStart = "") : m_s(std::move(sStart)) {}
  CLine& Text(const char* szName, const char* szValue) {
    Name(szName);
    m_s += '"';
    // Stops at the first zero byte, so szValue must be terminated; what follows the terminator in
    // a fixed field is not shown.
    for (const char* pc = szValue; *pc != 0; ++pc) AppendByte(m_s, static_cast<uint8_t>(*pc), '"');
    m_s += '"';
    return *this;
  }
  CLine& Char(const char* szName, char cValue) {
    Name(szName);
    m_s += '\'';
    // One character has no terminator to stop at, so an unset field of value 0 still shows, as
    // '\x00'.
    AppendByte(m_s, static_cast<uint8_t>(cValue), '\'');
    m_s += '\'';
    return *this;
  }
  CLine& Number(const char* szName, int64_t llValue) {
    Name(szName);
    // Amounts and quantities are written as the integers the record stores, with no decimal point
    // put in.
    m_s += std::to_string(llValue);
    return *this;
  }
  // The reference lives only as long as the CLine. The callers here copy it, or append to it,
  // within the same expression that made the temporary.
  const std::string& Str() const { return m_s; }

 private:
  void Name(const char* szName) {
    // The space goes before a field, so a line never ends in one: "M" then ccf 12 gives "M
    // ccf=12", and an empty start gives "ccf=12".
    if (!m_s.empty()) m_s += ' ';
    m_s += szName;
    m_s += '=';
  }
  std::string m_s;
};

std::string Tagged(char cTag) { return std::string(1, cTag); }

}  // namespace

// Unlike the other Describe functions, gives one line per field and ends each with its own
// newline, so the caller adds none.
std::string DescribeHeader(const stJournalHeader& h) {
  std::string s;
  auto text = [&](const char* szName, const char* szValue) {
    s += CLine().Text(szName, szValue).Str() + "\n";
  };
  auto number = [&](const char* szName, int64_t llValue) {
    s += CLine().Number(szName, llValue).Str() + "\n";
  };
  text("signature", h.szSignature);
  text("serial", h.szSerial);
  s += CLine().Char("additionalMf", h.cAdditionalMf).Str() + "\n";
  text("ecfType", h.szEcfType);
  text("brand", h.szBrand);
  text("model", h.szModel);
  text("sbVersion", h.szSbVersion);
  text("ecfNumber", h.szEcfNumber);
  text("cnpj", h.szCnpj);
  text("ie", h.szIe);
  text("companyName", h.szCompanyName);
  text("address", h.szAddress);
  text("userDate", h.szUserDate);
  text("userTime", h.szUserTime);
  text("grandTotal", h.szGrandTotal);
  text("cro", h.szCro);
  text("userNumber", h.szUserNumber);
  text("dayDate", h.szDayDate);
  text("grossSales", h.szGrossSales);
  text("crz", h.szCrz);
  text("coo", h.szCoo);
  text("gnf", h.szGnf);
  text("ccf", h.szCcf);
  text("counter6", h.szCounter6);
  text("counter7", h.szCounter7);
  text("grg", h.szGrg);
  text("counter9", h.szCounter9);
  text("cfd", h.szCfd);
  text("countersDate", h.szCountersDate);
  text("countersTime", h.szCountersTime);
  number("recordAreaEnd", h.iRecordAreaEnd);
  number("itemWritePos", h.iItemWritePos);
  number("paymentWritePos", h.iPaymentWritePos);
  text("version", h.szVersion);
  number("inconsistent", h.iInconsistent);
  number("expectedCrz", h.iExpectedCrz);
  return s;
}

// The tag is the caller's because one structure serves several uses: 'M' and 'S' for records of
// the walk, '-' for the document still held in the journal's slots.
std::string DescribeDocument(char cTag, const stJournalDocument& d) {
  return CLine(Tagged(cTag))
      .Number("ccf", d.iCcf)
      .Number("gnf", d.iGnf)
      .Number("coo", d.iCoo)
      .Text("date", d.szDate)
      .Number("subtotal", d.llSubtotal)
      .Number("discount", d.llDiscount)
      .Char("discountKind", d.cDiscountKind)
      .Number("surcharge", d.llSurcharge)
      .Char("surchargeKind", d.cSurchargeKind)
      .Number("net", d.llNetTotal)
      .Char("cancelled", d.cCancelled)
      .Number("cancelledSurcharges", d.llCancelledSurcharges)
      .Char("order", d.cOrder)
      .Text("buyer", d.szBuyerName)
      .Text("buyerId", d.szBuyerId)
      .Number("buyerCoo", d.iBuyerCoo)
      .Number("buyerMode", d.iBuyerMode)
      .Text("pending", d.szPendingName)
      .Text("pendingId", d.szPendingId)
      .Number("pendingCoo", d.iPendingCoo)
      .Number("pendingMode", d.iPendingMode)
      .Str();
}

// Serves both item tags, 'A' and 'P', and '-' for an item slot. The two decimals fields tell how
// quantity and price scale; they are shown beside the raw integers and not applied to them.
std::string DescribeItem(char cTag, const stJournalItem& i) {
  return CLine(Tagged(cTag))
      .Number("number", i.iNumber)
      .Text("code", i.szCode)
      .Text("description", i.szDescription)
      .Number("quantity", i.iQuantity)
      .Text("unit", i.szUnit)
      .Number("price", i.llUnitPrice)
      .Number("discount", i.llDiscount)
      .Number("surcharge", i.llSurcharge)
      .Number("net", i.llNetTotal)
      .Text("tax", i.szTax)
      .Char("cancelled", i.cCancelled)
      .Number("cancelledQuantity", i.iCancelledQuantity)
      .Number("cancelledValue", i.llCancelledValue)
      .Number("cancelledSurcharges", i.llCancelledSurcharges)
      .Char("rounding", i.cRounding)
      .Char("quantityDecimals", i.cQuantityDecimals)
      .Char("priceDecimals", i.cPriceDecimals)
      .Str();
}

// The tag is fixed, so a payment slot of the current document also starts with "L", where its
// document and items start with '-'.
std::string DescribePayment(const stJournalPayment& p) {
  return CLine("L")
      .Text("name", p.szName)
      .Number("amount", p.llAmount)
      .Char("cancelled", p.cCancelled)
      .Number("cancelledAmount", p.llCancelledAmount)
      .Str();
}

std::string DescribeTotaliser(const stJournalTotaliser& t) {
  return CLine("T")
      .Number("coo", t.iCoo)
      .Number("gnf", t.iGnf)
      .Number("grg", t.iGrg)
      .Number("cdc", t.iCdc)
      .Number("crz", t.iCrz)
      .Text("name", t.szName)
      .Text("date", t.szDate)
      .Text("time", t.szTime)
      .Str();
}

std::string DescribeKeyedTotal(char cTag, const stJournalKeyedTotal& k) {
  return CLine(Tagged(cTag))
      .Number("crz", k.iCrz)
      .Text("name", k.szName)
      .Number("value", k.llValue)
      .Str();
}

// Opens and closes the journal itself, so it can be called on one that is only pointed at its
// file. A tag of 0 ends the walk; an empty record area gives an empty vector.
std::vector<std::string> WalkLines(CFiscalJournal& journal) {
  std::vector<std::string> lines;
  journal.iOpenJournal();
  for (int iTag = journal.iFirstRecord(); iTag != 0; iTag = journal.iNextRecord()) {
    const char cTag = static_cast<char>(iTag);
    // The tag decides which member the step has just filled. Reading another one would show what
    // an earlier record left there.
    switch (cTag) {
      case 'M':
      case 'S':
        lines.push_back(DescribeDocument(cTag, journal.stDocument));
        break;
      case 'A':
      case 'P':
        lines.push_back(DescribeItem(cTag, journal.stItem));
        break;
      case 'L':
        lines.push_back(DescribePayment(journal.stPayment));
        break;
      case 'T':
        lines.push_back(DescribeTotaliser(journal.stTotaliser));
        break;
      case 'E':
        lines.push_back(DescribeKeyedTotal(cTag, journal.stNonFiscalTotal));
        break;
      case 'U':
        lines.push_back(DescribeKeyedTotal(cTag, journal.stPaymentMeansTotal));
        break;
      default: {
        char sz[16];
        // Printed from iTag, not from the narrowed cTag; even eight hex digits fit in the sixteen
        // bytes.
        std::snprintf(sz, sizeof sz, "? 0x%02X", static_cast<unsigned>(iTag));
        lines.push_back(sz);
      }
    }
  }
  journal.CloseJournal();
  return lines;
}

// Here the steps' return value only says whether a slot was found. The letters are given by hand,
// the same that WalkLines uses for these structures, so lines of both listings can be compared.
std::vector<std::string> KeyedTotalLines(CFiscalJournal& journal) {
  std::vector<std::string> lines;
  journal.iOpenJournal();
  for (int iTag = journal.iFirstNonFiscalTotal(); iTag != 0; iTag = journal.iNextNonFiscalTotal()) {
    lines.push_back(DescribeKeyedTotal('E', journal.stNonFiscalTotal));
  }
  for (int iTag = journal.iFirstPaymentTotal(); iTag != 0; iTag = journal.iNextPaymentTotal()) {
    lines.push_back(DescribeKeyedTotal('U', journal.stPaymentMeansTotal));
  }
  journal.CloseJournal();
  return lines;
}

namespace {

// Tells three outcomes apart: "holds", "does not hold", and "not checked" when the mask or the
// journal cannot be used. A missing or wrongly sized tag file counts as "does not hold", since the
// mask was there to check with.
std::string TagVerdict(const std::string& sJournalHost, const std::string& sMaskHost) {
  if (sMaskHost.empty()) return "not checked (no mask file given)";
  std::string sMask;
  // The limit is one byte above the right size so that a longer file fails the size test instead
  // of passing cut short. The tag file below is read the same way.
  if (!ReadWholeFile(sMaskHost, sMask, kMaskSize + 1) || sMask.size() != kMaskSize) {
    return "not checked (the mask file is not 20 bytes)";
  }
  std::string sTag;
  const std::string sTagHost = FolderOf(sJournalHost) + "/" + kTagFileName;
  if (!ReadWholeFile(sTagHost, sTag, kTagFileSize + 1) || sTag.size() != kTagFileSize) {
    return "does not hold (no tag file of 256 bytes beside the journal)";
  }
  auto pFile = Env()->OpenFile(sJournalHost, kOpenRead);
  uint8_t abDigest[kSha1Size];
  IJournalDigest digest;
  if (!pFile || !digest.bDigestFile(*pFile, abDigest)) return "not checked (journal unreadable)";
  // The tag holds the digest XORed with the mask, and the same XOR undoes it: a stored 0x55 under
  // a mask byte 0x0F gives 0x5A, which must equal the digest's byte. The casts keep bytes of 0x80
  // and above from being sign-extended where char is signed.
  for (size_t i = 0; i < kSha1Size; ++i) {
    if ((static_cast<uint8_t>(sTag[kTagOffset + i]) ^ static_cast<uint8_t>(sMask[i])) !=
        abDigest[i]) {
      return "does not hold";
    }
  }
  return "holds";
}

}  // namespace

std::string JournalListing(const std::string& sJournalHost, const std::string& sMaskHost) {
  std::string s;
  auto pFile = Env()->OpenFile(sJournalHost, kOpenRead);
  // A file that does not open gets -1, so it leaves by the same test as one whose size is
  // negative.
  const int64_t llSize = pFile ? pFile->Size() : -1;
  pFile.reset();
  if (llSize < 0) return "Journal " + sJournalHost + ": cannot be read\n";
  s += "Journal " + sJournalHost + " (" + std::to_string(llSize) + " bytes)\n";

  // Pointed at the file alone: a journal without a journal folder is only read.
  CFiscalJournal journal;
  char szSerial[21];
  journal.iSetJournalPath(sJournalHost.c_str(), szSerial);
  journal.iOpenJournal();
  uint8_t abSignature[kJournalHeaderSize];
  // This early return closes the journal too, to pair the open above, and keeps the size line
  // already gathered.
  if (!journal.bReadAt(0, abSignature, sizeof abSignature)) {
    journal.CloseJournal();
    return s + "Not a journal of this version\n";
  }
  s += "\n== Header\n";
  journal.ReadHeader();
  s += DescribeHeader(journal.stHeader);

  // Comes before the walks, which reuse stDocument, stItem and stPayment for the records they
  // decode.
  s += "\n== Current document\n";
  journal.ReadDocument();
  s += DescribeDocument('-', journal.stDocument) + "\n";
  // Slots count from 1, the last one included. They are filled from the front, so the first empty
  // description ends the list.
  for (int32_t iSlot = 1; iSlot <= kJournalItemSlots; ++iSlot) {
    journal.ReadItemSlot(iSlot);
    if (journal.stItem.szDescription[0] == 0) break;
    s += DescribeItem('-', journal.stItem) + "\n";
  }
  journal.ReadFirstPayment();
  // ReadFirstPayment returns nothing, so the first slot is judged by its name; from then on
  // bReadNextPayment tells whether there is another.
  for (bool bSlot = journal.stPayment.szName[0] != 0; bSlot; bSlot = journal.bReadNextPayment()) {
    s += DescribePayment(journal.stPayment) + "\n";
  }

  s += "\n== Records\n";
  for (const std::string& sLine : WalkLines(journal)) s += sLine + "\n";
  s += "\n== Keyed totals\n";
  for (const std::string& sLine : KeyedTotalLines(journal)) s += sLine + "\n";
  journal.CloseJournal();

  s += "\n== Tag: " + TagVerdict(sJournalHost, sMaskHost) + "\n";
  return s;
}

}  // namespace norvane
