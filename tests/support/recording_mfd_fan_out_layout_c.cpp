// The layout C records of the recording fan-out: the generation 4 forms of the document frame,
// items, payments and lines, and the definitive-block notice.
#include "support/recording_mfd_fan_out.h"

#include "mirror/mirror_items.h"

namespace norvane::test {

// Runs the slot checks over the identity block's text fields first and hands the block to
// KeepBlock last. A text field added to stMirrorDocIdC needs its own CheckSlot line here, because
// the fields are named one by one.
void CRecordingMfdFanOut::Block(const stMirrorDocIdC& b) {
  // Binding by reference keeps each element's declared type; a plain auto would turn a built-in
  // char array into a pointer and lose its length. All the lines share one label, so the label
  // alone does not tell which line a check concerns.
  for (const auto& line : b.szCompanyLine) CheckSlot(line, "company line");
  CheckSlot(b.szCnpj, "CNPJ");
  CheckSlot(b.szIe, "IE");
  CheckSlot(b.szIm, "IM");
  CheckSlot(b.szEcfNumber, "ECF number");
  CheckSlot(b.szStoreNumber, "store number");
  KeepBlock(b);
}

// Overload for the consumer block, chosen by argument type when the header and footer records call
// Block(consumer). It keeps the same order as the identity overload: slot checks, then KeepBlock.
void CRecordingMfdFanOut::Block(const stMirrorConsumerC& b) {
  CheckSlot(b.szConsumerId, "consumer id");
  CheckSlot(b.szConsumerName, "consumer name");
  CheckSlot(b.szConsumerAddress, "consumer address");
  CheckSlot(b.szConsumerAddress2, "consumer address 2");
  KeepBlock(b);
}

// Shared body of MirrorDocHeader and XmlDocHeader. The caller supplies the record name, so equal
// arguments through either route give records that differ only in that name.
void CRecordingMfdFanOut::DocHeaderC(const char* szName, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType,
                                   const stMirrorDocIdC& id, const stMirrorConsumerC& consumer,
                                   const stMirrorCountersBC& counters, int32_t iStartDay, int32_t iStartSeconds,
                                   int32_t iDaylight, const char* szTitle) {
  Begin(szName);
  // Values go out in parameter order. Day, number, bit and type are all int32_t, so swapping two
  // of them still compiles and only shows up as a changed record: day 5, number 7, bit 1, type 2
  // is passed on as 5, 7, 1, 2.
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iType);
  Block(id);
  Block(consumer);
  Block(counters);
  Int(iStartDay);
  Int(iStartSeconds);
  Int(iDaylight);
  Text(szTitle, 256);
  End();
}

// Shared body of MirrorDocFooter and XmlDocFooter. Unlike the header it takes a stMirrorFooterId,
// carries no counters block, and closes with three texts instead of a title.
void CRecordingMfdFanOut::DocFooterC(const char* szName, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType,
                                   const stMirrorFooterId& id, const stMirrorConsumerC& consumer, int32_t iEndDay,
                                   int32_t iEndSeconds, int32_t iDaylight, const char* szOperator,
                                   const char* szDocCode, const char* szGrandTotal) {
  Begin(szName);
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iType);
  Block(id);
  Block(consumer);
  Int(iEndDay);
  Int(iEndSeconds);
  Int(iDaylight);
  // The number given to Text differs per field here (47, 256, 18), so these three calls cannot be
  // reordered by moving the strings alone.
  Text(szOperator, 47);
  Text(szDocCode, 256);
  Text(szGrandTotal, 18);
  End();
}

// Shared body of MirrorExtraCoupon and XmlExtraCoupon. It combines header and footer material in
// one record: the identity and counters come first, then the end time, then the footer block.
// There is no type and no consumer block.
void CRecordingMfdFanOut::ExtraCouponC(const char* szName, int32_t iDay, int32_t iNumber, int32_t iBit,
                                     const stMirrorDocIdC& id, const stMirrorCountersBC& counters, int32_t iEndDay,
                                     int32_t iEndSeconds, int32_t iDaylight, const stMirrorFooterId& footer) {
  Begin(szName);
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Block(id);
  Block(counters);
  Int(iEndDay);
  Int(iEndSeconds);
  Int(iDaylight);
  // The footer block goes last, after the end time, whereas DocFooterC puts it before the end
  // time.
  Block(footer);
  End();
}

void CRecordingMfdFanOut::MirrorHardwareBlockC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType,
                                             uint32_t dwCode, const char* szText, int32_t iEventNumber) {
  Begin("MirrorHardwareBlockC");
  Int(iDay);
  Int(iNumber);
  // Uses EventBit, as MirrorBlockedNoticeC does; the other records here pass their bit to Bit.
  EventBit(iBit);
  Int(iType);
  // The code is unsigned. Narrowing the parameter to int32_t would turn a value such as 4294967295
  // into -1 before it reached the record.
  Int(dwCode);
  Text(szText, 4);
  Int(iEventNumber);
  End();
}

// Body behind MirrorItemC, which supplies the name. The item goes through Record as a whole
// structure rather than field by field.
void CRecordingMfdFanOut::Item(const char* szName, int32_t iDay, int32_t iNumber, int32_t iBit,
                             const stMirrorItem& item) {
  Begin(szName);
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Record(item);
  End();
}

// Does not go through Item because the extra iCoo sits between the day and the number.
void CRecordingMfdFanOut::XmlItemC(int32_t iDay, int32_t iCoo, int32_t iNumber, int32_t iBit,
                                 const stMirrorItem& item) {
  Begin("XmlItemC");
  Int(iDay);
  Int(iCoo);
  Int(iNumber);
  Bit(iBit);
  Record(item);
  End();
}

void CRecordingMfdFanOut::MirrorItemCancelC(int32_t iDay, int32_t iNumber, int32_t iBit,
                                          const stMirrorItemCancel& cancel) {
  Begin("MirrorItemCancelC");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Record(cancel);
  End();
}

// Here iCoo comes before the day, while XmlItemC has the day first. Both are int32_t, so the
// compiler will not catch a mix-up: day 5, coo 120, number 7 is recorded as 120, 5, 7 here and as
// 5, 120, 7 in XmlItemC.
void CRecordingMfdFanOut::XmlItemCancelC(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit,
                                       const stMirrorItemCancel& cancel) {
  Begin("XmlItemCancelC");
  Int(iCoo);
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Record(cancel);
  End();
}

void CRecordingMfdFanOut::MirrorNonFiscalItemC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                                             const char* szName, int32_t iCounter, int64_t llValue,
                                             int32_t iDirection) {
  Begin("MirrorNonFiscalItemC");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iItem);
  Text(szName, 31);
  Int(iCounter);
  Int(llValue);
  Int(iDirection);
  End();
}

// Same leading values as MirrorNonFiscalItemC, but the cancel form has no counter and no
// direction, so the value directly follows the name.
void CRecordingMfdFanOut::MirrorNonFiscalItemCancelC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                                                   const char* szName, int64_t llValue) {
  Begin("MirrorNonFiscalItemCancelC");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iItem);
  Text(szName, 31);
  Int(llValue);
  End();
}

// The amount is 64-bit and comes last, after the name and both texts.
void CRecordingMfdFanOut::MirrorPaymentC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                                       const char* szName, const char* szText1, const char* szText2,
                                       int64_t llAmount) {
  Begin("MirrorPaymentC");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iFiscal);
  Text(szName, 31);
  Text(szText1, 256);
  Text(szText2, 256);
  Int(llAmount);
  End();
}

// The lines arrive by non-const reference, so a caller must pass a named MfdPromoLines object; a
// temporary will not bind.
void CRecordingMfdFanOut::MirrorPromoMessageC(int32_t iDay, int32_t iNumber, int32_t iBit,
                                            MfdPromoLines& aszLines) {
  Begin("MirrorPromoMessageC");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Record(aszLines);
  End();
}

void CRecordingMfdFanOut::MirrorLinkedDocumentC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iReversal,
                                              int32_t iReprint, int32_t iCopy, int32_t iCoo, int64_t llTotal,
                                              int64_t llPayment, int32_t iInstalments, int32_t iInstalment,
                                              const char* szTitle) {
  Begin("MirrorLinkedDocumentC");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iReversal);
  Int(iReprint);
  Int(iCopy);
  Int(iCoo);
  Int(llTotal);
  Int(llPayment);
  // The plural argument goes first. The two names differ by one letter and share a type, so 3 then
  // 2 is recorded as iInstalments 3, iInstalment 2, and a swap would compile unnoticed.
  Int(iInstalments);
  Int(iInstalment);
  Text(szTitle, 256);
  End();
}

// Common body of MirrorSeparatedTextC and MirrorRawLineC, which differ only in the record name.
void CRecordingMfdFanOut::TextLine(const char* szName, int32_t iDay, int32_t iNumber, int32_t iBit,
                                 const char* szText) {
  Begin(szName);
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Text(szText, 65535);
  End();
}

// The generation 4 parser sends the notice between documents, with bit 0.
void CRecordingMfdFanOut::MirrorBlockedNoticeC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iBlockCode) {
  Begin("MirrorBlockedNoticeC");
  Int(iDay);
  Int(iNumber);
  // EventBit rather than Bit, since this notice arrives outside a document.
  EventBit(iBit);
  Int(iBlockCode);
  End();
}

// ---- The seam's operations ----

void CRecordingMfdFanOut::MirrorDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType,
                                          const stMirrorDocIdC& id, const stMirrorConsumerC& consumer,
                                          const stMirrorCountersBC& counters, int32_t iStartDay,
                                          int32_t iStartSeconds, int32_t iDaylight, const char* szTitle) {
  // The literal must match the method's own name, as it is what separates this record from the
  // XmlDocHeader one.
  DocHeaderC("MirrorDocHeader", iDay, iNumber, iBit, iType, id, consumer, counters, iStartDay, iStartSeconds,
             iDaylight, szTitle);
}

void CRecordingMfdFanOut::XmlDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType,
                                       const stMirrorDocIdC& id, const stMirrorConsumerC& consumer,
                                       const stMirrorCountersBC& counters, int32_t iStartDay, int32_t iStartSeconds,
                                       int32_t iDaylight, const char* szTitle) {
  DocHeaderC("XmlDocHeader", iDay, iNumber, iBit, iType, id, consumer, counters, iStartDay, iStartSeconds,
             iDaylight, szTitle);
}

void CRecordingMfdFanOut::MirrorDocFooter(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType,
                                          const stMirrorFooterId& id, const stMirrorConsumerC& consumer,
                                          int32_t iEndDay, int32_t iEndSeconds, int32_t iDaylight,
                                          const char* szOperator, const char* szDocCode, const char* szGrandTotal) {
  DocFooterC("MirrorDocFooter", iDay, iNumber, iBit, iType, id, consumer, iEndDay, iEndSeconds, iDaylight,
             szOperator, szDocCode, szGrandTotal);
}

void CRecordingMfdFanOut::XmlDocFooter(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType,
                                       const stMirrorFooterId& id, const stMirrorConsumerC& consumer, int32_t iEndDay,
                                       int32_t iEndSeconds, int32_t iDaylight, const char* szOperator,
                                       const char* szDocCode, const char* szGrandTotal) {
  DocFooterC("XmlDocFooter", iDay, iNumber, iBit, iType, id, consumer, iEndDay, iEndSeconds, iDaylight, szOperator,
             szDocCode, szGrandTotal);
}

void CRecordingMfdFanOut::MirrorExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorDocIdC& id,
                                            const stMirrorCountersBC& counters, int32_t iEndDay,
                                            int32_t iEndSeconds, int32_t iDaylight,
                                            const stMirrorFooterId& footer) {
  // No type is passed on, so the identity block directly follows the bit.
  ExtraCouponC("MirrorExtraCoupon", iDay, iNumber, iBit, id, counters, iEndDay, iEndSeconds, iDaylight, footer);
}

void CRecordingMfdFanOut::XmlExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorDocIdC& id,
                                         const stMirrorCountersBC& counters, int32_t iEndDay, int32_t iEndSeconds,
                                         int32_t iDaylight, const stMirrorFooterId& footer) {
  ExtraCouponC("XmlExtraCoupon", iDay, iNumber, iBit, id, counters, iEndDay, iEndSeconds, iDaylight, footer);
}

void CRecordingMfdFanOut::MirrorItemC(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItem& item) {
  Item("MirrorItemC", iDay, iNumber, iBit, item);
}

void CRecordingMfdFanOut::MirrorSeparatedTextC(int32_t iDay, int32_t iNumber, int32_t iBit, const char* szText) {
  TextLine("MirrorSeparatedTextC", iDay, iNumber, iBit, szText);
}

void CRecordingMfdFanOut::MirrorRawLineC(int32_t iDay, int32_t iNumber, int32_t iBit, const char* szLine) {
  TextLine("MirrorRawLineC", iDay, iNumber, iBit, szLine);
}

}  // namespace norvane::test
