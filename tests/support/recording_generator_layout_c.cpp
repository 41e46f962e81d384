// The recording generator's layout C operations, the definitive-block notice and the opens: each
// is recorded by the parsers' recording fan-out (the opens in its form), then passed on.
#include "support/recording_generator.h"

namespace norvane::test {

// Records the layout C operations, and the mirror and XML opens, through m_layoutC, then calls the
// same operation of CFiscalFileGenerator if m_bPassOn is set. The recorder runs first and
// unconditionally, so the sequence of calls is captured whether or not the real generator does any
// work. Open is the form the two opens share: Begin takes the operation's name, Text adds the path
// and End closes the entry, so the three must stay in that order. The void operations give nothing
// back; the opens return the base's result, or 0 when nothing is passed on.
void CRecordingLayoutC::Open(const char* szName, const char* szPath) {
  Begin(szName);
  Text(szPath, 65535);
  End();
}

// ---- The generator's operations ----

void CRecordingGenerator::MirrorDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorDocIdC& id, const stMirrorConsumerC& consumer, const stMirrorCountersBC& counters, int32_t iStartDay, int32_t iStartSeconds, int32_t iDaylight, const char* szTitle) {
  // DocHeaderC serves both the mirror and the XML header, so the literal name is what tells the
  // two entries apart. It must match the operation it stands in, because the compiler cannot
  // notice a wrong string.
  m_layoutC.DocHeaderC("MirrorDocHeader", iDay, iNumber, iBit, iType, id, consumer, counters, iStartDay, iStartSeconds, iDaylight, szTitle);
  // The base class has to be named in the call: without the qualifier the arguments would select
  // this same overload again and the recursion would not end.
  if (m_bPassOn) CFiscalFileGenerator::MirrorDocHeader(iDay, iNumber, iBit, iType, id, consumer, counters, iStartDay, iStartSeconds, iDaylight, szTitle);
}

void CRecordingGenerator::XmlDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorDocIdC& id, const stMirrorConsumerC& consumer, const stMirrorCountersBC& counters, int32_t iStartDay, int32_t iStartSeconds, int32_t iDaylight, const char* szTitle) {
  m_layoutC.DocHeaderC("XmlDocHeader", iDay, iNumber, iBit, iType, id, consumer, counters, iStartDay, iStartSeconds, iDaylight, szTitle);
  if (m_bPassOn) CFiscalFileGenerator::XmlDocHeader(iDay, iNumber, iBit, iType, id, consumer, counters, iStartDay, iStartSeconds, iDaylight, szTitle);
}

// The type stMirrorConsumerC alone selects this overload over the one that takes stMirrorConsumer;
// the other parameters have the same types in both.
void CRecordingGenerator::MirrorDocFooter(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorFooterId& id, const stMirrorConsumerC& consumer, int32_t iEndDay, int32_t iEndSeconds, int32_t iDaylight, const char* szOperator, const char* szDocCode, const char* szGrandTotal) {
  m_layoutC.DocFooterC("MirrorDocFooter", iDay, iNumber, iBit, iType, id, consumer, iEndDay, iEndSeconds, iDaylight, szOperator, szDocCode, szGrandTotal);
  if (m_bPassOn) CFiscalFileGenerator::MirrorDocFooter(iDay, iNumber, iBit, iType, id, consumer, iEndDay, iEndSeconds, iDaylight, szOperator, szDocCode, szGrandTotal);
}

void CRecordingGenerator::XmlDocFooter(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorFooterId& id, const stMirrorConsumerC& consumer, int32_t iEndDay, int32_t iEndSeconds, int32_t iDaylight, const char* szOperator, const char* szDocCode, const char* szGrandTotal) {
  m_layoutC.DocFooterC("XmlDocFooter", iDay, iNumber, iBit, iType, id, consumer, iEndDay, iEndSeconds, iDaylight, szOperator, szDocCode, szGrandTotal);
  if (m_bPassOn) CFiscalFileGenerator::XmlDocFooter(iDay, iNumber, iBit, iType, id, consumer, iEndDay, iEndSeconds, iDaylight, szOperator, szDocCode, szGrandTotal);
}

// The stMirrorDocIdC argument is what separates this from the stMirrorDocIdB overload, since both
// take stMirrorCountersBC.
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

// The recorder's Item is given the operation's name, while XmlItemC, which also carries iCoo, goes
// to a recorder method of its own.
void CRecordingGenerator::MirrorItemC(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItem& item) {
  m_layoutC.Item("MirrorItemC", iDay, iNumber, iBit, item);
  if (m_bPassOn) CFiscalFileGenerator::MirrorItemC(iDay, iNumber, iBit, item);
}

// Here iCoo comes second, after iDay. XmlItemCancelC puts it first, and as both are int32_t a
// swapped pair still compiles.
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

// Unlike MirrorNonFiscalItem, this form ends with iDirection, after the 64-bit value. It is handed
// on as it came, with no test of its range.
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

// The lines arrive by non-const reference, so the callee is free to change them. Recording before
// the base call keeps whatever the base does to them out of the record.
void CRecordingGenerator::MirrorPromoMessageC(int32_t iDay, int32_t iNumber, int32_t iBit, MirrorPromoLines& aszLines) {
  m_layoutC.MirrorPromoMessageC(iDay, iNumber, iBit, aszLines);
  if (m_bPassOn) CFiscalFileGenerator::MirrorPromoMessageC(iDay, iNumber, iBit, aszLines);
}

// iInstalments and iInstalment stand side by side with the same type, so their order has to be
// kept by eye in both calls.
void CRecordingGenerator::MirrorLinkedDocumentC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iReversal, int32_t iReprint, int32_t iCopy, int32_t iCoo, int64_t llTotal, int64_t llPayment, int32_t iInstalments, int32_t iInstalment, const char* szTitle) {
  m_layoutC.MirrorLinkedDocumentC(iDay, iNumber, iBit, iReversal, iReprint, iCopy, iCoo, llTotal, llPayment, iInstalments, iInstalment, szTitle);
  if (m_bPassOn) CFiscalFileGenerator::MirrorLinkedDocumentC(iDay, iNumber, iBit, iReversal, iReprint, iCopy, iCoo, llTotal, llPayment, iInstalments, iInstalment, szTitle);
}

// TextLine is shared with MirrorRawLineC, whose parameters are the same, so only the name given
// here keeps the two kinds of line distinct in the record.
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

// The path is recorded even when no file is to be opened. A recording without pass-on answers 0,
// while with pass-on the caller gets the base's own result, failures included.
int CRecordingGenerator::MirrorOpen(const char* szPath) {
  m_layoutC.Open("MirrorOpen", szPath);
  return m_bPassOn ? CFiscalFileGenerator::MirrorOpen(szPath) : 0;
}

// Works as MirrorOpen does, but returns int32_t; the name given to Open is what distinguishes the
// two entries when both use the same path.
int32_t CRecordingGenerator::XmlOpen(const char* szPath) {
  m_layoutC.Open("XmlOpen", szPath);
  return m_bPassOn ? CFiscalFileGenerator::XmlOpen(szPath) : 0;
}

}  // namespace norvane::test
