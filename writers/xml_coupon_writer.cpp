/*
 * Builds an XML document of fiscal coupons in two phases. While records arrive, the On... methods
 * convert their texts, quantities and amounts and hand them to CouponList under the coupon's
 * number, iCoo; nothing is written to the document yet. iFinish then has bWriteDocument walk the
 * list and send one tag line after another to m_output, which is committed only when all of it
 * succeeded. Open must come first, because a non-empty szFileName is what tells iFinish that there
 * is an output to write.
 */
#include "writers/xml_coupon_writer.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "frame/library_log.h"
#include "mirror/mirror_items.h"
#include "mirror/mirror_text.h"
#include "platform/env.h"
#include "platform/file_stream.h"
#include "platform/paths.h"
#include "writers/regulatory_records.h"
#include "writers/sped_writer.h"
#include "writers/writer_output.h"

namespace norvane {

namespace {

constexpr int32_t kDocFiscalCoupon = kMirrorDocCoupon;
constexpr char kDel = '\x7F';

// A record's text, bounded; a null text is empty.
std::string RecordText(const char* szText, size_t nMax) {
  std::string_view sText = ArgumentText(szText, nMax);
  return sText.empty() ? std::string() : std::string(sText);
}

// Amounts travel as whole cents and are turned into text only here, with two decimals. Quantities,
// and the item totals that AddItem scales up, go through Thousandths with three.
std::string Amount(int64_t llCents) { return SpedDecimalText(llCents, 2); }
std::string Thousandths(int64_t llValue) { return SpedDecimalText(llValue, 3); }

// Hundredths or thousandths of a quantity or price, as thousandths.
int64_t llToThousandths(int64_t llValue, int32_t iDecimals) {
  // Any count of decimals other than 2 is taken as thousandths already. So 150 with two decimals
  // becomes 1500, and 1500 with three stays 1500.
  if (iDecimals != 2) return llValue;
  // The product is formed in 128 bits because ten times a large 64-bit value can overflow, which
  // is undefined for signed integers. A result out of range is held at the nearest 64-bit limit.
  __int128 v = static_cast<__int128>(llValue) * 10;
  return v > INT64_MAX ? INT64_MAX : v < INT64_MIN ? INT64_MIN : static_cast<int64_t>(v);
}

int64_t llCentsToThousandths(int64_t llCents) { return llToThousandths(llCents, 2); }

// A byte that is not markup. A control byte would break the line or the parse; a tab too becomes
// a blank, which is what every XML reader makes of it in an attribute, so the signed bytes read
// back as written; DEL prints nothing in Windows-1252.
void AppendPlain(std::string& s, char c) {
  // Where char is signed, the accented Windows-1252 letters from 0x80 up are negative and would
  // count as below 0x20. The unsigned copy keeps them from being turned into blanks.
  unsigned char u = static_cast<unsigned char>(c);
  s += (u < 0x20 || u == 0x7F) ? ' ' : c;
}

// A text inside an attribute's quotation marks.
std::string AttributeText(std::string_view sText) {
  std::string s;
  s.reserve(sText.size());
  // Each input byte is looked at once and the entities go to a separate string, so the ampersand
  // of an entity just added is not escaped a second time.
  for (char c : sText) {
    switch (c) {
      case '&': s += "&amp;"; break;
      case '<': s += "&lt;"; break;
      case '>': s += "&gt;"; break;
      case '"': s += "&quot;"; break;
      default: AppendPlain(s, c);
    }
  }
  return s;
}

// A promotional line, the text content of its element.
std::string ContentText(std::string_view sText) {
  std::string s;
  s.reserve(sText.size());
  for (char c : sText) {
    switch (c) {
      case '&': s += "&amp;"; break;
      case '<': s += "&lt;"; break;
      case '>': s += "&gt;"; break;
      // The quotation mark takes this branch and stays as it is, since in the text of an element
      // it ends nothing.
      default: AppendPlain(s, c);
    }
  }
  return s;
}

// One tag line: "<name a="v" ...>" or, for an empty element, "<name .../>".
class CTagLine {
 public:
  // The element name, like the attribute names in Attr, is copied without escaping, so callers
  // must pass names that are valid XML. Only attribute values go through AttributeText.
  explicit CTagLine(std::string_view sName) : m_sLine("<") { m_sLine += sName; }
  // Returns the object itself so that calls can be chained, and attributes appear in the order of
  // the calls. sBefore is the gap written in front of the name, for a line that needs something
  // other than one blank.
  CTagLine& Attr(std::string_view sName, std::string_view sValue, std::string_view sBefore = " ") {
    m_sLine += sBefore;
    m_sLine += sName;
    m_sLine += "=\"";
    m_sLine += AttributeText(sValue);
    m_sLine += '"';
    return *this;
  }
  // Start and Empty return a finished copy and leave m_sLine open, so the text they return
  // outlives the temporary CTagLine it came from.
  std::string Start() const { return m_sLine + ">\n"; }
  std::string Empty() const { return m_sLine + "/>\n"; }

 private:
  std::string m_sLine;
};

std::string EndTag(std::string_view sName) { return "</" + std::string(sName) + ">\n"; }
std::string Decimal(int32_t i) { return std::to_string(i); }
const char* Flag(uint8_t b) { return b ? "true" : "false"; }

// The adjustment line of an item or the subtotal.
std::string AdjustmentLine(bool bSurcharge, const char* szType, int64_t llValue, int64_t llAmount) {
  // The flag picks the element name and both attribute names together. The value has two decimals
  // in either case: 1050 may be hundredths of a percent or cents, and the formatting is the same.
  return CTagLine(bSurcharge ? "acrescimo" : "desconto")
      .Attr("tipo", szType)
      .Attr(bSurcharge ? "valorAcrescimo" : "valorDesconto", Amount(llValue))
      .Attr(bSurcharge ? "valorAcrescido" : "valorDescontado", Amount(llAmount))
      .Empty();
}

// The type and value of an adjustment given as a percentage (0 for one by value) and an amount.
const char* AdjustmentType(int32_t iPercent) { return iPercent != 0 ? "%" : "$"; }
// A 10 percent discount worth 5.00 arrives as iPercent 1000 and llAmount 500, giving type "%",
// value 1000 and amount 500. The same discount by value arrives with iPercent 0, giving type "$"
// with 500 as both value and amount.
int64_t llAdjustmentValue(int32_t iPercent, int64_t llAmount) { return iPercent != 0 ? iPercent : llAmount; }

// A text of the registrations without its blanks, read within its slot.
template <size_t N>
std::string WithoutBlanks(const char (&szSlot)[N]) {
  std::string s(SlotText(szSlot));
  // Only the blank character is dropped, wherever it stands; punctuation stays, so "12 345-6"
  // becomes "12345-6". remove only shifts the kept characters forward, and erase cuts off the
  // leftover tail.
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

}  // namespace

// An empty name means that no file is open, so iFinish on a writer that was never opened logs and
// returns 1.
CXmlCouponWriter::CXmlCouponWriter() { std::memset(szFileName, 0, sizeof szFileName); }

CXmlCouponWriter::~CXmlCouponWriter() = default;

int32_t CXmlCouponWriter::Open(const char* szPath) {
  std::string_view sPath = ArgumentText(szPath, kFileNameSize);
  // The longest path accepted is 1023 bytes, which leaves room for the terminating zero in
  // szFileName. A refused path returns before anything is reset, so an output that is already open
  // stays in use.
  if (sPath.empty() || sPath.size() >= kFileNameSize) {
    LibraryLogLine("Arquivo XML dos cupons n\xE3o criado: caminho vazio ou longo demais");
    return 1;
  }
  // From here on the earlier output is given up. The name is cleared before the new open is tried,
  // so if that fails the writer counts as not open and iFinish reports it.
  m_output.Abandon();
  m_status.Clear();
  szFileName[0] = '\0';
  // Held open from here to the finish; a file under the final name stays until then.
  if (!m_output.Open(sPath)) {
    LibraryLogf("Arquivo XML dos cupons %.*s n\xE3o p\xF4" "de ser criado", static_cast<int>(sPath.size()),
                sPath.data());
    return 1;
  }
  // The name is stored only after the open succeeded. The view need not end in a zero byte, so the
  // terminator is set by hand; the size check above keeps its index at 1023 or less.
  std::memcpy(szFileName, sPath.data(), sPath.size());
  szFileName[sPath.size()] = '\0';
  // The run's older coupons wait beside the file until it is written.
  CouponList.SetSpill(m_output.TempHostPath());
  return 0;
}

// ---- Records ----

void CXmlCouponWriter::AddCoupon(int32_t iType, const char* pCompany1, const char* pCompany3,
                                 size_t nCompanySlot, const char (&szCnpj)[21], const char (&szIe)[21],
                                 const char (&szIm)[21], const char (&szEcf)[5], const char (&szStore)[5],
                                 int32_t iCcf, int32_t iCoo, int32_t iDay, int32_t iSeconds,
                                 int32_t iDaylight) {
  // This is the one place where the document type is tested. The other handlers carry only iCoo
  // and pass their records to the list without knowing the type.
  if (iType != kDocFiscalCoupon) return;
  std::string sDate = MirrorDateText(iDay);
  // The issue time is the date, a blank and the time, with a "V" directly after it when the
  // daylight flag is set. The date alone is stored as well and becomes dataMovimento.
  std::string sIssue = sDate + " " + MirrorTimeText(iSeconds) + (iDaylight != 0 ? "V" : "");
  std::string sEcf(SlotText(szEcf));
  std::string sStore(SlotText(szStore));
  // The coupon has to be added before iSetCompany is called, because the company data is attached
  // by iCoo.
  CouponList.iAddCoupon(0, sIssue.c_str(), iCcf, iCoo, sDate.c_str(), sStore.c_str(), sEcf.c_str());
  std::string sName(SlotText(pCompany1, nCompanySlot));
  std::string sAddress(SlotText(pCompany3, nCompanySlot));
  // The strings from WithoutBlanks are temporaries that live until this call ends, so their c_str
  // pointers are valid for the call and no longer.
  CouponList.iSetCompany(iCoo, sName.c_str(), sAddress.c_str(), WithoutBlanks(szCnpj).c_str(),
                         WithoutBlanks(szIe).c_str(), WithoutBlanks(szIm).c_str());
}

void CXmlCouponWriter::OnDocHeader(int32_t iType, const stMirrorDocIdA& id, const stMirrorConsumer&,
                                   const stMirrorCountersA& counters, int32_t iDay, int32_t iSeconds,
                                   int32_t iDaylight, const char*) {
  // The first and third company lines become the name and the address; the second is not used.
  // Their slot size is passed along because a plain pointer no longer carries the array's length.
  AddCoupon(iType, id.szCompanyLine[0], id.szCompanyLine[2], sizeof id.szCompanyLine[0], id.szCnpj, id.szIe,
            id.szIm, id.szEcfNumber, id.szStoreNumber, counters.iCcf, counters.iCoo, iDay, iSeconds, iDaylight);
}

void CXmlCouponWriter::OnDocHeaderB(int32_t iType, const stMirrorDocIdB& id, const stMirrorConsumer&,
                                    const stMirrorCountersBC& counters, int32_t iDay, int32_t iSeconds,
                                    int32_t iDaylight, const char*) {
  AddCoupon(iType, id.szCompanyLine[0], id.szCompanyLine[2], sizeof id.szCompanyLine[0], id.szCnpj, id.szIe,
            id.szIm, id.szEcfNumber, id.szStoreNumber, counters.iCcf, counters.iCoo, iDay, iSeconds, iDaylight);
}

void CXmlCouponWriter::AddItem(int32_t iCoo, const stMirrorItem& item, const char* szUnitPrice) {
  std::string sDescription = RecordText(item.szDescription, kMirrorDescriptionMax);
  // Only a DEL in the last position is replaced before the description is stored. One elsewhere
  // stays in the list and becomes a blank when AppendPlain writes it.
  if (!sDescription.empty() && sDescription.back() == kDel) sDescription.back() = ' ';
  std::string sUnit = RecordText(item.szUnit, kMirrorUnitMax);
  // The bound is one less than the size constant, which leaves space for the terminating zero in
  // the buffers of that size that bWriteDocument reads into. The tax code follows the same rule.
  std::string sCode = RecordText(item.szCode, kCouponItemCodeSize - 1);
  std::string sTax = RecordText(item.szTaxCode, kCouponTaxCodeSize - 1);
  // The item enters the list with equal gross and net totals, in thousandths: 1234 cents are
  // stored as 12340.
  int64_t llTotal = llCentsToThousandths(item.llTotal);
  CouponList.iAddItem(iCoo, 0, item.iItem, sCode.c_str(), sDescription.c_str(),
                      llToThousandths(item.llQuantity, item.iQuantityDecimals), sUnit.c_str(), szUnitPrice,
                      sTax.c_str(), llTotal, llTotal);
}

void CXmlCouponWriter::OnItem(int32_t iCoo, const stMirrorItem& item) {
  // The unit price has three decimals here whatever the record had: 250 with two decimals is
  // scaled to 2500 first.
  std::string sPrice = Thousandths(llToThousandths(item.llPrice, item.iPriceDecimals));
  AddItem(iCoo, item, sPrice.c_str());
}

void CXmlCouponWriter::OnItemB(int32_t iCoo, const stMirrorItem& item) {
  // Here the price keeps the record's own precision: 2500 with three decimals is written with
  // three and 250 with two is written with two. Anything other than 3 is taken as two.
  std::string sPrice = item.iPriceDecimals == 3 ? Thousandths(item.llPrice) : Amount(item.llPrice);
  AddItem(iCoo, item, sPrice.c_str());
}

void CXmlCouponWriter::CancelItem(int32_t iCoo, const stMirrorItemCancel& cancel) {
  // Zero cancels the whole item, and the quantity and value of the record are not read. Otherwise
  // the quantity is scaled to thousandths, the unit AddItem stores, and the value is passed on
  // unchanged.
  if (cancel.iPartial == 0) {
    CouponList.iCancelItem(iCoo, cancel.iItem);
    return;
  }
  CouponList.iCancelItemPart(iCoo, cancel.iItem, llToThousandths(cancel.llQuantity, cancel.iQuantityDecimals),
                             cancel.llValue);
}

void CXmlCouponWriter::OnItemCancel(int32_t iCoo, const stMirrorItemCancel& cancel) { CancelItem(iCoo, cancel); }
void CXmlCouponWriter::OnItemCancelB(int32_t iCoo, const stMirrorItemCancel& cancel) { CancelItem(iCoo, cancel); }

void CXmlCouponWriter::OnItemDiscount(int32_t iCoo, int32_t iItem, int32_t iPercent, int64_t llValue) {
  CouponList.iSetItemDiscount(iCoo, iItem, AdjustmentType(iPercent), llAdjustmentValue(iPercent, llValue), llValue);
}

void CXmlCouponWriter::OnItemSurcharge(int32_t iCoo, int32_t iItem, int32_t iPercent, int64_t llValue) {
  CouponList.iSetItemSurcharge(iCoo, iItem, AdjustmentType(iPercent), llAdjustmentValue(iPercent, llValue),
                               llValue);
}

void CXmlCouponWriter::OnItemDiscountCancel(int32_t iCoo, int32_t iItem, int64_t llValue) {
  CouponList.iCancelItemDiscount(iCoo, iItem, llValue);
}

void CXmlCouponWriter::OnItemSurchargeCancel(int32_t iCoo, int32_t iItem, int64_t llValue) {
  CouponList.iCancelItemSurcharge(iCoo, iItem, llValue);
}

void CXmlCouponWriter::OnCouponCancelled(int32_t iCoo) { CouponList.iCancelCoupon(iCoo); }

// Ends in the same list call as OnCouponCancelled; the totals that come with this record are not
// used.
void CXmlCouponWriter::OnCouponCancellation(int32_t iCoo, int32_t, int64_t, int64_t, int32_t) {
  CouponList.iCancelCoupon(iCoo);
}

// OnSubtotalB, OnTotal and OnTotalB all come through here, so a total is stored just as a subtotal
// is. The one amount serves as both gross and net.
void CXmlCouponWriter::OnSubtotal(int32_t iCoo, int32_t, int64_t llAmount) {
  CouponList.iSetSubtotal(iCoo, llAmount, llAmount);
}
void CXmlCouponWriter::OnSubtotalB(int32_t iCoo, int32_t iFiscal, int64_t llAmount) {
  OnSubtotal(iCoo, iFiscal, llAmount);
}
void CXmlCouponWriter::OnTotal(int32_t iCoo, int32_t iFiscal, int64_t llAmount) {
  OnSubtotal(iCoo, iFiscal, llAmount);
}
void CXmlCouponWriter::OnTotalB(int32_t iCoo, int32_t iFiscal, int64_t llAmount) {
  OnSubtotal(iCoo, iFiscal, llAmount);
}

void CXmlCouponWriter::OnChange(int32_t iCoo, int32_t, int64_t llAmount) { CouponList.iSetChange(iCoo, llAmount); }

void CXmlCouponWriter::OnPayment(int32_t iCoo, int32_t, const char* szName, const char*, const char*,
                                 int64_t llAmount) {
  CouponList.iAddPayment(iCoo, szName, llAmount);
}

void CXmlCouponWriter::OnPromoMessage(int32_t iCoo, const char* const (&aszLines)[kCouponPromoLines]) {
  CouponList.iSetPromoLines(iCoo, aszLines);
}

void CXmlCouponWriter::OnSubtotalDiscount(int32_t iCoo, int32_t, int32_t, int32_t iPercent, int64_t llValue) {
  CouponList.iSetSubtotalDiscount(iCoo, AdjustmentType(iPercent), llAdjustmentValue(iPercent, llValue), llValue);
}

void CXmlCouponWriter::OnSubtotalSurcharge(int32_t iCoo, int32_t, int32_t iPercent, int64_t llValue) {
  CouponList.iSetSubtotalSurcharge(iCoo, AdjustmentType(iPercent), llAdjustmentValue(iPercent, llValue), llValue);
}

void CXmlCouponWriter::OnSubtotalDiscountCancel(int32_t iCoo, int32_t, int64_t llValue) {
  CouponList.iCancelSubtotalDiscount(iCoo, llValue);
}

void CXmlCouponWriter::OnSubtotalSurchargeCancel(int32_t iCoo, int32_t, int64_t llValue) {
  CouponList.iCancelSubtotalSurcharge(iCoo, llValue);
}

// ---- The document ----

namespace {

// Writes the coupons of the list, one line at a time; false once a write failed.
bool bWriteDocument(CCouponList& list, CWriterOutput& file) {
  // bOk stays false after the first failed write: Put then skips its write, both inner loops and
  // the coupon loop stop, and the closing tag is not attempted.
  bool bOk = file.Write("<mfd>\n");
  int32_t iCoo = 0, iCcf = 0;
  uint8_t bCancelled = 0;
  char szIssue[kCouponDateTimeSize], szDate[kCouponDateSize], szStore[kCouponStoreSize], szEcf[kCouponEcfSize];
  // The list keeps its own reading position, so it is set to the start before the first
  // iNextCoupon call.
  list.iFirstCoupon();
  while (bOk && list.iNextCoupon(&iCoo, &bCancelled, szIssue, &iCcf, szDate, szStore, szEcf)) {
    auto Put = [&](const std::string& sLine) { bOk = bOk && file.Write(sLine); };
    // The two blanks passed for dataMovimento are part of the line as written.
    Put(CTagLine("cupomFiscal")
            .Attr("cancelado", Flag(bCancelled))
            .Attr("dataHoraEmissao", szIssue)
            .Attr("ccf", Decimal(iCcf))
            .Attr("coo", Decimal(iCoo))
            .Attr("dataMovimento", szDate, "  ")
            .Attr("ecf", szEcf)
            .Attr("loja", szStore)
            .Start());
    // These start out zeroed because the result of iGetCompany is not checked; fields it leaves
    // alone come out as empty attributes.
    char szName[kCouponCompanySize] = {}, szAddress[kCouponCompanySize] = {};
    char szCnpj[kCouponRegistrationSize] = {}, szIe[kCouponRegistrationSize] = {}, szIm[kCouponRegistrationSize] = {};
    list.iGetCompany(iCoo, szName, szAddress, szCnpj, szIe, szIm);
    Put(CTagLine("estabelecimento")
            .Attr("razaoSocial", szName)
            .Attr("endereco", szAddress)
            .Attr("cnpj", szCnpj)
            .Attr("ie", szIe)
            .Attr("im", szIm)
            .Empty());

    Put("<itens>\n");
    // Takes no coupon number: items, like the payments below, are those of the coupon that
    // iNextCoupon last returned. Moving to another coupon inside this loop would mix them up.
    list.iFirstItem();
    int32_t iItemCoo = 0, iItem = 0;
    uint8_t bItemCancelled = 0;
    char szCode[kCouponItemCodeSize], szDescription[kCouponItemDescriptionSize], szUnit[kCouponUnitSize],
        szPrice[kCouponUnitPriceSize], szTax[kCouponTaxCodeSize];
    int64_t llQuantity = 0, llTotal = 0, llNet = 0;
    while (bOk && list.iNextItem(&iItemCoo, &iItem, &bItemCancelled, szCode, szDescription, &llQuantity, szUnit,
                                 szPrice, szTax, &llTotal, &llNet)) {
      Put(CTagLine("item")
              .Attr("cancelado", Flag(bItemCancelled))
              .Attr("seq", Decimal(iItem))
              .Attr("codigo", szCode)
              .Attr("descricao", szDescription)
              .Attr("quantidade", Thousandths(llQuantity))
              .Attr("unidade", szUnit)
              .Attr("valorUnitario", szPrice)
              .Attr("tributacao", szTax)
              .Attr("valorTotal", Thousandths(llTotal))
              .Attr("valorLiquido", Thousandths(llNet))
              .Start());
      char szType[kCouponAdjustmentTypeSize];
      int64_t llValue = 0, llAmount = 0;
      // szType is not initialised and is read only when the lookup reports an adjustment. An item
      // can have both kinds, and the surcharge is then written first.
      if (list.iGetItemSurcharge(iItemCoo, iItem, szType, &llValue, &llAmount)) {
        Put(AdjustmentLine(true, szType, llValue, llAmount));
      }
      if (list.iGetItemDiscount(iItemCoo, iItem, szType, &llValue, &llAmount)) {
        Put(AdjustmentLine(false, szType, llValue, llAmount));
      }
      // The item was opened with Start even if it has no adjustments, so the end tag is needed
      // every time.
      Put(EndTag("item"));
    }
    Put(EndTag("itens"));

    // The result of iGetSubtotal is not checked. The element is written in any case, with zeros
    // for values that the call does not set.
    int64_t llGross = 0, llNetSubtotal = 0, llChange = 0;
    list.iGetSubtotal(iCoo, &llGross, &llNetSubtotal);
    Put(CTagLine("subTotal").Attr("valorBruto", Amount(llGross)).Attr("valorLiquido", Amount(llNetSubtotal)).Start());
    char szType[kCouponAdjustmentTypeSize];
    int64_t llValue = 0, llAmount = 0;
    if (list.iGetSubtotalSurcharge(iCoo, szType, &llValue, &llAmount)) {
      Put(AdjustmentLine(true, szType, llValue, llAmount));
    }
    if (list.iGetSubtotalDiscount(iCoo, szType, &llValue, &llAmount)) {
      Put(AdjustmentLine(false, szType, llValue, llAmount));
    }
    Put(EndTag("subTotal"));

    // llChange began at zero, so troco shows a zero amount if the call leaves it alone.
    list.iGetChange(iCoo, &llChange);
    Put(CTagLine("pagamentos").Attr("troco", Amount(llChange)).Start());
    list.iFirstPayment();
    char szMeans[kCouponPaymentSize];
    int64_t llPaid = 0;
    while (bOk && list.iNextPayment(szMeans, &llPaid)) {
      Put(CTagLine("pagamento").Attr("descricao", szMeans).Attr("valor", Amount(llPaid)).Empty());
    }
    Put(EndTag("pagamentos"));

    CouponPromoLines lines;
    if (list.iGetPromoLines(iCoo, lines)) {
      Put("<mensagemPromocional>\n");
      for (const auto& szLine : lines) {
        if (szLine[0] != '\0') Put(ContentText(szLine) + "\n");
      }
      Put(EndTag("mensagemPromocional"));
    }
    Put(EndTag("cupomFiscal"));
  }
  // The last line has no line break after it. The result is true only if this write and all the
  // earlier ones succeeded.
  return bOk && file.Write("</mfd>");
}

}  // namespace

int32_t CXmlCouponWriter::iFinish() {
  // Also taken when iFinish is called a second time, since the first call cleared the name.
  if (szFileName[0] == '\0') {
    LibraryLogLine("Arquivo XML dos cupons n\xE3o gravado: ele n\xE3o foi criado");
    return 1;
  }
  // The path is copied for the log line before the member is cleared. Clearing it ahead of the
  // writing means the writer counts as closed whether or not the rest succeeds.
  std::string sPath(szFileName);
  szFileName[0] = '\0';
  // bFailed is asked after the walk on purpose. A zero from iNextCoupon ends the loop just as the
  // end of the list does, so bWriteDocument can return true for a list that failed on the way.
  const bool bWritten = bWriteDocument(CouponList, m_output) && !CouponList.bFailed();
  // Commit is tried only for a complete document. If the writing or the commit fails, the
  // temporary output is abandoned and the result is 1.
  if (!bWritten || !m_output.Commit()) {
    m_output.Abandon();
    LibraryLogf("Arquivo XML dos cupons %s n\xE3o gravado inteiro; um arquivo anterior com esse nome fica "
                "como estava",
                sPath.c_str());
    return 1;
  }
  return 0;
}

}  // namespace norvane
