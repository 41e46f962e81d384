// The recording generator's layout C operations, the definitive-block notice and the opens: each
// is recorded in the parsers' recording fan-out's form, then passed on.
#include "support/recording_generator.h"

namespace norvane::test {

// ---- Their lines ----

void CRecordingLayoutC::BlockC(const stMirrorDocIdC& b) {
  for (const auto& line : b.szCompanyLine) CheckSlot(line, "company line");
  CheckSlot(b.szCnpj, "CNPJ");
  CheckSlot(b.szIe, "IE");
  CheckSlot(b.szIm, "IM");
  CheckSlot(b.szEcfNumber, "ECF number");
  CheckSlot(b.szStoreNumber, "store number");
  KeepBlock(b);
}

void CRecordingLayoutC::BlockC(const stMirrorConsumerC& b) {
  CheckSlot(b.szConsumerId, "consumer id");
  CheckSlot(b.szConsumerName, "consumer name");
  CheckSlot(b.szConsumerAddress, "consumer address");
  CheckSlot(b.szConsumerAddress2, "consumer address 2");
  KeepBlock(b);
}

void CRecordingLayoutC::DocHeaderC(const char* szName, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType,
                                   const stMirrorDocIdC& id, const stMirrorConsumerC& consumer,
                                   const stMirrorCountersBC& counters, int32_t iStartDay, int32_t iStartSeconds,
                                   int32_t iDaylight, const char* szTitle) {
  Begin(szName);
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iType);
  BlockC(id);
  BlockC(consumer);
  Block(counters);
  Int(iStartDay);
  Int(iStartSeconds);
  Int(iDaylight);
  Text(szTitle, 256);
  End();
}

void CRecordingLayoutC::DocFooterC(const char* szName, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType,
                                   const stMirrorFooterId& id, const stMirrorConsumerC& consumer, int32_t iEndDay,
                                   int32_t iEndSeconds, int32_t iDaylight, const char* szOperator,
                                   const char* szDocCode, const char* szGrandTotal) {
  Begin(szName);
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iType);
  Block(id);
  BlockC(consumer);
  Int(iEndDay);
  Int(iEndSeconds);
  Int(iDaylight);
  Text(szOperator, 47);
  Text(szDocCode, 256);
  Text(szGrandTotal, 18);
  End();
}

void CRecordingLayoutC::ExtraCouponC(const char* szName, int32_t iDay, int32_t iNumber, int32_t iBit,
                                     const stMirrorDocIdC& id, const stMirrorCountersBC& counters, int32_t iEndDay,
                                     int32_t iEndSeconds, int32_t iDaylight, const stMirrorFooterId& footer) {
  Begin(szName);
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  BlockC(id);
  Block(counters);
  Int(iEndDay);
  Int(iEndSeconds);
  Int(iDaylight);
  Block(footer);
  End();
}

void CRecordingLayoutC::MirrorHardwareBlockC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType,
                                             uint32_t dwCode, const char* szText, int32_t iEventNumber) {
  Begin("MirrorHardwareBlockC");
  Int(iDay);
  Int(iNumber);
  EventBit(iBit);
  Int(iType);
  Int(dwCode);
  Text(szText, 4);
  Int(iEventNumber);
  End();
}

void CRecordingLayoutC::Item(const char* szName, int32_t iDay, int32_t iNumber, int32_t iBit,
                             const stMirrorItem& item) {
  Begin(szName);
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Record(item);
  End();
}

void CRecordingLayoutC::XmlItemC(int32_t iDay, int32_t iCoo, int32_t iNumber, int32_t iBit,
                                 const stMirrorItem& item) {
  Begin("XmlItemC");
  Int(iDay);
  Int(iCoo);
  Int(iNumber);
  Bit(iBit);
  Record(item);
  End();
}

void CRecordingLayoutC::MirrorItemCancelC(int32_t iDay, int32_t iNumber, int32_t iBit,
                                          const stMirrorItemCancel& cancel) {
  Begin("MirrorItemCancelC");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Record(cancel);
  End();
}

void CRecordingLayoutC::XmlItemCancelC(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit,
                                       const stMirrorItemCancel& cancel) {
  Begin("XmlItemCancelC");
  Int(iCoo);
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Record(cancel);
  End();
}

void CRecordingLayoutC::MirrorNonFiscalItemC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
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

void CRecordingLayoutC::MirrorNonFiscalItemCancelC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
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

void CRecordingLayoutC::MirrorPaymentC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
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

void CRecordingLayoutC::MirrorPromoMessageC(int32_t iDay, int32_t iNumber, int32_t iBit,
                                            MirrorPromoLines& aszLines) {
  Begin("MirrorPromoMessageC");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Record(aszLines);
  End();
}

void CRecordingLayoutC::MirrorLinkedDocumentC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iReversal,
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
  Int(iInstalments);
  Int(iInstalment);
  Text(szTitle, 256);
  End();
}

void CRecordingLayoutC::TextLine(const char* szName, int32_t iDay, int32_t iNumber, int32_t iBit,
                                 const char* szText) {
  Begin(szName);
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Text(szText, 65535);
  End();
}

// The generation 4 parser sends the notice between documents, with bit 0.
void CRecordingLayoutC::MirrorBlockedNoticeC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iBlockCode) {
  Begin("MirrorBlockedNoticeC");
  Int(iDay);
  Int(iNumber);
  EventBit(iBit);
  Int(iBlockCode);
  End();
}

void CRecordingLayoutC::Open(const char* szName, const char* szPath) {
  Begin(szName);
  Text(szPath, 65535);
  End();
}

// ---- The generator's operations ----

void CRecordingGenerator::MirrorDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorDocIdC& id, const stMirrorConsumerC& consumer, const stMirrorCountersBC& counters, int32_t iStartDay, int32_t iStartSeconds, int32_t iDaylight, const char* szTitle) {
  m_layoutC.DocHeaderC("MirrorDocHeader", iDay, iNumber, iBit, iType, id, consumer, counters, iStartDay, iStartSeconds, iDaylight, szTitle);
  if (m_bPassOn) CFiscalFileGenerator::MirrorDocHeader(iDay, iNumber, iBit, iType, id, consumer, counters, iStartDay, iStartSeconds, iDaylight, szTitle);
}

void CRecordingGenerator::XmlDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorDocIdC& id, const stMirrorConsumerC& consumer, const stMirrorCountersBC& counters, int32_t iStartDay, int32_t iStartSeconds, int32_t iDaylight, const char* szTitle) {
  m_layoutC.DocHeaderC("XmlDocHeader", iDay, iNumber, iBit, iType, id, consumer, counters, iStartDay, iStartSeconds, iDaylight, szTitle);
  if (m_bPassOn) CFiscalFileGenerator::XmlDocHeader(iDay, iNumber, iBit, iType, id, consumer, counters, iStartDay, iStartSeconds, iDaylight, szTitle);
}

void CRecordingGenerator::MirrorDocFooter(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorFooterId& id, const stMirrorConsumerC& consumer, int32_t iEndDay, int32_t iEndSeconds, int32_t iDaylight, const char* szOperator, const char* szDocCode, const char* szGrandTotal) {
  m_layoutC.DocFooterC("MirrorDocFooter", iDay, iNumber, iBit, iType, id, consumer, iEndDay, iEndSeconds, iDaylight, szOperator, szDocCode, szGrandTotal);
  if (m_bPassOn) CFiscalFileGenerator::MirrorDocFooter(iDay, iNumber, iBit, iType, id, consumer, iEndDay, iEndSeconds, iDaylight, szOperator, szDocCode, szGrandTotal);
}

void CRecordingGenerator::XmlDocFooter(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorFooterId& id, const stMirrorConsumerC& consumer, int32_t iEndDay, int32_t iEndSeconds, int32_t iDaylight, const char* szOperator, const char* szDocCode, const char* szGrandTotal) {
  m_layoutC.DocFooterC("XmlDocFooter", iDay, iNumber, iBit, iType, id, consumer, iEndDay, iEndSeconds, iDaylight, szOperator, szDocCode, szGrandTotal);
  if (m_bPassOn) CFiscalFileGenerator::XmlDocFooter(iDay, iNumber, iBit, iType, id, consumer, iEndDay, iEndSeconds, iDaylight, szOperator, szDocCode, szGrandTotal);
}

void CRecordingGenerator::MirrorExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorDocIdC& id, const stMirrorCountersBC& counters, int32_t iEndDay, int32_t iEndSeconds, int32_t iDaylight, const stMirrorFooterId& footer) {
  m_layoutC.ExtraCouponC("MirrorExtraCoupon", iDay, iNumber, iBit, id, counters, iEndDay, iEndSeconds, iDaylight, footer);
  if (m_bPassOn) CFiscalFileGenerator::MirrorExtraCoupon(iDay, iNumber, iBit, id, counters, iEndDay, iEndSeconds, iDaylight, footer);
}

void CRecordingGenerator::XmlExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorDocIdC& id, const stMirrorCountersBC& counters, int32_t iEndDay, int32_t iEndSeconds, int32_t iDaylight, const stMirrorFooterId& footer) {
  m_layoutC.ExtraCouponC("XmlExtraCoupon", iDay, iNumber, iBit, id, counters, iEndDay, iEndSeconds, iDaylight, footer);
  if (m_bPassOn) CFiscalFileGenerator::XmlExtraCoupon(iDay, iNumber, iBit, id, counters, iEndDay, iEndSeconds, iDaylight, footer);
}

void CRecordingGenerator::MirrorHardwareBlockC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, uint32_t dwCode, const char* szText, int32_t iEventNumber) {
  m_layoutC.MirrorHardwareBlockC(iDay, iNumber, iBit, iType, dwCode, szText, iEventNumber);
  if (m_bPassOn) CFiscalFileGenerator::MirrorHardwareBlockC(iDay, iNumber, iBit, iType, dwCode, szText, iEventNumber);
}

void CRecordingGenerator::MirrorItemC(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItem& item) {
  m_layoutC.Item("MirrorItemC", iDay, iNumber, iBit, item);
  if (m_bPassOn) CFiscalFileGenerator::MirrorItemC(iDay, iNumber, iBit, item);
}

void CRecordingGenerator::XmlItemC(int32_t iDay, int32_t iCoo, int32_t iNumber, int32_t iBit, const stMirrorItem& item) {
  m_layoutC.XmlItemC(iDay, iCoo, iNumber, iBit, item);
  if (m_bPassOn) CFiscalFileGenerator::XmlItemC(iDay, iCoo, iNumber, iBit, item);
}

void CRecordingGenerator::MirrorItemCancelC(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItemCancel& cancel) {
  m_layoutC.MirrorItemCancelC(iDay, iNumber, iBit, cancel);
  if (m_bPassOn) CFiscalFileGenerator::MirrorItemCancelC(iDay, iNumber, iBit, cancel);
}

void CRecordingGenerator::XmlItemCancelC(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItemCancel& cancel) {
  m_layoutC.XmlItemCancelC(iCoo, iDay, iNumber, iBit, cancel);
  if (m_bPassOn) CFiscalFileGenerator::XmlItemCancelC(iCoo, iDay, iNumber, iBit, cancel);
}

void CRecordingGenerator::MirrorNonFiscalItemC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, const char* szName, int32_t iCounter, int64_t llValue, int32_t iDirection) {
  m_layoutC.MirrorNonFiscalItemC(iDay, iNumber, iBit, iItem, szName, iCounter, llValue, iDirection);
  if (m_bPassOn) CFiscalFileGenerator::MirrorNonFiscalItemC(iDay, iNumber, iBit, iItem, szName, iCounter, llValue, iDirection);
}

void CRecordingGenerator::MirrorNonFiscalItemCancelC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, const char* szName, int64_t llValue) {
  m_layoutC.MirrorNonFiscalItemCancelC(iDay, iNumber, iBit, iItem, szName, llValue);
  if (m_bPassOn) CFiscalFileGenerator::MirrorNonFiscalItemCancelC(iDay, iNumber, iBit, iItem, szName, llValue);
}

void CRecordingGenerator::MirrorPaymentC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, const char* szName, const char* szText1, const char* szText2, int64_t llAmount) {
  m_layoutC.MirrorPaymentC(iDay, iNumber, iBit, iFiscal, szName, szText1, szText2, llAmount);
  if (m_bPassOn) CFiscalFileGenerator::MirrorPaymentC(iDay, iNumber, iBit, iFiscal, szName, szText1, szText2, llAmount);
}

void CRecordingGenerator::MirrorPromoMessageC(int32_t iDay, int32_t iNumber, int32_t iBit, MirrorPromoLines& aszLines) {
  m_layoutC.MirrorPromoMessageC(iDay, iNumber, iBit, aszLines);
  if (m_bPassOn) CFiscalFileGenerator::MirrorPromoMessageC(iDay, iNumber, iBit, aszLines);
}

void CRecordingGenerator::MirrorLinkedDocumentC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iReversal, int32_t iReprint, int32_t iCopy, int32_t iCoo, int64_t llTotal, int64_t llPayment, int32_t iInstalments, int32_t iInstalment, const char* szTitle) {
  m_layoutC.MirrorLinkedDocumentC(iDay, iNumber, iBit, iReversal, iReprint, iCopy, iCoo, llTotal, llPayment, iInstalments, iInstalment, szTitle);
  if (m_bPassOn) CFiscalFileGenerator::MirrorLinkedDocumentC(iDay, iNumber, iBit, iReversal, iReprint, iCopy, iCoo, llTotal, llPayment, iInstalments, iInstalment, szTitle);
}

void CRecordingGenerator::MirrorSeparatedTextC(int32_t iDay, int32_t iNumber, int32_t iBit, const char* szText) {
  m_layoutC.TextLine("MirrorSeparatedTextC", iDay, iNumber, iBit, szText);
  if (m_bPassOn) CFiscalFileGenerator::MirrorSeparatedTextC(iDay, iNumber, iBit, szText);
}

void CRecordingGenerator::MirrorRawLineC(int32_t iDay, int32_t iNumber, int32_t iBit, const char* szLine) {
  m_layoutC.TextLine("MirrorRawLineC", iDay, iNumber, iBit, szLine);
  if (m_bPassOn) CFiscalFileGenerator::MirrorRawLineC(iDay, iNumber, iBit, szLine);
}

void CRecordingGenerator::MirrorBlockedNoticeC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iBlockCode) {
  m_layoutC.MirrorBlockedNoticeC(iDay, iNumber, iBit, iBlockCode);
  if (m_bPassOn) CFiscalFileGenerator::MirrorBlockedNoticeC(iDay, iNumber, iBit, iBlockCode);
}

int CRecordingGenerator::MirrorOpen(const char* szPath) {
  m_layoutC.Open("MirrorOpen", szPath);
  return m_bPassOn ? CFiscalFileGenerator::MirrorOpen(szPath) : 0;
}

int32_t CRecordingGenerator::XmlOpen(const char* szPath) {
  m_layoutC.Open("XmlOpen", szPath);
  return m_bPassOn ? CFiscalFileGenerator::XmlOpen(szPath) : 0;
}

}  // namespace norvane::test
